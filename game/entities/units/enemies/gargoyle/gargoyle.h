#pragma once

#include "game/entities/units/enemies/boss.h"

namespace game {

// A boss that slows down as it mutates: -25 % speed in phase 0, -40 % in phase 1.
class Gargoyle : public Boss {
	ENGINE_NODE(Gargoyle, Boss)
public:
	void on_state_changed(int new_state) override;
};

} // namespace game
