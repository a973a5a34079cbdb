#pragma once

#include "game/entities/units/enemies/boss.h"

namespace game {

// A boss whose pace changes with each phase: -50 %, then +25 %, then -50 % of its scaled speed.
class Monk : public Boss {
	ENGINE_NODE(Monk, Boss)
public:
	void on_state_changed(int new_state) override;
};

} // namespace game
