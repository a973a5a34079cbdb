// The three test enemies of this folder's scene files, one per attack,
// against a stand-in player in one headless arena.
#include "game/entities/register_entity_types.h"
#include "game/entities/units/enemies/attack_behaviors/spawning_attack_behavior.h"
#include "game/projectiles/projectile.h"
#include "tests/game/entities/units/enemies/enemy_fixture.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace enemy_test {
namespace {

// Uses two loaders: content serves what the game code asks for through Services, while test_scenes
// reads the scene files that load() names.
class TestEnemies : public EnemyFixture {
protected:
	// The class registrations come before any scene is loaded, since instantiate_as has to build
	// nodes from the classes the scene files name.
	void SetUp() override {
		EnemyFixture::SetUp();
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		game::Services::get().attach_resource_loader(&content);
	}

	// Adds the enemy to the world, which takes ownership, but leaves init to the caller, so a test
	// can still change the enemy's children first.
	Enemy& place(const std::shared_ptr<engine::PackedScene>& scene, Vector2 at) {
		std::unique_ptr<Enemy> made = scene->instantiate_as<Enemy>();
		EXPECT_NE(made, nullptr);
		made->set_position(at);
		Enemy& enemy = world->add_child(std::move(made));
		return enemy;
	}

	std::shared_ptr<engine::PackedScene> load(const char* file) {
		std::string error;
		auto scene = test_scenes.load_as<engine::PackedScene>(file, &error);
		EXPECT_NE(scene, nullptr) << error;
		return scene;
	}

	engine::ResourceLoader content{test::content_dir()};
	engine::ResourceLoader test_scenes{std::filesystem::path(test::tests_dir()) / "game/entities/units/enemies/scenes"};
};

TEST_F(TestEnemies, EachAttackHurtsTheStandInPlayer) {
	// Wave 3 is what makes the shooter's projectile hit for 4: 2 + 1 * (3 - 1).
	run().current_wave = 3;
	Unit& player = spawn_hurt_player(Vector2(), 0, 1000);
	std::vector<std::string> hits;
	player.took_damage.connect([&hits](Unit*, int value, Vector2, double, bool, bool, bool, bool,
										const game::TakeDamageArgs& args, game::HitType) {
		// The hitbox's parent tells the attacks apart. A contact hitbox hangs under the enemy
		// itself, while a projectile is a node of its own, so there the enemy has to be reached
		// through hitbox->from. A hit without a hitbox is filed as "other".
		const Hitbox* hitbox = args.get_hitbox_as<Hitbox>();
		engine::Node* carrier = hitbox ? hitbox->get_parent() : nullptr;
		std::string what = "other";
		if (dynamic_cast<game::Projectile*>(carrier)) {
			what = "projectile of " + static_cast<Enemy*>(hitbox->from.get())->enemy_id;
		} else if (auto* enemy = dynamic_cast<Enemy*>(carrier)) {
			what = "contact of " + enemy->enemy_id;
		}
		hits.push_back(what + " " + std::to_string(value));
	});

	const auto charger_scene = load("test_charger.json");
	const Vector2 low(-2000, -2000);
	const Vector2 high(2000, 2000);
	Enemy& charger = place(charger_scene, Vector2(250, 0));
	Enemy& shooter = place(load("test_shooter.json"), Vector2(0, 500));
	Enemy& spawner = place(load("test_spawner.json"), Vector2(-500, 0));
	spawner.get_node<game::SpawningAttackBehavior>("AttackBehavior")->enemy_to_spawn = charger_scene;
	std::vector<Enemy*> summoned;
	// The test stands in for the wave spawner.
	spawner.wanted_to_spawn_an_enemy.connect([&](std::shared_ptr<const engine::PackedScene> scene, Vector2 at,
													 Unit* source, int) {
		std::unique_ptr<Enemy> made = scene->instantiate_as<Enemy>();
		made->set_position(at);
		Enemy& enemy = world->add_child(std::move(made));
		// The summoned charger needs the same init as the three placed enemies; set_source then
		// records who asked for it.
		enemy.init(low, high, players);
		enemy.set_source(source);
		summoned.push_back(&enemy);
	});
	// Runs last, once enemy_to_spawn is set and the spawn signal has its listener, so that no
	// summons is lost.
	for (Enemy* enemy : {&charger, &shooter, &spawner}) {
		enemy->init(low, high, players);
	}
	EXPECT_EQ(charger.get_contact_hitbox()->damage, 3);

	ticks(600);
	const auto count = [&hits](const std::string& line) { return std::count(hits.begin(), hits.end(), line); };
	EXPECT_GE(count("contact of test_charger 3"), 2); // the first charger and the summoned one
	EXPECT_GE(count("projectile of test_shooter 4"), 1); // 2 + 1 for each wave after the first
	ASSERT_EQ(summoned.size(), 1u);
	EXPECT_EQ(summoned[0]->source_spawner.get(), &spawner);
	EXPECT_EQ(count("other 3") + count("other 4"), 0);
	// Any hit of another amount would break this sum. With two contacts and one projectile, for
	// example, it is 1000 - 3 * 2 - 4 * 1 = 990.
	EXPECT_EQ(player.current_stats.health, 1000 - 3 * count("contact of test_charger 3") -
			4 * count("projectile of test_shooter 4"));
}

} // namespace
} // namespace enemy_test
