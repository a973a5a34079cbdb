#pragma once

#include "engine/core/math.h"

#include <string>

namespace engine {
class Node;
}

namespace game {

class ExplodingEffect;
class RangedWeaponStats;
struct WeaponServiceExplodeArgs;
struct WeaponServiceSpawnProjectileArgs;

// What WeaponService needs of the combat nodes: making projectile and
// explosion nodes in the wave scene, and the builder turret's pick of the
// player's best ranged weapon. The combat nodes install the real one
// (`WeaponService::set_node_hooks`); this base makes nothing and knows no
// weapon, which is what a headless rule test or a menu wants.
class CombatNodeHooks {
public:
	virtual ~CombatNodeHooks() = default;

	// A projectile from `stats` at `position` heading `direction` (radians),
	// credited to `from`; null when none is made.
	virtual engine::Node* spawn_projectile(engine::Vector2 position, const RangedWeaponStats& stats, double direction,
			engine::Node* from, const WeaponServiceSpawnProjectileArgs& args) {
		(void)position, (void)stats, (void)direction, (void)from, (void)args;
		return nullptr;
	}
	// One explosion of `effect`'s scene with `args`; null when none is made.
	virtual engine::Node* explode(const ExplodingEffect& effect, const WeaponServiceExplodeArgs& args) {
		(void)effect, (void)args;
		return nullptr;
	}
	// Builder turret: the name key of the player's best ranged weapon, empty
	// without one; and the stats block its text starts with, empty without one.
	virtual std::string get_best_ranged_weapon_name(int player_index) const {
		(void)player_index;
		return "";
	}
	virtual std::string get_builder_turret_stats_text(int player_index) const {
		(void)player_index;
		return "";
	}
};

} // namespace game
