#pragma once

#include "engine/core/math.h"
#include "engine/ui/box_container.h"

namespace engine {
class Label;
class TextureRect;
} // namespace engine

namespace game {

// A player's gold in the HUD corner: an icon and the number, children
// "Icon" and "GoldLabel" of the scene. Co-op tints both in the player's colour.
class UIGold : public engine::HBoxContainer {
	ENGINE_NODE(UIGold, engine::HBoxContainer)
public:
	void update_value(int value);
	// Gives the icon and the text this colour in place of their own.
	void set_color(engine::Color color);

	engine::Label* gold_label() const;
	engine::TextureRect* icon() const;
};

} // namespace game
