/*
 * Gives the weapon tests an arena in which real weapon scenes can be loaded, carried and fired. It
 * builds on the unit fixture's tree and world, and connects the services to them so that weapons
 * can place their projectiles. A test calls spawn_carrier() first, then arm() with stats from one
 * of the two makers, and may then look up what was fired with projectiles().
 */
#pragma once

#include "game/entities/register_entity_types.h"
#include "game/projectiles/combat_nodes.h"
#include "game/projectiles/player_projectile.h"
#include "game/singletons/services.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/weapons/weapon.h"
#include "tests/game/entities/units/unit/unit_fixture.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace combat_test {

using engine::Vector2;
using unit_test::TICK;

// A unit carrying weapons for player 0, as the player does: weapons sit in a
// container child, and hits count for its player index.
class Carrier final : public game::Unit, public game::HitSource {
	ENGINE_NODE(Carrier, game::Unit)
public:
	std::optional<int> get_hit_player_index() const override { return 0; }
};

// An arena with the combat nodes installed, content scenes loadable and the
// wave scene's root as the place projectiles and explosions go.
class CombatFixture : public unit_test::UnitFixture {
protected:
	// The base fixture comes first because the tree and world are used below. Types are registered
	// before a test loads a scene, and making world the current scene is what puts projectiles
	// where projectiles() looks.
	void SetUp() override {
		UnitFixture::SetUp();
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		game::Services::get().attach_scene_tree(&tree);
		game::Services::get().attach_resource_loader(&loader);
		tree.set_current_scene(world);
		game::WeaponService::get().set_node_hooks(std::make_unique<game::CombatNodes>());
	}
	// The services and the weapon service outlive a single test, so the plain hooks go back in and
	// the pointers to this fixture's tree and loader are cleared before those members are
	// destroyed.
	void TearDown() override {
		game::WeaponService::get().set_node_hooks(std::make_unique<game::CombatNodeHooks>());
		game::Services::get().attach_scene_tree(nullptr);
		game::Services::get().attach_resource_loader(nullptr);
	}

	Carrier& spawn_carrier(Vector2 position = Vector2()) {
		Carrier& carrier = spawn<Carrier>({}, position);
		carrier.set_collision_layer(game::collision_layers::PLAYERS);
		// With an empty mask the hurtbox looks for no layer, so enemies touching the carrier do
		// not hurt it during a test.
		carrier.get_hurtbox()->set_collision_mask(0);
		// The list is cut to one entry, so a later carrier takes the place of an earlier one as
		// player 0.
		players->resize(1);
		(*players)[0] = &carrier;
		auto& container = carrier.add_child(std::make_unique<engine::Node2D>());
		container.set_name("Weapons");
		return carrier;
	}

	template <class W = game::Weapon>
	std::unique_ptr<W> load_weapon(const std::string& path) {
		auto scene = loader.load_as<engine::PackedScene>(path);
		// The check does not leave the function, so a failed load records the path and returns
		// null.
		EXPECT_TRUE(scene) << path;
		return scene ? scene->instantiate_as<W>() : nullptr;
	}

	// A weapon of `scene` with `stats` on the carrier; `others` more plain weapons beside it.
	template <class W = game::Weapon>
	W& arm(Carrier& carrier, const std::string& scene, std::shared_ptr<game::WeaponStats> stats, int others = 0,
			std::vector<std::shared_ptr<game::Effect>> effects = {}) {
		auto* container = carrier.get_node<engine::Node2D>("Weapons");
		// The plain weapons go in first, so the armed one's child index equals weapon_pos. With
		// two others they take 0 and 1, and it takes 2.
		for (int i = 0; i < others; ++i) {
			container->add_child(std::make_unique<game::Weapon>());
		}
		std::unique_ptr<W> weapon = load_weapon<W>(scene);
		// Filled in before the weapon joins the tree, since tests read current_stats, which is
		// made from these stats, as soon as arm() returns.
		weapon->stats = std::move(stats);
		weapon->effects = std::move(effects);
		weapon->weapon_pos = others;
		return container->add_child(std::move(weapon));
	}

	static std::shared_ptr<game::MeleeWeaponStats> melee_stats(int max_range = 150, int cooldown = 60) {
		auto stats = std::make_shared<game::MeleeWeaponStats>();
		stats->max_range = max_range;
		stats->cooldown = cooldown;
		stats->damage = 5;
		// No crits and no scaling, so damage stays at the base value and the results do not depend
		// on chance or on the player's stats.
		stats->crit_chance = 0.0;
		stats->scaling_stats = {};
		return stats;
	}
	static std::shared_ptr<game::RangedWeaponStats> ranged_stats(int max_range = 400, int cooldown = 60) {
		auto stats = std::make_shared<game::RangedWeaponStats>();
		stats->max_range = max_range;
		stats->cooldown = cooldown;
		stats->damage = 5;
		stats->crit_chance = 0.0;
		stats->scaling_stats = {};
		return stats;
	}

	// Player projectiles now in the arena.
	std::vector<game::PlayerProjectile*> projectiles() const {
		std::vector<game::PlayerProjectile*> found;
		for (engine::Node* child : world->get_children()) {
			if (auto* projectile = dynamic_cast<game::PlayerProjectile*>(child);
					projectile && !projectile->is_queued_for_deletion()) {
				found.push_back(projectile);
			}
		}
		return found;
	}

	engine::ResourceLoader loader{test::content_dir()};
};

} // namespace combat_test
