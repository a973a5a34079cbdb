#include "game/projectiles/enemy_projectile.h"
#include "game/projectiles/enemy_projectile_rotating.h"

#include "game/entities/register_entity_types.h"
#include "tests/game/entities/units/unit/unit_fixture.h"
#include "tests/support/test_paths.h"

#include "engine/core/camera_2d.h"
#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/visible_on_screen_notifier_2d.h"

namespace unit_test {
namespace {

using game::EnemyProjectile;
using game::Projectile;

// A player who dodges every hit.
class Dodger final : public Unit {
	ENGINE_NODE(Dodger, Unit)
public:
	GetDamageValueResult get_damage_value(int, int, bool, bool, bool, const Hitbox*, bool) override {
		GetDamageValueResult result;
		result.dodged = true;
		return result;
	}
};

class ProjectileTest : public UnitFixture {
protected:
	void SetUp() override {
		UnitFixture::SetUp();
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
	}

	template <class P = Projectile>
	P& fire(const char* scene_path, Vector2 at, engine::Node* under = nullptr) {
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>(scene_path, &error);
		EXPECT_NE(scene, nullptr) << error;
		std::unique_ptr<P> made = scene->instantiate_as<P>();
		EXPECT_NE(made, nullptr);
		made->set_position(at);
		return (under ? under : world)->add_child(std::move(made));
	}

	engine::ResourceLoader loader{test::content_dir()};
};

TEST_F(ProjectileTest, AnEnemyProjectileEndsOnADodgedHit) {
	Dodger& player = world->add_child(make_unit<Dodger>({}));
	player.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
	player.init_current_stats();
	player.get_hurtbox()->set_collision_mask(game::collision_layers::ENEMY_PROJECTILES);
	EnemyProjectile& shot = fire<EnemyProjectile>("scenes/projectiles/enemy_projectile.json", Vector2(-30, 0));
	shot.set_damage(4);
	shot.velocity = Vector2(600, 0);
	int reported = -1;
	shot.hit_something.connect([&reported](engine::Node*, int dealt) { reported = dealt; });
	engine::NodeRef<EnemyProjectile> ref = &shot;
	ticks(4);
	EXPECT_EQ(reported, 0);
	EXPECT_EQ(player.current_stats.health, 10);
	ticks(1);
	EXPECT_FALSE(ref.is_valid()); // removed once its countdown of 0 ticks ran out
}

TEST_F(ProjectileTest, EndingSwitchesTheHitboxOffHidesTheSpriteAndHandsPooledOnesBackOnce) {
	EnemyProjectile& shot = fire<EnemyProjectile>("scenes/projectiles/enemy_projectile.json", Vector2());
	shot.delay_to_queue_free = 3;
	shot.set_to_be_destroyed();
	EXPECT_FALSE(shot.get_hitbox()->active);
	EXPECT_FALSE(shot.get_sprite()->is_visible());
	engine::NodeRef<EnemyProjectile> ref = &shot;
	ticks(2);
	EXPECT_TRUE(ref.is_valid());
	ticks(1);
	EXPECT_FALSE(ref.is_valid());

	EnemyProjectile& pooled = fire<EnemyProjectile>("scenes/projectiles/enemy_projectile.json", Vector2());
	pooled.to_be_recycled = true;
	int handed_back = 0;
	pooled.available.connect([&handed_back](engine::Node*) { ++handed_back; });
	pooled.set_to_be_destroyed();
	pooled.set_to_be_destroyed();
	EXPECT_EQ(handed_back, 1);
	EXPECT_TRUE(pooled.get_hitbox()->active); // the owner takes it as it is
}

TEST_F(ProjectileTest, ARotatingProjectileScalesWithTheWaveAndDriftsOutward) {
	run().current_wave = 5;
	run().current_run_accessibility_settings.speed = 0.5;
	auto& pivot = world->add_child(std::make_unique<engine::Node2D>());
	auto made = std::make_unique<game::EnemyProjectileRotating>();
	made->add_child(std::make_unique<Hitbox>()).set_name("Hitbox");
	made->min_target_distance = 100;
	made->max_target_distance = 100;
	game::EnemyProjectileRotating& orb = pivot.add_child(std::move(made));
	EXPECT_EQ(orb.get_damage(), 5);
	ticks(60);
	EXPECT_NEAR(orb.get_position().x, 50.0, 1e-6);
	ticks(200); // stops with the first step that reaches its distance
	EXPECT_GE(orb.get_position().x, 100.0);
	EXPECT_LT(orb.get_position().x, 100.0 + 50.0 / 60.0 + 1e-9);
	orb.get_hitbox()->emit_hit_something(nullptr, 5);
	EXPECT_FALSE(orb.to_be_destroyed); // stays unless it is set to end on a hit
}

TEST_F(ProjectileTest, OffScreenAndBackBeforeTheTimerKeepsFlying) {
	auto& camera = world->add_child(std::make_unique<engine::Camera2D>());
	camera.make_current();
	struct Case {
		const char* name;
		bool comes_back;
	};
	for (const Case c : {Case{"comes back", true}, Case{"stays away", false}}) {
		SCOPED_TRACE(c.name);
		EnemyProjectile& shot = fire<EnemyProjectile>("scenes/projectiles/enemy_projectile.json", Vector2());
		engine::NodeRef<EnemyProjectile> ref = &shot;
		ticks(1);
		shot.set_position(Vector2(5000, 0));
		ticks(30);
		EXPECT_GT(shot.get_offscreen_ticks_left(), 0);
		if (c.comes_back) {
			shot.set_position(Vector2(100, 0));
		}
		ticks(40);
		EXPECT_EQ(ref.is_valid(), c.comes_back); // off screen for the timer's second: removed
		if (EnemyProjectile* kept = ref.get()) {
			EXPECT_FALSE(kept->to_be_queue_freed);
			kept->queue_free();
		}
		ticks(1);
	}
}

} // namespace
} // namespace unit_test
