#pragma once

#include "engine/ui/box_container.h"

namespace engine {
class Label;
} // namespace engine

namespace game {

// The bonus gold held for the end-of-wave bag, in player 1's corner: children
// "Icon" and "GoldLabel". Shows the run's bonus gold when it enters the scene.
class UIBonusGold : public engine::HBoxContainer {
	ENGINE_NODE(UIBonusGold, engine::HBoxContainer)
public:
	void update_value(int new_value);
	engine::Label* gold_label() const;

protected:
	void _enter_tree();
};

} // namespace game
