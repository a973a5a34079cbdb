/*
 * Writes a number into one child label and tints that label and the icon beside it; both children
 * are looked up by name at each call, and a missing one is skipped.
 */
#include "game/ui/hud/ui_gold.h"

#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"

#include <string>

namespace game {

engine::Label* UIGold::gold_label() const { return get_node<engine::Label>("GoldLabel"); }

engine::TextureRect* UIGold::icon() const { return get_node<engine::TextureRect>("Icon"); }

void UIGold::update_value(int value) {
	if (engine::Label* label = gold_label()) {
		label->set_text(std::to_string(value));
	}
}

void UIGold::set_color(engine::Color color) {
	if (engine::Label* label = gold_label()) {
		label->add_theme_color_override("font_color", color);
	}
	if (engine::TextureRect* picture = icon()) {
		picture->self_modulate = color;
	}
}

} // namespace game
