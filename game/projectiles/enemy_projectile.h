#pragma once

#include "game/projectiles/projectile.h"

namespace game {

// What enemies fire: ends on its first hit (a dodged one too). Drawn with
// the shared projectile outline while the "projectile_highlighting" setting
// is on. Its damage comes without hit arguments: no crits, no burn.
class EnemyProjectile : public Projectile {
	ENGINE_NODE(EnemyProjectile, Projectile)
protected:
	void _ready();
	void _on_hit(engine::Node* thing_hit, int damage_dealt) override;
};

} // namespace game
