/*
 * Fires volleys from an enemy at a player and checks where the projectiles start, which way they
 * fly, how fast, and when the first one leaves. Each test sets up a ShootingAttackBehavior, hands
 * it to spawn_shooter, and mostly uses volley, which shoots, steps the tree once and collects the
 * new projectiles. The player stands straight to the right, so the base direction is angle 0 and
 * expected angles can be read as plain offsets. One test loads the behaviour from a scene written
 * to a temporary folder instead, to check what is reported at load time.
 */
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"

#include "game/entities/register_entity_types.h"
#include "game/projectiles/enemy_projectile.h"
#include "tests/game/entities/units/enemies/enemy_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <cmath>
#include <numbers>

namespace enemy_test {
namespace {

using game::Projectile;
using game::ShootingAttackBehavior;

// Adds what real projectiles need to the enemy fixture: registered node types and a resource
// loader on the content folder.
class ShootingAttack : public EnemyFixture {
protected:
	void SetUp() override {
		EnemyFixture::SetUp();
		// Scenes name their classes as text, so the types must be registered before a scene is
		// instantiated.
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		game::Services::get().attach_resource_loader(&loader);
	}

	// A shooter at the origin aiming at a player 100 px to its right.
	ShootingAttackBehavior& spawn_shooter(std::unique_ptr<ShootingAttackBehavior> shooting) {
		// The player comes first, so there is a target by the time the shooter enters the world.
		spawn_player(Vector2(100, 0));
		Enemy& enemy = spawn_enemy({}, Vector2(), std::move(shooting));
		return *enemy.get_node<ShootingAttackBehavior>("AttackBehavior");
	}

	// Fires one volley and lets the end of the frame add the projectiles.
	std::vector<Projectile*> volley(ShootingAttackBehavior& shooting) {
		// New projectiles are appended after the existing children, so the old count is the index
		// of the first new one. This holds only while no older projectile leaves during the step.
		const int before = projectiles()->get_child_count();
		shooting.shoot();
		tree.step(TICK);
		std::vector<Projectile*> fired;
		for (int i = before; i < projectiles()->get_child_count(); ++i) {
			// The cast gives null for a child of another type. The returned pointers do not own
			// the projectiles, which belong to the tree.
			fired.push_back(dynamic_cast<Projectile*>(projectiles()->get_child(i)));
		}
		return fired;
	}

	// Directions and start points as the volley left (before any flight).
	static double direction_of(const Projectile& projectile) { return projectile.velocity.angle(); }

	engine::ResourceLoader loader{test::content_dir()};
};

TEST_F(ShootingAttack, ConstantSpreadFansTheVolleyEvenlyAndOneStaysRandom) {
	auto made = std::make_unique<ShootingAttackBehavior>();
	made->number_projectiles = 5;
	made->projectile_spread = 0.5;
	made->constant_spread = true;
	ShootingAttackBehavior& shooting = spawn_shooter(std::move(made));
	// Set after spawning, so the volley has to use the value the behaviour holds when it fires.
	shooting.projectile_damage = 7;
	const std::vector<Projectile*> fired = volley(shooting);
	ASSERT_EQ(fired.size(), 5u);
	// Five projectiles leave four gaps over a fan from −0.5 to 0.5, so the step is 1.0 / 4 = 0.25.
	const double expected[] = {-0.5, -0.25, 0.0, 0.25, 0.5};
	for (std::size_t i = 0; i < fired.size(); ++i) {
		SCOPED_TRACE(i);
		ASSERT_NE(fired[i], nullptr);
		EXPECT_NEAR(direction_of(*fired[i]), expected[i], 1e-9);
		EXPECT_NEAR(fired[i]->velocity.length(), 3000.0, 1e-6);
		EXPECT_NEAR(fired[i]->get_rotation(), expected[i], 1e-9);
		EXPECT_EQ(fired[i]->get_damage(), 7);
		// Hits are credited to the enemy itself, not to its attack behaviour node.
		EXPECT_EQ(fired[i]->get_hitbox()->from.get(), shooting.get_enemy());
	}

	// A single projectile has no gap to divide the fan by, so it keeps a random angle inside the
	// same limits.
	shooting.number_projectiles = 1;
	std::vector<double> seen;
	for (int i = 0; i < 3; ++i) {
		const std::vector<Projectile*> one = volley(shooting);
		ASSERT_EQ(one.size(), 1u);
		seen.push_back(direction_of(*one[0]));
		EXPECT_LE(std::abs(seen.back()), 0.5 + 1e-9);
	}
	// One repeated value could be chance, so the test fails only if all three angles are equal.
	EXPECT_FALSE(seen[0] == seen[1] && seen[1] == seen[2]);
}

TEST_F(ShootingAttack, BorderStartsAreEvenOnTheCircleOfHalfTheSpread) {
	// Half the spread is taken in whole pixels: 75 gives 37, not 37.5.
	const std::pair<int, double> cases[] = {{100, 50.0}, {75, 37.0}};
	for (const auto& [spread, radius] : cases) {
		SCOPED_TRACE(spread);
		auto made = std::make_unique<ShootingAttackBehavior>();
		made->number_projectiles = 8;
		made->projectile_spawn_spread = spread;
		made->projectile_spawn_only_on_borders = true;
		made->constant_spread = true;
		ShootingAttackBehavior& shooting = spawn_shooter(std::move(made));
		const std::vector<Projectile*> fired = volley(shooting);
		ASSERT_EQ(fired.size(), 8u);
		for (std::size_t i = 0; i < fired.size(); ++i) {
			// Eight starts divide the circle into steps of pi / 4 from angle 0, so with radius 50
			// the third one lies at (0, 50).
			const Vector2 expected = Vector2::from_angle(static_cast<double>(i) * std::numbers::pi / 4.0) * radius;
			EXPECT_NEAR(fired[i]->get_position().x, expected.x, 1e-6) << i;
			EXPECT_NEAR(fired[i]->get_position().y, expected.y, 1e-6) << i;
		}
		// The old shooter and player must be gone before the next case, and the step lets the
		// queued removal happen.
		shooting.get_enemy()->queue_free();
		players->clear();
		tree.step(TICK);
	}
}

TEST_F(ShootingAttack, AlternatingBaseTurnsStartNegative) {
	auto made = std::make_unique<ShootingAttackBehavior>();
	made->base_direction_randomization = 0.3;
	made->base_direction_constant_spread = true;
	made->alternate_between_base_direction_spread = true;
	ShootingAttackBehavior& shooting = spawn_shooter(std::move(made));
	// The side is remembered from volley to volley, so the same behaviour has to fire all three.
	// The spread is constant, so each turn takes the full 0.3 rather than a random part.
	for (double expected : {-0.3, 0.3, -0.3}) {
		const std::vector<Projectile*> fired = volley(shooting);
		ASSERT_EQ(fired.size(), 1u);
		EXPECT_NEAR(direction_of(*fired[0]), expected, 1e-9);
	}
}

TEST_F(ShootingAttack, TheEnemySpeedFactorScalesTheVelocity) {
	// The factor is set before the shooter spawns; 1000 × 0.5 gives the expected 500.
	run().current_run_accessibility_settings.speed = 0.5;
	auto made = std::make_unique<ShootingAttackBehavior>();
	made->projectile_speed = 1000;
	ShootingAttackBehavior& shooting = spawn_shooter(std::move(made));
	const std::vector<Projectile*> fired = volley(shooting);
	ASSERT_EQ(fired.size(), 1u);
	EXPECT_NEAR(fired[0]->velocity.length(), 500.0, 1e-6);
}

TEST_F(ShootingAttack, TheFirstVolleyWaitsForTheInitialCooldownAndTheDrawnOne) {
	auto made = std::make_unique<ShootingAttackBehavior>();
	made->initial_cooldown = 120;
	ShootingAttackBehavior& shooting = spawn_shooter(std::move(made));
	// Read before the first tick, because this value counts down once the initial cooldown has
	// passed.
	const double drawn = shooting.get_current_cd();
	int shots = 0;
	int first_at = 0;
	shooting.shot.connect([&] {
		// Later volleys still raise the count, but only the first one records its frame.
		if (shots++ == 0) {
			first_at = static_cast<int>(tree.get_physics_frame());
		}
	});
	ticks(260);
	ASSERT_GE(shots, 1);
	// The two waits run one after the other. With a draw of 60.4, for instance, the first shot
	// must fall between frames 180 and 182; the extra frame allows for the step that notices the
	// cooldown is over.
	EXPECT_GE(first_at, 120 + static_cast<int>(std::floor(drawn)));
	EXPECT_LE(first_at, 120 + static_cast<int>(std::ceil(drawn)) + 1);
	EXPECT_GT(projectiles()->get_child_count(), 0); // the animation's firing point shot
}

TEST_F(ShootingAttack, AShortListOfSpawnDegreesIsReportedOnceAndFilledWithRandomAngles) {
	test::TempDir dir;
	// Two angles are listed for three projectiles, so the third has none of its own.
	dir.write("shooter.json", R"({"type": "PackedScene", "root": {"class": "ShootingAttackBehavior", "name": "AttackBehavior",
		"properties": {"number_projectiles": 3, "projectile_spawn_only_on_borders": true, "projectile_spawn_spread": 100,
			"specific_degrees_spawns": [0, 90]}}})");
	engine::ResourceLoader local{dir.path()};
	// Must exist before the scene is loaded, since the message is expected during loading.
	// Clearing it afterwards lets the next check see only what instantiating adds.
	engine::LogCapture log;
	std::shared_ptr<engine::PackedScene> scene = local.load_as<engine::PackedScene>("shooter.json");
	ASSERT_NE(scene, nullptr);
	EXPECT_TRUE(log.contains("shooter.json: /root/properties: specific_degrees_spawns has 2 entries for 3"));
	log.clear();
	auto made = scene->instantiate_as<ShootingAttackBehavior>();
	ASSERT_NE(made, nullptr);
	EXPECT_FALSE(log.contains("specific_degrees_spawns")); // once per file, not per enemy
	ShootingAttackBehavior& shooting = spawn_shooter(std::move(made));
	const std::vector<Projectile*> fired = volley(shooting);
	ASSERT_EQ(fired.size(), 3u);
	// Half of the spread of 100 is a radius of 50: 0 degrees puts the first start at x = 50 and 90
	// degrees the second at y = 50. The third angle is random, so only its distance can be
	// checked.
	EXPECT_NEAR(fired[0]->get_position().x, 50.0, 1e-6);
	EXPECT_NEAR(fired[1]->get_position().y, 50.0, 1e-6);
	EXPECT_NEAR(fired[2]->get_position().length(), 50.0, 1e-6);
}

TEST_F(ShootingAttack, DeleteOnDeathEndsTheVolleyWithItsShooter) {
	auto made = std::make_unique<ShootingAttackBehavior>();
	made->number_projectiles = 2;
	made->delete_projectile_on_death = true;
	ShootingAttackBehavior& shooting = spawn_shooter(std::move(made));
	const std::vector<Projectile*> fired = volley(shooting);
	ASSERT_EQ(fired.size(), 2u);
	// The projectiles are marked within this call. The flags are read before another step, while
	// the pointers still refer to existing nodes.
	shooting.get_enemy()->die();
	EXPECT_TRUE(fired[0]->to_be_destroyed);
	EXPECT_TRUE(fired[1]->to_be_destroyed);
}

} // namespace
} // namespace enemy_test
