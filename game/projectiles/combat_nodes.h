#pragma once

#include "game/singletons/combat_node_hooks.h"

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
};

} // namespace game
