// The real enemy content: every scene the zone names loads with the children
// the code reads, every kind lives, attacks, dies and is freed beside a
// stand-in player, and the zone offers what a run needs.
#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/entities/register_entity_types.h"
#include "game/entities/units/enemies/attack_behaviors/charging_attack_behavior.h"
#include "game/entities/units/enemies/boss.h"
#include "game/entities/units/enemies/boss_state.h"
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"
#include "game/entities/units/neutral/neutral.h"
#include "game/projectiles/enemy_projectile_rotating.h"
#include "game/items/enemy_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/zone_service.h"
#include "game/singletons/services.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_unit_data.h"
#include "game/zones/zone_data.h"
#include "tests/game/entities/units/enemies/enemy_fixture.h"
#include "tests/support/test_paths.h"

#include "engine/core/animation_player.h"
#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/ui/register_ui_types.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace enemy_test {
namespace {

namespace fs = std::filesystem;

const std::string ENEMY_SCENES = "scenes/entities/enemies/";

// The children every unit scene needs, and those each kind adds.
const std::vector<std::string> UNIT_CHILDREN = {"Animation/Sprite", "AnimationPlayer", "Collision", "Hurtbox",
		"MovementBehavior", "EffectBehaviors", "FlashTimer", "BurningTimer", "BurningParticles"};
// Keys are class names tested with is_class, which also accepts derived classes, so the lists add
// up: a Mantis needs the children listed for Enemy, Boss and Mantis. A new class that reads a
// child of its own needs a row here.
const std::map<std::string, std::vector<std::string>> OWN_CHILDREN = {
		{"Enemy", {"Hitbox", "AttackBehavior"}},
		{"Buffer", {"BoostZone", "BoostTimer"}},
		{"Healer", {"BoostZone"}},
		{"Pursuer", {"BoostTimer"}},
		{"CorruptedTree", {"DeathTimer"}},
		{"Lamprey", {"ChargingShootProjectilesBehavior"}},
		{"Mantis", {"ChargingShootProjectilesBehavior"}},
		{"Croc", {"ChargingShootProjectilesBehavior", "ChargingShootProjectilesBehavior2"}},
		{"Rhino", {"ChargingShootProjectilesBehavior", "ChargingShootProjectilesBehavior2"}},
		{"Mom", {"SpawningShootingBehavior"}},
		{"Predator", {"Pivot"}},
		{"Boss", {"States", "LifeBar", "CheckStateTimer"}},
};

// What a scene misses of the children its classes read; empty when complete.
std::vector<std::string> missing_children(const engine::Node& root) {
	// Collects every gap instead of stopping at the first, so one failing run names all that a
	// scene lacks.
	std::vector<std::string> missing;
	auto need = [&](const std::string& path) {
		if (root.get_node_or_null(path) == nullptr) {
			missing.push_back(path);
		}
	};
	for (const std::string& path : UNIT_CHILDREN) {
		need(path);
	}
	for (const auto& [cls, children] : OWN_CHILDREN) {
		if (root.is_class(cls)) {
			for (const std::string& path : children) {
				need(path);
			}
		}
	}
	// A missing player is already reported through UNIT_CHILDREN, so it is skipped here. Only
	// enemies must have these four animations; a neutral unit passes without them.
	if (const auto* player = root.get_node<engine::AnimationPlayer>("AnimationPlayer"); player && root.is_class("Enemy")) {
		for (const char* name : {"idle", "shoot", "shoot_charmed", "death"}) {
			if (!player->has_animation(name)) {
				missing.push_back(std::string("animation ") + name);
			}
		}
	}
	if (const auto* states = root.get_node_or_null("States")) {
		for (int i = 0; i < states->get_child_count(); ++i) {
			// The cast gives null for a child of another type, and the test for null comes first
			// so that the behaviours are not asked of it.
			const auto* state = dynamic_cast<const game::BossState*>(states->get_child(i));
			if (state == nullptr || !state->get_movement_behavior() || !state->get_attack_behavior()) {
				missing.push_back("States/" + states->get_child(i)->get_name() + " behaviours");
			}
		}
	}
	return missing;
}

// Runs real scenes in the enemy fixture's world and gathers everything logged above plain
// information, so a test can fail on a problem that was only logged.
class BaseContentEnemies : public EnemyFixture {
protected:
	void SetUp() override {
		EnemyFixture::SetUp();
		// Scenes create their nodes by class name, so all types must be registered before the
		// first one is instantiated.
		engine::register_core_types();
		engine::register_physics_types();
		engine::register_ui_types();
		game::register_entity_types();
		game::Services::get().attach_resource_loader(&content);
		// The sink captures this, so it must not outlive the fixture; TearDown removes it before
		// anything else is taken down.
		_sink = engine::Log::get().add_sink([this](engine::LogLevel level, std::string_view line) {
			if (level != engine::LogLevel::INFO) {
				faults.emplace_back(line);
			}
		});
	}
	void TearDown() override {
		engine::Log::get().remove_sink(_sink);
		EnemyFixture::TearDown();
	}

	// Returns null after noting the failure, without ending the test. Callers must check the
	// result before they use it.
	std::shared_ptr<engine::PackedScene> load(const std::string& path) {
		std::string error;
		auto scene = content.load_as<engine::PackedScene>(path, &error);
		EXPECT_NE(scene, nullptr) << path << ": " << error;
		return scene;
	}

	// Every kind's scene file, folder by folder.
	std::vector<std::string> kind_scenes() const {
		std::vector<std::string> paths;
		for (const char* folder : {"scenes/entities/enemies", "scenes/entities/enemies/bosses", "scenes/entities/neutral"}) {
			// The iterator does not go into subfolders, which is why bosses has its own entry. The
			// paths returned are relative to the content folder, the form the loader takes.
			for (const auto& entry : fs::directory_iterator(fs::path(test::content_dir()) / folder)) {
				if (entry.path().extension() == ".json") {
					paths.push_back(std::string(folder) + "/" + entry.path().filename().string());
				}
			}
		}
		// Directory order is unspecified; sorting keeps the order of the kinds, and of the
		// failures, the same on every machine.
		std::sort(paths.begin(), paths.end());
		return paths;
	}

	engine::ResourceLoader content{test::content_dir()};
	std::vector<std::string> faults;

private:
	engine::Log::SinkId _sink{};
};

TEST_F(BaseContentEnemies, EveryKindSceneHasTheChildrenItsCodeReads) {
	const std::vector<std::string> paths = kind_scenes();
	// Guards against an empty or half-read folder, with which the loop below would pass without
	// checking much.
	EXPECT_GE(paths.size(), 30u); // 20 enemy kinds and summons, 9 bosses, the tree
	for (const std::string& path : paths) {
		SCOPED_TRACE(path);
		auto scene = load(path);
		ASSERT_NE(scene, nullptr);
		std::unique_ptr<engine::Node> made = scene->instantiate();
		ASSERT_NE(made, nullptr);
		EXPECT_TRUE(made->is_class("Enemy") || made->is_class("Neutral")) << made->get_class();
		const std::vector<std::string> missing = missing_children(*made);
		EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
	}
	// Checked once after all scenes, so a fault logged by one kind does not keep the rest from
	// being tested.
	EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST_F(BaseContentEnemies, EveryKindLivesAttacksDiesAndIsFreed) {
	run().current_wave = 12;
	for (const std::string& path : kind_scenes()) {
		SCOPED_TRACE(path);
		auto scene = load(path);
		ASSERT_NE(scene, nullptr);
		// Enough health to outlast ten seconds beside any kind, so the target does not vanish
		// halfway. Each kind gets a new player.
		Unit& player = spawn_hurt_player(Vector2(), 0, 1000000);
		std::unique_ptr<Unit> made = scene->instantiate_as<Unit>();
		ASSERT_NE(made, nullptr);
		made->set_position(Vector2(280, 0));
		Unit& unit = world->add_child(std::move(made));
		unit.init(Vector2(-1500, -1000), Vector2(1500, 1000), players);
		// Null for the neutral kinds, which only have to live, die and be freed; the attack and
		// movement checks are skipped for them.
		auto* enemy = dynamic_cast<Enemy*>(&unit);
		int summons = 0;
		bool charged = false;
		bool shot = false;
		double moved = 0.0;
		const Vector2 start = unit.get_global_position();
		if (enemy) {
			enemy->wanted_to_spawn_an_enemy.connect(
					[&summons](std::shared_ptr<const engine::PackedScene> what, Vector2, Unit*, int) {
						EXPECT_NE(what, nullptr);
						++summons;
					});
		}
		// 600 ticks are ten seconds. The loop ends early for a kind that dies by itself, since its
		// node may be freed soon after.
		for (int tick = 0; tick < 600 && !unit.dead; ++tick) {
			tree.step(TICK);
			// The flags keep what was seen on any tick, because a charge ends and a projectile
			// disappears long before the loop does.
			charged = charged || unit.is_move_locked();
			shot = shot || projectiles()->get_child_count() > 0;
			moved = std::max(moved, unit.get_global_position().distance_to(start));
		}
		const bool hurt = player.current_stats.health < 1000000;
		// An enemy whose behaviour is exactly the base class has no attack of its own and is
		// judged by touch or movement instead. A derived behaviour must have shot, summoned or
		// charged.
		const bool attacks = enemy && enemy->get_current_attack_behavior() &&
				std::string(enemy->get_current_attack_behavior()->get_class()) != "AttackBehavior";
		if (attacks) {
			EXPECT_TRUE(shot || summons > 0 || charged) << "no attack in 10 s";
		}
		if (enemy && !attacks) {
			// Kinds that only touch: some keep away or wander by design, but none stands still.
			EXPECT_TRUE(hurt || moved > 50.0) << "a contact enemy neither touched the player nor moved";
		}
		// The reference tells whether the unit still exists without keeping it alive. After this
		// point unit may be gone, so the last loop asks only ref.
		const engine::ObjectRef ref(&unit);
		// Kinds that already died during the ten seconds are not killed a second time.
		if (!unit.dead) {
			game::Entity::DieArgs kill;
			kill.killed_by_player_index = 0;
			unit.die(kill);
		}
		// Two seconds for the death animation; the loop stops as soon as the node is freed.
		for (int tick = 0; tick < 120 && ref.is_valid(); ++tick) {
			tree.step(TICK);
		}
		EXPECT_FALSE(ref.is_valid()) << "not freed after its death animation";
		for (int i = projectiles()->get_child_count() - 1; i >= 0; --i) {
			// Leftover projectiles would count as a shot by the next kind, whose check only asks
			// whether the node has children.
			projectiles()->get_child(i)->queue_free();
		}
		game::Entity::DieArgs clean_up;
		clean_up.cleaning_up = true;
		player.die(clean_up);
		// The next kind must find only its own player in the list, not the one just removed.
		players->clear();
		// Gives the queued removals time to happen before the next scene is placed in the same
		// world.
		ticks(60);
	}
	EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST_F(BaseContentEnemies, ASpawnedLateWaveHoldsSixKindsOrMore) {
	game::load_base_catalogue(game::Services::get(), content);
	game::Services::get().attach_resource_loader(&content);
	const auto& zone = *game::ZoneService::get().zones.front();
	run().current_wave = 15;
	spawn_hurt_player(Vector2(), 0, 1000000);
	std::set<std::string> kinds;
	// Waves count from 1 and the vector from 0, so index 14 is wave 15, the same as current_wave
	// above.
	for (const auto& group : zone.waves_data[14]->groups_data) {
		for (const auto& entry : group->wave_units_data) {
			auto scene = load(entry->unit_scene);
			ASSERT_NE(scene, nullptr);
			// An entry with a minimum of 0 still spawns one unit, so each kind of the wave is
			// present at least once.
			for (int i = 0; i < std::max(1, entry->min_number); ++i) {
				std::unique_ptr<Enemy> made = scene->instantiate_as<Enemy>();
				ASSERT_NE(made, nullptr) << entry->unit_scene;
				// Spreads the units out: i moves them right by 30, and each kind met so far moves
				// them down by 40. The first unit stands at (400, 0); its id is then in the set,
				// so the next of its group stands at (430, 40).
				made->set_position(Vector2(400.0 + 30.0 * i, 40.0 * static_cast<double>(kinds.size())));
				Enemy& enemy = world->add_child(std::move(made));
				enemy.init(Vector2(-1500, -1000), Vector2(1500, 1000), players);
				kinds.insert(enemy.enemy_id);
			}
		}
	}
	ticks(120);
	std::set<std::string> alive;
	for (int i = 0; i < world->get_child_count(); ++i) {
		// The world also holds the player, which the cast leaves out. The set counts each id once
		// however many units share it.
		if (auto* enemy = dynamic_cast<Enemy*>(world->get_child(i)); enemy && !enemy->dead) {
			alive.insert(enemy->enemy_id);
		}
	}
	EXPECT_GE(alive.size(), 6u) << testing::PrintToString(alive);
	EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST_F(BaseContentEnemies, ExtraBehavioursAndOrbsTakeTheWavesDamage) {
	run().current_wave = 10;
	for (const char* kind : {"croc", "mantis", "rhino", "predator"}) {
		SCOPED_TRACE(kind);
		auto scene = load(ENEMY_SCENES + "bosses/" + kind + ".json");
		ASSERT_NE(scene, nullptr);
		Enemy& boss = world->add_child(scene->instantiate_as<Enemy>());
		boss.init(Vector2(-1500, -1000), Vector2(1500, 1000), players);
		for (const char* name : {"ChargingShootProjectilesBehavior", "ChargingShootProjectilesBehavior2"}) {
			// Null where a kind has no child of that name, such as the second behaviour on a
			// mantis, so one loop serves all four kinds.
			if (auto* extra = boss.get_node<game::ShootingAttackBehavior>(name)) {
				// damage + damage_increase_each_wave for each wave after the first
				EXPECT_EQ(extra->projectile_damage,
						static_cast<int>(extra->damage + extra->damage_increase_each_wave * 9)) << name;
			}
		}
		if (auto* pivot = boss.get_node_or_null("Pivot")) {
			// Without this a pivot with no orbs would pass, as the loop would have nothing to
			// check.
			ASSERT_GT(pivot->get_child_count(), 0);
			for (int i = 0; i < pivot->get_child_count(); ++i) {
				auto* orb = dynamic_cast<game::EnemyProjectileRotating*>(pivot->get_child(i));
				ASSERT_NE(orb, nullptr);
				EXPECT_GT(orb->get_hitbox()->damage, 1);
			}
		}
	}
}

// Loads the catalogue without any world. The tests read it back through ZoneService::get and
// ItemService::get, after SetUp has filled it.
class BaseContentZone : public ::testing::Test {
protected:
	void SetUp() override { errors = game::load_base_catalogue(services, loader); }

	game::Services services;
	engine::ResourceLoader loader{test::content_dir()};
	game::ContentErrors errors;
};

TEST_F(BaseContentZone, EveryScenePathOfTheZonesLoads) {
	engine::register_core_types();
	engine::register_physics_types();
	engine::register_ui_types();
	game::register_entity_types();
	// Many waves name the same scene; the set keeps each path once, so each is loaded and checked
	// a single time.
	std::set<std::string> paths;
	for (const auto& zone : game::ZoneService::get().zones) {
		auto add_groups = [&paths](const auto& groups) {
			for (const auto& group : groups) {
				for (const auto& unit : group->wave_units_data) {
					paths.insert(unit->unit_scene);
				}
			}
		};
		for (const auto& wave : zone->waves_data) {
			add_groups(wave->groups_data);
			// A conditional entry is itself a list of groups, so it goes through the same helper
			// as the regular ones.
			for (const auto& conditional : wave->conditional_groups_data) {
				add_groups(conditional);
			}
		}
		add_groups(zone->groups_data_in_all_waves);
		add_groups(zone->loot_alien_groups);
		add_groups(zone->horde_groups);
		paths.insert(zone->endless_enemy_scenes.begin(), zone->endless_enemy_scenes.end());
	}
	// The braces copy both lists for the loop, which lets elites and bosses share one body.
	for (const auto& list : {game::ItemService::get().elites, game::ItemService::get().bosses}) {
		for (const auto& entry : list) {
			paths.insert(entry->scene);
		}
	}
	paths.insert(game::ZoneService::get().extra_enemy_scenes.begin(), game::ZoneService::get().extra_enemy_scenes.end());
	// Keeps the loop from passing on a catalogue that loaded nearly empty.
	EXPECT_GE(paths.size(), 25u);
	for (const std::string& path : paths) {
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>(path, &error);
		ASSERT_NE(scene, nullptr) << "\"" << path << "\" loads nothing: " << error;
		std::unique_ptr<engine::Node> made = scene->instantiate();
		ASSERT_NE(made, nullptr) << path;
		EXPECT_TRUE(missing_children(*made).empty()) << path << ": " << testing::PrintToString(missing_children(*made));
	}
}

TEST_F(BaseContentZone, ZoneZeroHasTwentyWavesAndEnoughElitesAndBosses) {
	const auto& zones = game::ZoneService::get().zones;
	ASSERT_FALSE(zones.empty());
	// Holds for every zone in the catalogue, each looked up by its own my_id and not by its place
	// in the list.
	for (const auto& zone : zones) {
		EXPECT_EQ(zone->waves_data.size(), 20u) << "zone " << zone->my_id;
		EXPECT_GE(game::ItemService::get().get_elites_from_zone(zone->my_id).size(), 3u) << "zone " << zone->my_id;
		EXPECT_GE(game::ItemService::get().get_bosses_from_zone(zone->my_id).size(), 2u) << "zone " << zone->my_id;
	}
}

TEST_F(BaseContentZone, KindsEnterWaveByWave) {
	const auto& zone = *game::ZoneService::get().zones.front();
	// Number of different scenes in each wave, with wave 1 at index 0; a scene used by several
	// groups counts once.
	std::vector<std::size_t> kinds;
	for (const auto& wave : zone.waves_data) {
		std::set<std::string> scenes;
		for (const auto& group : wave->groups_data) {
			// Boss groups are left out, as they would raise the count of a wave without adding an
			// ordinary kind.
			if (group->is_boss) {
				continue;
			}
			for (const auto& unit : group->wave_units_data) {
				scenes.insert(unit->unit_scene);
			}
		}
		kinds.push_back(scenes.size());
	}
	EXPECT_GE(kinds[0], 2u);
	EXPECT_LE(kinds[0], 3u);
	EXPECT_GE(kinds[9], 6u);
	EXPECT_GE(kinds[14], 15u);
	// Starts at 1 because each wave is compared with the one before. Equal counts pass; a wave may
	// repeat the variety of the last but not fall below it.
	for (std::size_t w = 1; w < kinds.size(); ++w) {
		EXPECT_GE(kinds[w], kinds[w - 1]) << "wave " << w + 1;
	}
	bool boss_group_last = false;
	for (const auto& group : zone.waves_data.back()->groups_data) {
		// True once any group of the final wave is a boss group, wherever it stands among that
		// wave's groups.
		boss_group_last = boss_group_last || group->is_boss;
	}
	EXPECT_TRUE(boss_group_last);
}

} // namespace
} // namespace enemy_test
