/*
 * Runs structures from the game's real content: items come from the catalogue, nodes from their
 * scene files. An item added to the run yields a structure effect, `structure_effects` collects
 * it, and `spawn_structure` turns it into a placed node. Fights are run tick by tick until the
 * expected deaths are in or a limit is reached, first with the simple `PlainCombatNodes` and later
 * with the game's own combat nodes. Items and weapons have to be added before the structures that
 * depend on them are spawned.
 */
#include "tests/game/entities/structures/structure_fixture.h"
#include "tests/support/test_paths.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/effect_behaviors/percent_damage_taken_enemy_effect_behavior.h"
#include "game/effects/items/structure_effect.h"
#include "game/effects/weapons/gain_stat_every_killed_enemies_effect.h"
#include "game/entities/register_entity_types.h"
#include "game/entities/structures/builder_turret.h"
#include "game/entities/structures/landmine.h"
#include "game/entities/structures/wandering_bot.h"
#include "game/entities/units/player/player.h"
#include "game/items/character_data.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/projectiles/combat_nodes.h"
#include "game/projectiles/projectile.h"
#include "game/singletons/item_service.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <cmath>

namespace structure_test {
namespace {

// Real projectiles and blasts for the rules, made the plain way: a bullet
// flying at the stats' speed and a round blast that lasts two ticks.
class PlainCombatNodes final : public game::CombatNodeHooks {
public:
	// `world` is kept as a reference and becomes the parent of what is made here, so it has to
	// outlive these hooks.
	explicit PlainCombatNodes(engine::Node2D& world) : _world(world) {}
	int projectiles = 0;
	int explosions = 0;

	engine::Node* spawn_projectile(Vector2 position, const game::RangedWeaponStats& stats, double direction,
			engine::Node* from, const game::WeaponServiceSpawnProjectileArgs& args) override {
		++projectiles;
		auto projectile = std::make_unique<game::Projectile>();
		projectile->destroy_on_leaving_screen = false;
		// At 60 ticks a second, 3000 px/s is 50 px per tick, while a circle of radius 30 covers 60
		// px, so successive positions overlap.
		projectile->add_child(_hitbox(30.0)).set_name("Hitbox"); // wide enough not to skip a unit at 3000 px/s
		game::Projectile& placed = _world.add_child(std::move(projectile));
		// Set after joining the world, since a global position depends on the parent.
		placed.set_global_position(position);
		placed.velocity = Vector2(std::cos(direction), std::sin(direction)) * stats.projectile_speed;
		placed.set_damage(stats.damage, game::HitboxArgs().set_from_weapon_stats(stats));
		// Names the structure that fired, so that a kill can be credited to it; the kill-counting
		// test relies on this.
		placed.set_from(from);
		placed.set_damage_tracking_key(args.damage_tracking_key);
		placed.get_hitbox()->effects = args.effects;
		return &placed;
	}

	engine::Node* explode(const game::ExplodingEffect& effect, const game::WeaponServiceExplodeArgs& args) override {
		++explosions;
		// Radius 60 at scale 1, so an effect of scale 1.5 reaches 90 px.
		game::Hitbox& blast = _world.add_child(_hitbox(60.0 * effect.scale));
		blast.set_global_position(args.pos);
		blast.set_damage(args.damage, game::HitboxArgs().set_from_weapon_stats(args));
		// The cast gives null if the source is not a node, and the blast then has no origin.
		blast.from = dynamic_cast<engine::Node*>(args.from.get());
		blast.damage_tracking_key = args.damage_tracking_key;
		// Held as a `NodeRef`, because the world owns the blast and may free it before
		// `clear_blasts` does.
		_blasts.emplace_back(&blast);
		return &blast;
	}

	// Blasts last until the next call.
	void clear_blasts() {
		for (auto& blast : _blasts) {
			if (blast.is_valid()) {
				blast.get()->queue_free();
			}
		}
		// Forgetting the blasts here keeps the next call from queueing them a second time.
		_blasts.clear();
	}

private:
	// Lies on the player's projectile layer with mask 0, so enemies can find it while it searches
	// for nothing. It serves bullets and blasts alike, and `spawn_projectile` gives it the name
	// `Hitbox`.
	static std::unique_ptr<game::Hitbox> _hitbox(double radius) {
		auto hitbox = std::make_unique<game::Hitbox>();
		hitbox->set_name("Blast");
		hitbox->set_collision_layer(game::collision_layers::PLAYER_PROJECTILES);
		hitbox->set_collision_mask(0);
		hitbox->add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(radius)))
				.set_name("Collision");
		return hitbox;
	}
	engine::Node2D& _world;
	std::vector<engine::NodeRef<game::Hitbox>> _blasts;
};

class StructureScenesTest : public StructureFixture {
protected:
	void SetUp() override {
		StructureFixture::SetUp();
		// Node types are registered before anything is loaded, because a scene can only create
		// types that are known by then.
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		// The loader is attached before the catalogue is read from it, so content loaded later
		// through the services uses the same source.
		game::services().attach_resource_loader(&loader);
		game::load_base_catalogue(game::Services::get(), loader);
		// The run starts over once the catalogue is in, so that player 0 is set up with the loaded
		// content at hand.
		run().reset();
		run().set_player_count(1, true);
		run().current_wave = 1;
	}
	// The services outlive the test while `loader` is a member of the fixture, so their pointer is
	// taken back before it would dangle.
	void TearDown() override { game::services().attach_resource_loader(nullptr); }

	std::shared_ptr<game::ItemData> item(const std::string& id) {
		return game::ItemService::get_element(game::ItemService::get().items, id);
	}

	// The player's structure effects, each as the spawner reads it.
	std::vector<std::shared_ptr<game::StructureEffect>> structure_effects() {
		std::vector<std::shared_ptr<game::StructureEffect>> found;
		// Entries that are not structure effects are passed over. `shared_from_this` shares
		// ownership, so an effect stays alive even if the run is reset.
		for (const engine::Variant& entry : run().get_player_effect("structures", 0).as_list()) {
			if (auto* effect = entry.as<game::StructureEffect>()) {
				found.push_back(std::static_pointer_cast<game::StructureEffect>(effect->shared_from_this()));
			}
		}
		return found;
	}

	// The structure of `effect` made from its scene, placed as the spawner places it.
	game::Structure& spawn_structure(const game::StructureEffect& effect, Vector2 position) {
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>(effect.scene, &error);
		// EXPECT is used because ASSERT leaves the function without a value, which does not
		// compile where a reference is returned.
		EXPECT_NE(scene, nullptr) << effect.scene << ": " << error;
		std::unique_ptr<game::Structure> made = scene->instantiate_as<game::Structure>();
		EXPECT_NE(made, nullptr) << effect.scene;
		made->player_index = 0;
		made->set_position(position);
		made->set_data(effect);
		game::Structure& structure = world->add_child(std::move(made));
		structure.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return structure;
	}

	// The player as the spawner makes it, from its scene.
	game::Player& spawn_real_player(Vector2 position) {
		auto scene = loader.load_as<engine::PackedScene>("scenes/entities/player.json");
		EXPECT_NE(scene, nullptr);
		std::unique_ptr<game::Player> made = scene->instantiate_as<game::Player>();
		made->player_index = 0;
		made->set_position(position);
		game::Player& player = world->add_child(std::move(made));
		player.apply_items_effects();
		// `players` is the list handed to `init` of structures and enemies alike, so the player is
		// entered at index 0 before anything is initialised with it.
		players->resize(1);
		(*players)[0] = &player;
		player.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return player;
	}

	engine::ResourceLoader loader{test::content_dir()};
};

TEST_F(StructureScenesTest, EveryStructureItemSpawnsItsSceneWithLiveNumbers) {
	for (const char* id : {"item_turret", "item_turret_laser", "item_turret_rocket", "item_turret_healing",
				 "item_turret_flame", "item_landmines", "item_builder_turret_0"}) {
		// A fresh run for each item, so that exactly one structure effect is found and nothing of
		// the previous item counts.
		run().reset();
		run().set_player_count(1, true);
		run().add_item(item(id), 0);
		const auto effects = structure_effects();
		ASSERT_EQ(effects.size(), 1u) << id;
		game::Structure& structure = spawn_structure(*effects[0], Vector2(0, 0));
		ASSERT_NE(structure.stats, nullptr) << id;
		EXPECT_NE(structure.get_muzzle(), nullptr) << id;
		// A structure on the enemy layer would be picked up by the turrets' ranges as a target.
		EXPECT_EQ(structure.get_collision_layer() & game::collision_layers::ENEMIES, 0u) << id;
		if (auto* turret = dynamic_cast<game::Turret*>(&structure)) {
			// The radius must follow the live stats and not a number stored in the scene.
			EXPECT_EQ(turret->get_node<engine::CollisionShape2D>("Range/Collision")->get_shape().radius,
					turret->stats->max_range)
					<< id;
			EXPECT_TRUE(turret->get_animation_player()->has_animation("shoot")) << id;
			EXPECT_TRUE(turret->get_animation_player()->has_animation("idle")) << id;
		}
		if (std::string(id) == "item_turret_flame") {
			// The live damage is 1 here as well, with the burn coming from the item's own effects.
			EXPECT_EQ(structure.stats->damage, 1);
			EXPECT_GT(structure.stats->burning_data->chance, 0.0);
		}
		if (auto* mine = dynamic_cast<game::Landmine*>(&structure)) {
			EXPECT_NE(mine->get_explosion_effect(), nullptr);
		}
		if (auto* builder = dynamic_cast<game::BuilderTurret*>(&structure)) {
			// One picture for each level from 0 to 3.
			EXPECT_EQ(builder->turret_sprites.size(), 4u);
		}
		// `queue_free` puts the removal off, so a tick lets the structure go before the next one
		// is placed on the same spot.
		structure.queue_free();
		ticks(1);
	}
}

TEST_F(StructureScenesTest, OtherSceneKindsLoad) {
	for (const char* path : {"scenes/structures/garden.json", "scenes/structures/wandering_bot.json"}) {
		auto scene = loader.load_as<engine::PackedScene>(path);
		ASSERT_NE(scene, nullptr) << path;
		// Asking for `Turret` also checks the type of the root node, since a scene of another kind
		// would give null.
		EXPECT_NE(scene->instantiate_as<game::Turret>(), nullptr) << path;
	}
}

TEST_F(StructureScenesTest, CursedStructureShowsItsParticlesUnderTheMuzzle) {
	run().add_item(item("item_turret"), 0);
	// The curse is set on a duplicate; the effect in the run stays plain and is read again for the
	// first structure.
	auto cursed = std::static_pointer_cast<game::StructureEffect>(structure_effects()[0]->duplicate());
	cursed->is_cursed = true;
	game::Structure& plain = spawn_structure(*structure_effects()[0], Vector2(0, 0));
	game::Structure& marked = spawn_structure(*cursed, Vector2(100, 0));
	EXPECT_EQ(plain.get_muzzle()->get_node<engine::Node2D>("CurseParticles"), nullptr);
	EXPECT_NE(marked.get_muzzle()->get_node<engine::Node2D>("CurseParticles"), nullptr);
	EXPECT_TRUE(marked.is_cursed);
}

TEST_F(StructureScenesTest, KrakensEyeMarksEnemiesThroughTheRegistry) {
	game::PercentDamageTakenEnemyEffectBehavior probe;
	// The item has to be the cause, so the answer is checked to be false before it is added.
	EXPECT_FALSE(probe.should_add_on_spawn());
	run().add_item(item("item_krakens_eye"), 0);
	EXPECT_TRUE(probe.should_add_on_spawn());
	const engine::VariantList& entries = run().get_player_effect("enemy_percent_damage_taken", 0).as_list();
	ASSERT_EQ(entries.size(), 1u);
	// An entry is itself a list, with the item's id first and the stat second.
	EXPECT_EQ(entries[0].as_list()[0].as_string(), "item_krakens_eye");
	EXPECT_EQ(entries[0].as_list()[1].as_string(), "stat_ranged_damage");
}

TEST_F(StructureScenesTest, BuilderTurretCountsTheKillsOfItsShots) {
	auto nodes = std::make_unique<PlainCombatNodes>(*world);
	game::WeaponService::get().set_node_hooks(std::move(nodes));
	run().add_item(item("item_builder_turret_0"), 0);
	// The duplicate keeps the builder turret's own effect type behind the `StructureEffect`
	// pointer, and changing its effects leaves the run's effect alone.
	auto effect = std::static_pointer_cast<game::StructureEffect>(structure_effects()[0]->duplicate());
	auto gain = std::make_shared<game::GainStatEveryKilledEnemiesEffect>();
	gain->key = "weapon_gain_stat_every_killed_enemies";
	gain->value = 2;
	gain->stat = "stat_armor";
	effect->effects = {gain};
	auto* builder = dynamic_cast<game::BuilderTurret*>(&spawn_structure(*effect, Vector2(0, 0)));
	ASSERT_NE(builder, nullptr);
	const int armor = run().get_player_effect("stat_armor", 0).as_int();
	for (int wave_of_enemies = 0; wave_of_enemies < 2; ++wave_of_enemies) {
		enemy_at(Vector2(150, 0), 1);
		// Waits at most 240 ticks, four seconds, for the kill of this round: round 0 ends once the
		// count is above 0, round 1 once it is above 1. The second enemy therefore appears after
		// the first has fallen.
		for (int tick = 0; tick < 240 && builder->get_nb_killed() <= wave_of_enemies; ++tick) {
			ticks(1);
		}
	}
	EXPECT_EQ(builder->get_nb_killed(), 2);
	// Two kills complete one step of 2, hence a single point of armor.
	EXPECT_EQ(run().get_player_effect("stat_armor", 0).as_int(), armor + 1);
}

// One player (a hiker with a pistol) with a turret, landmines and the builder
// turret against enemies.
TEST_F(StructureScenesTest, PlayersStructuresKillEnemiesAndTheBuilderLevelsUp) {
	auto nodes = std::make_unique<PlainCombatNodes>(*world);
	// Bound before the move; the service owns the nodes afterwards, and `combat` is valid while
	// they stay installed.
	PlainCombatNodes& combat = *nodes;
	game::WeaponService::get().set_node_hooks(std::move(nodes));
	run().add_character(game::ItemService::get().find_character("character_hiker"), 0);
	// Has to be owned before the builder turret is spawned, because the weapon to copy is chosen
	// then.
	run().add_weapon(game::ItemService::get().find_weapon("weapon_pistol_1"), 0);
	// 1000 px from the nearest enemy, so the kills are left to the structures.
	game::Player& player = spawn_real_player(Vector2(-600, -600));
	for (const char* id : {"item_turret", "item_landmines", "item_builder_turret_0"}) {
		run().add_item(item(id), 0);
	}
	std::vector<engine::NodeRef<game::Structure>> structures;
	// The places follow the order in which the items were added: index 1 is the mine and index 2
	// the builder turret. The first and last enemy below each stand 200 px from their turret.
	const std::vector<Vector2> places = {Vector2(0, 0), Vector2(600, 0), Vector2(0, 600)};
	const auto effects = structure_effects();
	ASSERT_EQ(effects.size(), 3u);
	for (std::size_t i = 0; i < effects.size(); ++i) {
		structures.emplace_back(&spawn_structure(*effects[i], places[i]));
	}
	auto* builder = dynamic_cast<game::BuilderTurret*>(structures[2].get());
	ASSERT_NE(builder, nullptr);
	ASSERT_NE(builder->get_copied_weapon(), nullptr); // the player's pistol
	EXPECT_EQ(builder->get_copied_weapon()->my_id, "weapon_pistol_1");
	EXPECT_FALSE(player.dead);

	std::vector<std::string> deaths;
	auto watch = [&](game::Enemy& enemy, std::string name) {
		// `name` is captured by value because the lambda outlives the call to `watch`; `deaths`
		// lives as long as the test.
		enemy.died.connect([&deaths, name](game::Entity*, const game::Entity::DieArgs&) { deaths.push_back(name); });
	};
	watch(enemy_at(Vector2(200, 0), 8), "shot_at");
	watch(enemy_at(Vector2(0, 800), 8), "builder_target");
	game::Enemy& walker = enemy_at(Vector2(600, 0), 5); // stands on the mine
	watch(walker, "walker");
	engine::NodeRef<game::Enemy> walker_ref(&walker);
	// Ends with the third death or after 600 ticks, ten seconds. The blasts are cleared after each
	// tick, so a blast does not linger and hit later arrivals.
	for (int tick = 0; tick < 600 && deaths.size() < 3; ++tick) {
		ticks(1);
		combat.clear_blasts();
		// Ten ticks give the mine time to be pressed. The reference is checked because the walker
		// could have died and been freed by then.
		if (tick == 10 && walker_ref.is_valid()) {
			walker_ref.get()->set_global_position(Vector2(600, 30)); // steps off: the mine goes off
		}
	}
	// Sorted, since the order in which the three fall is not part of the test.
	std::sort(deaths.begin(), deaths.end());
	EXPECT_EQ(deaths, (std::vector<std::string>{"builder_target", "shot_at", "walker"}));
	// A spent mine may already have been freed, so a reference that is gone counts as well as a
	// dead node.
	EXPECT_TRUE(!structures[1].is_valid() || structures[1].get()->dead); // the mine is spent
	EXPECT_EQ(combat.explosions, 1);
	EXPECT_GT(combat.projectiles, 0);

	// 31 is just past the first threshold of 30, so one reported conversion is enough for level 1.
	run().get_player_effects(0)["structure_range"] = 31;
	builder->on_bonus_gold_converted(0, 1, 1);
	EXPECT_EQ(builder->get_current_level(), 1);
	std::vector<std::string> ids;
	for (const auto& owned : run().get_player_items(0)) {
		ids.push_back(owned->my_id);
	}
	// Counted by id instead of comparing the whole list, because the player owns other items too.
	EXPECT_EQ(std::count(ids.begin(), ids.end(), "item_builder_turret_1"), 1);
	EXPECT_EQ(std::count(ids.begin(), ids.end(), "item_builder_turret_0"), 0);
}

// The game's own projectile and explosion nodes: a turret's bullets and a
// mine's blast kill enemies of the arena.
TEST_F(StructureScenesTest, TurretAndMineKillWithTheGamesCombatNodes) {
	game::services().attach_scene_tree(&tree);
	// The game's own combat nodes are put into the running scene, so the services get the tree and
	// the test world acts as its current scene.
	tree.set_current_scene(world);
	game::WeaponService::get().set_node_hooks(std::make_unique<game::CombatNodes>());
	for (const char* id : {"item_turret", "item_landmines"}) {
		run().add_item(item(id), 0);
	}
	const auto effects = structure_effects();
	ASSERT_EQ(effects.size(), 2u);
	spawn_structure(*effects[0], Vector2(0, 0));
	engine::NodeRef<game::Structure> mine(&spawn_structure(*effects[1], Vector2(600, 0)));
	std::vector<std::string> deaths;
	auto watch = [&](game::Enemy& enemy, std::string name) {
		enemy.died.connect([&deaths, name](game::Entity*, const game::Entity::DieArgs&) { deaths.push_back(name); });
	};
	watch(enemy_at(Vector2(200, 0), 8), "shot_at");
	game::Enemy& walker = enemy_at(Vector2(600, 0), 5);
	watch(walker, "walker");
	engine::NodeRef<game::Enemy> walker_ref(&walker);
	// No blasts are cleared here; how long one lasts is up to the game's own explosion node.
	for (int tick = 0; tick < 600 && deaths.size() < 2; ++tick) {
		ticks(1);
		if (tick == 10 && walker_ref.is_valid()) {
			walker_ref.get()->set_global_position(Vector2(600, 30));
		}
	}
	std::sort(deaths.begin(), deaths.end());
	EXPECT_EQ(deaths, (std::vector<std::string>{"shot_at", "walker"}));
	EXPECT_TRUE(!mine.is_valid() || mine.get()->dead);
	// The tree is detached again, because the services keep their pointer beyond this test.
	game::services().attach_scene_tree(nullptr);
}

// Enemies of the base zone, made from their own scenes, come for the player
// standing by its turret and fall to the turret's shots.
TEST_F(StructureScenesTest, ATurretKillsEnemiesOfTheBaseZone) {
	game::services().attach_scene_tree(&tree);
	tree.set_current_scene(world);
	game::WeaponService::get().set_node_hooks(std::make_unique<game::CombatNodes>());
	run().add_character(game::ItemService::get().find_character("character_hiker"), 0);
	// 60 px from the turret, so enemies that walk up to the player come close to the turret as
	// well.
	spawn_real_player(Vector2(-60, 0));
	run().add_item(item("item_turret"), 0);
	const auto effects = structure_effects();
	ASSERT_EQ(effects.size(), 1u);
	spawn_structure(*effects[0], Vector2(0, 0));
	std::vector<std::string> deaths;
	const std::vector<std::pair<const char*, Vector2>> kinds = {
			{"slime", Vector2(300, 0)}, {"charger", Vector2(0, 300)}, {"bruiser", Vector2(300, 300)}};
	for (const auto& [kind, place] : kinds) {
		const std::string path = std::string("scenes/entities/enemies/") + kind + ".json";
		auto scene = loader.load_as<engine::PackedScene>(path);
		ASSERT_NE(scene, nullptr) << path;
		std::unique_ptr<game::Enemy> made = scene->instantiate_as<game::Enemy>();
		ASSERT_NE(made, nullptr) << path;
		made->set_position(place);
		game::Enemy& enemy = world->add_child(std::move(made));
		enemy.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		// The init-capture gives the lambda a string of its own, since it is called long after
		// this round of the loop has ended.
		enemy.died.connect([&deaths, name = std::string(kind)](game::Entity*, const game::Entity::DieArgs&) {
			deaths.push_back(name);
		});
	}
	// Allows 3600 ticks, one minute, because the enemies start 300 to about 424 px away and may
	// have to walk into range first.
	for (int tick = 0; tick < 60 * 60 && deaths.size() < kinds.size(); ++tick) {
		ticks(1);
	}
	std::sort(deaths.begin(), deaths.end());
	EXPECT_EQ(deaths, (std::vector<std::string>{"bruiser", "charger", "slime"}));
	game::services().attach_scene_tree(nullptr);
}

} // namespace
} // namespace structure_test
