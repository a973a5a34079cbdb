#pragma once

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"
#include "game/entities/units/enemies/boss.h"

namespace game {

// A boss whose volleys bring an extra attack, its `SpawningShootingBehavior`,
// fired together with each volley while it is in phase 0 (not before, not after).
class Mom : public Boss {
	ENGINE_NODE(Mom, Boss)
public:
	void shoot() override;
	AttackBehavior* get_extra_behavior() const { return _extra_behavior.get(); }

protected:
	void _ready();

private:
	engine::NodeRef<AttackBehavior> _extra_behavior;
};

} // namespace game
