#pragma once

#include "game/weapons/weapon_shooting_behavior.h"

#include "engine/core/math.h"

#include <memory>

namespace game {

class MeleeShootingData;

// A melee weapon's attack: its sprite moves out and back on the weapon's
// tween, with the weapon's hitbox on for the striking part. A thrust goes
// straight out to the range; a sweep swings across the aim line in an arc.
// `shoot` returns once the wind-up has started; each step waits for the
// moves of the one before. Freeing the weapon kills the chain.
class MeleeWeaponShootingBehavior : public WeaponShootingBehavior {
	ENGINE_NODE(MeleeWeaponShootingBehavior, WeaponShootingBehavior)
public:
	static constexpr double MIN_SWEEP_DISTANCE = 250.0;
	static constexpr double SWEEP_ANGLE = 0.9; // × π

	void shoot(double distance) override;
	// The timing of the running (or last) attack; null before the first.
	const MeleeShootingData* get_shooting_data() const { return _shooting_data.get(); }

private:
	void _thrust();
	void _sweep(double distance);
	void _strike_started();
	void _strike_ended();
	void _attack_ended();

	std::shared_ptr<MeleeShootingData> _shooting_data;
	engine::Vector2 _rest_position;
	bool _deal_dmg_on_return = false;
};

} // namespace game
