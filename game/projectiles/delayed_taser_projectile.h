#pragma once

#include "game/projectiles/delayed_player_projectile.h"

#include "engine/core/object.h"

namespace game {

// A Delayedplayer projectile with a second hitbox, the child `SlowHitbox`
// (its scene sets "deals_damage" off): every unit that hitbox reaches gets
// `slow` decaying speed. The slow ends with the projectile.
class DelayedTaserProjectile : public DelayedPlayerProjectile {
	ENGINE_NODE(DelayedTaserProjectile, DelayedPlayerProjectile)
public:
	static constexpr int DEFAULT_SLOW = -200; // pixels per second

	int slow = DEFAULT_SLOW;

	void set_to_be_destroyed() override;

protected:
	void _ready();

private:
	void _on_SlowHitbox_hit_something(engine::Node* thing_hit, int damage_dealt);
	engine::NodeRef<Hitbox> _slow_hitbox;
};

} // namespace game
