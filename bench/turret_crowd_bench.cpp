// A late wave's structures: N turrets of the player ring the centre of the
// arena while 200 enemies walk circles through their ranges. Every turret
// targets, cools down and shoots real projectiles (a hit package flying at
// the stats' speed, gone after half a second or its first hit) into the
// enemies' hurtboxes, each hit going through the damage pipeline.
// Reports milliseconds per fixed-rate tick and the shots fired.
#include "game/effects/items/turret_effect.h"
#include "game/entities/structures/turret.h"
#include "game/entities/units/movement_behaviors/movement_behavior.h"
#include "game/entities/units/unit/stats.h"
#include "game/entities/units/unit/unit.h"
#include "game/overlap/collision_layers.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/projectiles/projectile.h"
#include "game/singletons/combat_node_hooks.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/area_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/node_2d.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

namespace {

using engine::CollisionShape2D;
using engine::Node2D;
using engine::Shape2D;
using engine::Vector2;
namespace layers = game::collision_layers;

// Times how long the scene tree takes to step while turrets shoot at a circling crowd. Arena puts
// turrets and enemies under one world node and installs BulletNodes as the weapon service's hooks,
// so that a projectile the service asks for becomes a Bullet under that same world. The shot
// counter lives in BulletNodes and is read through Arena's pointer once the timed loop is over.
// The services must exist before the world is filled, because the setup reaches them through their
// static get().
constexpr double TICK = 1.0 / 60.0;
constexpr int TIMED_TICKS = 300;
constexpr int ENEMIES = 200;

// Walks a circle around the centre.
class Circle final : public game::MovementBehavior {
	ENGINE_NODE(Circle, game::MovementBehavior)
public:
	// The perpendicular of the position is tangent to the circle through the enemy: at (300, 0) it
	// is 300 long and lies along the y axis. Its length is the enemy's distance from the centre,
	// not 1. Without a parent the result is the zero vector.
	Vector2 get_movement() override {
		const Node2D* owner = get_parent_node();
		return owner ? owner->get_position().orthogonal() : Vector2();
	}
	std::optional<Vector2> get_target_position() const override { return std::nullopt; }
};

// A bullet that ends after half a second or at its first hit.
class Bullet final : public game::Projectile {
	ENGINE_NODE(Bullet, game::Projectile)
protected:
	void _physics_process(double) {
		// The count goes up before the test, so the 31st physics tick ends the flight, about 0.52
		// s at 60 ticks a second. The second condition leaves alone a bullet that a hit has
		// already queued.
		if (++_ticks > 30 && !is_queued_for_deletion()) {
			queue_free();
		}
	}

private:
	int _ticks = 0;
};

class BulletNodes final : public game::CombatNodeHooks {
public:
	// The world is borrowed, not owned: it has to be alive whenever a projectile is spawned.
	explicit BulletNodes(Node2D& world) : _world(world) {}
	long long shots = 0;

	engine::Node* spawn_projectile(Vector2 position, const game::RangedWeaponStats& stats, double direction,
			engine::Node* from, const game::WeaponServiceSpawnProjectileArgs&) override {
		++shots;
		auto bullet = std::make_unique<Bullet>();
		// Turned off so that the tick limit or a hit ends the flight, not the edge of the screen.
		bullet->destroy_on_leaving_screen = false;
		auto hitbox = std::make_unique<game::Hitbox>();
		hitbox->set_name("Hitbox");
		hitbox->set_collision_layer(layers::PLAYER_PROJECTILES);
		// The hitbox looks for nothing itself. The enemies' hurtboxes do the detecting, as their
		// mask holds PLAYER_PROJECTILES.
		hitbox->set_collision_mask(0);
		hitbox->set_monitoring(false);
		hitbox->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(5))).set_name("Collision");
		bullet->add_child(std::move(hitbox));
		Bullet& placed = _world.add_child(std::move(bullet));
		placed.set_position(position);
		// The direction is an angle in radians. At a speed of 2000 the bullet has about 33 units
		// to cover in a tick of 1/60 s.
		placed.velocity = Vector2::from_angle(direction) * stats.projectile_speed;
		placed.set_damage(stats.damage, game::HitboxArgs().set_from_weapon_stats(stats));
		placed.set_from(from);
		// The connection sits on the bullet's own hitbox, so the captured reference lasts as long
		// as the signal can fire. Two enemies may be hit before the queued deletion happens; the
		// check makes the second hit a no-op here.
		placed.get_hitbox()->hit_something.connect([&placed](engine::Node*, int) {
			if (!placed.is_queued_for_deletion()) {
				placed.queue_free();
			}
		});
		return &placed;
	}

private:
	Node2D& _world;
};

// Builds the node tree of one enemy in code. The result is not ready for use: the caller still has
// to add it to the world, place it and call init and init_current_stats. The stats are const and
// shared by the whole crowd.
std::unique_ptr<game::Unit> make_enemy(std::shared_ptr<const game::Stats> stats) {
	auto unit = std::make_unique<game::Unit>();
	unit->stats = std::move(stats);
	unit->set_collision_layer(layers::ENEMIES);
	// Enemies have their own layer in their mask, so the crowd also collides with itself.
	unit->set_collision_mask(layers::ENEMIES);
	auto& animation = unit->add_child(std::make_unique<Node2D>());
	animation.set_name("Animation");
	animation.add_child(std::make_unique<engine::Sprite2D>()).set_name("Sprite");
	unit->add_child(std::make_unique<engine::AnimationPlayer>()).set_name("AnimationPlayer");
	unit->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(16))).set_name("Collision");
	unit->add_child(std::make_unique<engine::Node>()).set_name("EffectBehaviors");
	auto& flash = unit->add_child(std::make_unique<engine::Timer>());
	flash.set_name("FlashTimer");
	flash.wait_time = 0.1;
	auto& hurtbox = unit->add_child(std::make_unique<game::Hurtbox>());
	hurtbox.set_name("Hurtbox");
	hurtbox.set_collision_layer(layers::ENEMIES);
	hurtbox.set_collision_mask(layers::PLAYER_PROJECTILES);
	hurtbox.set_monitorable(false);
	// The hurtbox is 4 units wider in radius than the body, so a bullet can hit before it reaches
	// the collision circle.
	hurtbox.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(20))).set_name("Collision");
	unit->add_child(std::make_unique<Circle>()).set_name("MovementBehavior");
	return unit;
}

std::unique_ptr<game::Turret> make_turret() {
	auto turret = std::make_unique<game::Turret>();
	turret->set_collision_layer(layers::STRUCTURES);
	// With an empty mask and the body frozen, a turret stays where Arena puts it.
	turret->set_collision_mask(0);
	turret->set_freeze_enabled(true);
	auto& animation = turret->add_child(std::make_unique<Node2D>());
	animation.set_name("Animation");
	animation.add_child(std::make_unique<engine::Sprite2D>()).set_name("Sprite");
	animation.add_child(std::make_unique<Node2D>()).set_name("Muzzle");
	turret->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(20))).set_name("Collision");
	turret->add_child(std::make_unique<engine::AnimationPlayer>()).set_name("AnimationPlayer");
	auto& range = turret->add_child(std::make_unique<engine::Area2D>());
	range.set_name("Range");
	// The range area is on no layer and not monitorable: it finds enemies, but other areas do not
	// find it.
	range.set_collision_layer(0);
	range.set_collision_mask(layers::ENEMIES);
	range.set_monitorable(false);
	range.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(1))).set_name("Collision");
	return turret;
}

struct Arena {
	// Declared before the tree, so the services are built first and destroyed last; nodes going
	// down with the tree can still reach them.
	game::Services services;
	engine::SceneTree tree;
	BulletNodes* nodes = nullptr;

	explicit Arena(int turret_count) {
		game::RunData::get().set_player_count(1, true);
		game::RunData::get().current_wave = 20;
		engine::PhysicsServer2D::of(tree);
		Node2D& world = tree.root().add_child(std::make_unique<Node2D>());
		auto hooks = std::make_unique<BulletNodes>(world);
		// Taken before the move, which leaves hooks null. The weapon service owns the object from
		// then on.
		nodes = hooks.get();
		game::WeaponService::get().set_node_hooks(std::move(hooks));

		game::TurretEffect effect;
		effect.value = 1;
		effect.stats = engine::VariantMap{{"type", "ranged"}, {"damage", 5}, {"cooldown", 40}, {"accuracy", 0.9},
				{"max_range", 400}, {"projectile_speed", 2000}};
		for (int i = 0; i < turret_count; ++i) {
			std::unique_ptr<game::Turret> turret = make_turret();
			turret->player_index = 0;
			// Angles are spread evenly and the radius cycles through ten steps from 200 to 380.
			// With 12 turrets, number 3 stands at 90 degrees and radius 260, and number 10 is back
			// at radius 200.
			turret->set_position(Vector2::from_angle(i * engine::TAU / turret_count) * (200.0 + 20.0 * (i % 10)));
			turret->set_data(effect);
			game::Turret& placed = world.add_child(std::move(turret));
			placed.init(Vector2(-1000, -1000), Vector2(1000, 1000));
		}
		auto stats = std::make_shared<game::Stats>();
		stats->health = 1000000000; // nobody dies: the crowd stays the same size
		stats->health_increase_each_wave = 0.0;
		stats->speed = 1;
		// The fixed seed repeats the same random sequence for both turret counts and in each run,
		// which keeps timings comparable.
		engine::RandomNumberGenerator rng(4242);
		for (int i = 0; i < ENEMIES; ++i) {
			game::Unit& enemy = world.add_child(make_enemy(stats));
			// Radii from 100 to 700 put enemies both inside and outside the ring of turrets.
			enemy.set_position(Vector2::from_angle(rng.randf() * engine::TAU) * rng.randf_range(100.0, 700.0));
			enemy.init(Vector2(-1000, -1000), Vector2(1000, 1000));
			enemy.init_current_stats();
		}
	}
};

// Building the arena stays outside the clock. An iteration is 300 ticks, or 5 simulated seconds,
// so 0.6 s of measured time gives 2 ms per tick. The shots are a total for the run, not a rate.
void BM_TurretCrowd(benchmark::State& state) {
	Arena arena(static_cast<int>(state.range(0)));
	double seconds = 0.0;
	for (auto _ : state) {
		const auto start = std::chrono::steady_clock::now();
		for (int tick = 0; tick < TIMED_TICKS; ++tick) {
			arena.tree.step(TICK);
		}
		seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
	const double ticks = static_cast<double>(state.iterations()) * TIMED_TICKS;
	state.counters["ms_per_tick"] = seconds * 1000.0 / ticks;
	state.counters["shots"] = static_cast<double>(arena.nodes->shots);
}

// One iteration per turret count, since a second would go on in the same, already running arena.
BENCHMARK(BM_TurretCrowd)->Arg(12)->Arg(48)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
