#pragma once

#include "game/projectiles/player_projectile.h"

#include "engine/core/object.h"

namespace game {

class BurningParticles;

// A player projectile with a burning trail, the child `BurningParticles`:
// the trail stops emitting when the removal starts, so it fades during the
// removal delay.
class FireballProjectile : public PlayerProjectile {
	ENGINE_NODE(FireballProjectile, PlayerProjectile)
public:
	void set_to_be_queue_freed() override;

protected:
	void _ready();

private:
	engine::NodeRef<BurningParticles> _particles;
};

} // namespace game
