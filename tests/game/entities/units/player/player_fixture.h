/*
 * Builds the world that each player test runs in and gives the tests the steps to drive it. SetUp
 * loads the catalogue, hooks the loader and the scene tree into the shared services and starts a
 * run for one player. A test then changes that run where needed, calls spawn to turn it into a
 * live player, and moves time on with ticks or seconds. The run, the services and the temporary
 * stats are singletons, so they are reset before use.
 */
#pragma once

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/entities/register_entity_types.h"
#include "game/entities/units/player/player.h"
#include "game/items/character_data.h"
#include "game/items/weapon_data.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/singletons/combat_node_hooks.h"
#include "game/singletons/weapon_service.h"
#include "tests/support/test_paths.h"

#include "engine/core/animation_player.h"
#include "engine/core/class_db.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/shape_2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace player_test {

using engine::Vector2;
using game::Player;

constexpr double TICK = 1.0 / 60.0;

// Records the explosions asked for instead of making them.
class ExplosionSpy final : public game::CombatNodeHooks {
public:
	// The vector belongs to the caller and must outlive the spy.
	explicit ExplosionSpy(std::vector<game::WeaponServiceExplodeArgs>& made) : _made(made) {}
	engine::Node* explode(const game::ExplodingEffect&, const game::WeaponServiceExplodeArgs& args) override {
		_made.push_back(args);
		return nullptr;
	}

private:
	std::vector<game::WeaponServiceExplodeArgs>& _made;
};

inline engine::VariantList list(std::initializer_list<engine::Variant> values) { return engine::VariantList(values); }

// The real catalogue, a run of one or two players with real characters and
// weapons, and players made from the player scene as the spawner makes them.
class PlayerFixture : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		// Errors are kept, not asserted here, so that a test can check them and print their text.
		errors = game::load_base_catalogue(game::Services::get(), loader);
		game::Services::get().attach_resource_loader(&loader);
		game::Services::get().attach_scene_tree(&tree);
		// Fixed seeds make the random rolls repeat from one test run to the next.
		engine::global_rng().seed(7);
		game::Utils::get().rng().seed(11);
		engine::PhysicsServer2D::of(tree);
		world = &tree.root().add_child(std::make_unique<engine::Node2D>());
		world->set_name("World");
		players = std::make_shared<Player::PlayerList>();
		start_run(1);
	}

	void TearDown() override {
		// The loader and the tree are members of this fixture and die with it, while the services
		// live on, so both are detached first.
		game::Services::get().attach_scene_tree(nullptr);
		game::Services::get().attach_resource_loader(nullptr);
	}

	game::RunData& run() { return game::RunData::get(); }
	game::ItemService& catalogue() { return game::ItemService::get(); }
	engine::VariantMap& effects(int index = 0) { return run().get_player_effects(index); }

	// A fresh run: each player a hiker with a knife, at wave 1.
	void start_run(int count) {
		// Adds the character alone; weapons come from give_weapon. Players spawned earlier stay in
		// the world.
		run().reset();
		run().set_player_count(count, true);
		run().current_wave = 1;
		game::TempStats::get().reset();
		for (int i = 0; i < count; ++i) {
			run().add_character(catalogue().find_character("character_hiker"), i);
		}
	}

	void give_weapon(const char* weapon_id, int index = 0) {
		run().add_weapon(catalogue().find_weapon(weapon_id), index);
	}

	// As the spawner and the wave controller do it.
	Player& spawn(Vector2 position = Vector2(), int index = 0) {
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>("scenes/entities/player.json", &error);
		EXPECT_NE(scene, nullptr) << error;
		std::unique_ptr<Player> instance = scene->instantiate_as<Player>();
		// Index and position are set before add_child, so whatever runs on entering the tree
		// already sees them.
		instance->player_index = index;
		instance->set_position(position);
		Player& player = world->add_child(std::move(instance));
		player.apply_items_effects();
		// A slot's number is the player's index: spawning index 1 into an empty list makes it two
		// long.
		if (static_cast<int>(players->size()) <= index) {
			players->resize(static_cast<std::size_t>(index) + 1);
		}
		(*players)[static_cast<std::size_t>(index)] = &player;
		player.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		// The signal carries a player index, so with two players each one recomputes its stats for
		// its own updates alone.
		run().stats_updated.connect(&player, [&player, index](int updated) {
			if (updated == index) {
				player.update_player_stats();
			}
		});
		return player;
	}

	void ticks(int count) {
		for (int i = 0; i < count; ++i) {
			tree.step(TICK);
		}
	}

	// Adding 0.5 rounds to the nearest step: 0.33 s is 19.8 steps, which becomes 20 and not 19.
	void seconds(double duration) { ticks(static_cast<int>(duration * 60.0 + 0.5)); }

	// Declared before the tree, so it is destroyed after it.
	engine::ResourceLoader loader{test::content_dir()};
	game::ContentErrors errors;
	engine::SceneTree tree;
	engine::Node2D* world = nullptr;
	std::shared_ptr<Player::PlayerList> players;
};

} // namespace player_test
