#pragma once

#include "engine/ui/label.h"

namespace game {

// A player's gold as a plain whole number ("12345", no separators).
class GoldLabel : public engine::Label {
	ENGINE_NODE(GoldLabel, engine::Label)
public:
	GoldLabel();
	void update_value(long long value);
};

} // namespace game
