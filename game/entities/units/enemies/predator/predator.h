#pragma once

#include "game/entities/units/enemies/boss.h"

namespace game {

class Pivot;

// A boss circled by the projectiles of its `Pivot`, which turns 1.25 times
// faster from phase 0 on.
class Predator : public Boss {
	ENGINE_NODE(Predator, Boss)
public:
	static constexpr double PHASE_0_ROTATION_FACTOR = 1.25;

	void on_state_changed(int new_state) override;
	void die(const DieArgs& args = DieArgs{}) override;
	Pivot* get_pivot() const { return _pivot.get(); }

protected:
	void _ready();

private:
	engine::NodeRef<Pivot> _pivot;
};

} // namespace game
