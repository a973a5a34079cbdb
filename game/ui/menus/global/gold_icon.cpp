/*
 * Tints an icon through self modulate; entering the tree again replaces set_icon's colour with
 * gold.
 */
#include "game/ui/menus/global/gold_icon.h"

#include "game/singletons/utils.h"

namespace game {

void GoldIcon::_enter_tree() { set_self_modulate(Utils::GOLD_COLOR); }

void GoldIcon::set_icon(engine::TextureRef icon, engine::Color color) {
	set_texture(std::move(icon));
	set_self_modulate(color);
}

} // namespace game
