#pragma once

#include "game/projectiles/player_projectile.h"

namespace game {

// A player projectile whose hitbox stays off for a short random delay (0 to
// 3 ticks, drawn when it is made), so a volley's projectiles do not all land
// on the same tick.
class DelayedPlayerProjectile : public PlayerProjectile {
	ENGINE_NODE(DelayedPlayerProjectile, PlayerProjectile)
public:
	static constexpr double MAX_DELAY_TICKS = 3.0;

	DelayedPlayerProjectile();

	double get_delay_ticks_left() const { return _delay_ticks_left; }

protected:
	void _ready();
	void _physics_process(double delta);

private:
	double _delay_ticks_left = 0.0;
	bool _hitbox_pending = true;
};

} // namespace game
