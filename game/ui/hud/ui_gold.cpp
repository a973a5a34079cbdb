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
		label->set_modulate(color);
	}
	if (engine::TextureRect* picture = icon()) {
		picture->set_modulate(color);
	}
}

} // namespace game
