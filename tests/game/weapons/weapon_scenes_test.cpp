/*
 * Checks the scene files against the weapon catalogue by instantiating them. The fixture registers
 * the node types and loads the base catalogue, and make() turns a path into a node of the wanted
 * type. The first test walks from each weapon to its own scene, then to the projectile and
 * explosion scenes it would use. The second covers projectile scenes listed by path.
 */
#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/entities/register_entity_types.h"
#include "game/items/weapon_data.h"
#include "game/projectiles/player_explosion.h"
#include "game/projectiles/player_projectile.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/melee_weapon.h"
#include "game/weapons/ranged_weapon.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The scenes the weapon catalogue names, as the player and the combat nodes make them.
class BaseContentScenes : public ::testing::Test {
protected:
	void SetUp() override {
		// Types come first, since scenes name their nodes by class and cannot be instantiated
		// until those classes are known.
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		errors = game::load_base_catalogue(services, loader);
	}
	// A scene that does not load records the path and the loader's message, then gives null. The
	// calling check fails on that null too, so the error shows both the cause and the place it was
	// needed.
	template <class T>
	std::unique_ptr<T> make(const std::string& path) {
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>(path, &error);
		EXPECT_TRUE(scene) << path << ": " << error;
		return scene ? scene->instantiate_as<T>() : nullptr;
	}

	game::Services services;
	engine::ResourceLoader loader{test::content_dir()};
	game::ContentErrors errors;
};

TEST_F(BaseContentScenes, EveryWeaponSceneIsAWeaponOfItsKindWithItsParts) {
	// An empty catalogue would let the loop below pass without checking a single weapon.
	ASSERT_FALSE(game::ItemService::get().weapons.empty());
	for (const auto& weapon : game::ItemService::get().weapons) {
		SCOPED_TRACE(weapon->my_id);
		ASSERT_FALSE(weapon->scene.empty());
		// Weapon entries hold paths relative to the scenes directory, while the projectile and
		// explosion paths below are used as they stand.
		std::unique_ptr<game::Weapon> node = make<game::Weapon>("scenes/" + weapon->scene);
		ASSERT_TRUE(node);
		const bool ranged = weapon->stats->is_ranged();
		// The two checks together demand exactly one kind. For ranged stats the first cast must
		// succeed and the second must fail, so a scene that is neither kind, or the wrong one, is
		// caught.
		EXPECT_EQ(dynamic_cast<game::RangedWeapon*>(node.get()) != nullptr, ranged);
		EXPECT_EQ(dynamic_cast<game::MeleeWeapon*>(node.get()) != nullptr, !ranged);
		// Paths are relative to the weapon's root, so they fix the nesting too: a Hitbox placed
		// directly under the root would fail.
		for (const char* part : {"Sprite", "Sprite/Muzzle", "Sprite/Hitbox", "Sprite/Hitbox/Collision", "Attach",
					 "Range", "ShootingBehavior", "Tween"}) {
			EXPECT_TRUE(node->has_node(part)) << part;
		}
		if (const auto* stats = dynamic_cast<const game::RangedWeaponStats*>(weapon->stats.get())) {
			// An empty projectile scene means the weapon service's default, so that scene is
			// checked in its place.
			const std::string path = stats->projectile_scene.empty()
					? std::string(game::WeaponService::DEFAULT_PROJECTILE_SCENE)
					: stats->projectile_scene;
			EXPECT_TRUE(make<game::PlayerProjectile>(path)) << path;
		}
		for (const auto& effect : weapon->effects) {
			// Other effects name no explosion scene and are passed over.
			if (const auto* exploding = dynamic_cast<const game::ExplodingEffect*>(effect.get())) {
				EXPECT_TRUE(make<game::PlayerExplosion>(exploding->explosion_scene)) << exploding->explosion_scene;
			}
		}
	}
}

TEST_F(BaseContentScenes, EverySpecialProjectileSceneIsAPlayerProjectile) {
	for (const char* path : {"scenes/projectiles/delayed_projectile.json", "scenes/projectiles/taser_projectile.json",
				 "scenes/projectiles/delayed_taser_projectile.json", "scenes/projectiles/fireball_projectile.json",
				 "scenes/projectiles/spinning_projectile.json",
				 "scenes/projectiles/particle_accelerator_projectile.json"}) {
		// The node is only needed for the check and is destroyed at the end of the statement,
		// without ever joining a tree.
		EXPECT_TRUE(make<game::PlayerProjectile>(path)) << path;
	}
}

} // namespace
