#pragma once

#include "game/singletons/combat_node_hooks.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

namespace engine {
class PackedScene;
}

namespace game {

class PlayerProjectile;

// The node half of WeaponService: makes player projectiles and explosions
// from their scenes under the current scene's root, filling them in the
// order their set-up expects. Installed by the app (and by tests that fire)
// with `WeaponService::set_node_hooks`.
//
// A deferred projectile or an explosion is made at the call and added and
// filled at the end of the frame with what the call gave (stats, hit
// package); the node returned is not in the scene yet, and is dropped if the
// scene is gone by then.
class CombatNodes final : public CombatNodeHooks {
public:
	engine::Node* spawn_projectile(engine::Vector2 position, const RangedWeaponStats& stats, double direction,
			engine::Node* from, const WeaponServiceSpawnProjectileArgs& args) override;
	engine::Node* explode(const ExplodingEffect& effect, const WeaponServiceExplodeArgs& args) override;

	// The scene at a content path from the content loader, or null (logged).
	static std::shared_ptr<const engine::PackedScene> load_scene(std::string_view path);

private:
	static std::unique_ptr<PlayerProjectile> _make_projectile(const RangedWeaponStats& stats);
	// A copy of `stats` as they are now, shared with the projectiles fired
	// before from a record of the same fields: a weapon fires many shots
	// between two changes of its stats.
	std::shared_ptr<const RangedWeaponStats> _stats_copy(const RangedWeaponStats& stats);

	struct StatsCopy {
		const RangedWeaponStats* source = nullptr;
		std::shared_ptr<const RangedWeaponStats> copy;
	};
	// The last copies made, by the record they came from; a few weapons and
	// turrets fire in turn.
	std::array<StatsCopy, 8> _stats_copies;
	std::size_t _next_stats_copy = 0;
};

} // namespace game
