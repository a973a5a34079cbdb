#pragma once

#include "game/entities/units/enemies/boss.h"

namespace game {

// A boss that runs at +150 % speed from phase 1 on.
class Invoker : public Boss {
	ENGINE_NODE(Invoker, Boss)
public:
	void on_state_changed(int new_state) override;
};

} // namespace game
