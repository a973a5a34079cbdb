#pragma once

#include "engine/ui/locked_label.h"

namespace game {

// The count shown on an inventory element ("x3"): keeps the font and font
// colour of its theme type "CountLabel" when a parent widget re-styles its
// labels; other overrides apply.
class CountLabel : public engine::LockedLabel {
	ENGINE_NODE(CountLabel, engine::LockedLabel)
public:
	CountLabel();
};

} // namespace game
