#pragma once

#include "game/projectiles/player_projectile.h"

namespace game {

// A beam that spans the weapon's range from the muzzle: at init the sprite
// and the hitbox stretch over the range (never below their own width), and
// the children `StartContainer`, `Contents` and `EndContainer` sit at the
// beam's start, after its first width and at its end. The whole beam takes
// the "projectile_opacity" setting; its animation runs at double speed.
class ParticleAcceleratorProjectile : public PlayerProjectile {
	ENGINE_NODE(ParticleAcceleratorProjectile, PlayerProjectile)
public:
	static constexpr double ANIMATION_SPEED = 2.0;

	void init() override;
};

} // namespace game
