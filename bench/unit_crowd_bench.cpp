// The crowd of crowd_bench with the game's own units on top: N enemies (the
// unit core with all its children, a behaviour following the nearest of 4
// circling players) and 3N hit packages flying from the players into their
// hurtboxes, each hit going through the whole damage pipeline (damage
// value, knockback, signals) before the package is launched again.
// Reports milliseconds per fixed-rate tick and the hits.
#include "game/entities/units/movement_behaviors/movement_behavior.h"
#include "game/entities/units/unit/burning_particles.h"
#include "game/entities/units/unit/stats.h"
#include "game/entities/units/unit/unit.h"
#include "game/overlap/collision_layers.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/animation_player.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/node_2d.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/rigid_body_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/static_body_2d.h"
#include "engine/core/timer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

namespace {

using engine::CollisionShape2D;
using engine::Node2D;
using engine::RandomNumberGenerator;
using engine::Shape2D;
using engine::Vector2;
namespace layers = game::collision_layers;

// Steps a world in which a crowd chases four circling players through a steady stream of
// projectiles, and times those steps. The player array, the random generator and the hit counter
// belong to Arena; behaviours and projectiles hold references to them. A hit comes back from the
// hitbox as a signal, is counted, switches the hitbox off and leads to a deferred relaunch, so the
// number of projectiles stays constant. Players have to be in place before the first projectile,
// because launching reads a player's position at once.
constexpr double TICK = 1.0 / 60.0;
constexpr int TIMED_TICKS = 300;
constexpr double HALF_WORLD = 1000.0;
// Enemies start 50 units inside the walls' inner faces, which leaves room for their body radius of
// 16.
constexpr double EDGE = 950.0;

// Uses three draws: the sign of the side, the place along it, and which axis the side lies on.
// With side -950 and along 300 the result is (-950, 300) or (300, -950).
Vector2 edge_point(RandomNumberGenerator& rng) {
	const double side = rng.randi() % 2 == 0 ? -EDGE : EDGE;
	const double along = rng.randf_range(-EDGE, EDGE);
	return rng.randi() % 2 == 0 ? Vector2(side, along) : Vector2(along, side);
}

class Player final : public Node2D {
	ENGINE_NODE(Player, Node2D)
public:
	int index = 0;

protected:
	// The position is computed from the frame number instead of being accumulated, so it cannot
	// drift. At 0.01 radians a tick and radius 500 a player moves about 5 units a tick and needs
	// about 628 ticks for a full circle; the index sets players a quarter turn apart.
	void _physics_process(double) {
		const double tick = static_cast<double>(get_tree()->get_physics_frame());
		set_position(Vector2::from_angle(tick * 0.01 + index * engine::PI / 2) * 500.0);
	}
};

// Heads for the nearest player.
class FollowNearest final : public game::MovementBehavior {
	ENGINE_NODE(FollowNearest, game::MovementBehavior)
public:
	explicit FollowNearest(const std::array<Player*, 4>& players) : _players(players) {}
	// Compares squared distances, which gives the same order without a square root. On a tie the
	// player earlier in the array wins. Within 20 units of the goal the enemy stops: at a distance
	// of 15, 225 is not above 400 and the result is zero. Otherwise the vector is the whole offset
	// to the player, not a unit direction.
	Vector2 get_movement() override {
		const Node2D* owner = get_parent_node();
		if (owner == nullptr) {
			return Vector2();
		}
		const Vector2 here = owner->get_position();
		double best = 1e300;
		for (const Player* player : _players) {
			const double d = here.distance_squared_to(player->get_position());
			if (d < best) {
				best = d;
				_goal = player->get_position();
			}
		}
		return best > 20.0 * 20.0 ? _goal - here : Vector2();
	}
	// Hands out the goal stored by the latest get_movement call without searching again; before
	// the first call it is still the default vector.
	std::optional<Vector2> get_target_position() const override { return _goal; }

private:
	const std::array<Player*, 4>& _players;
	Vector2 _goal;
};

// Returns a unit that still has to be added to the world, placed and initialised by the caller.
// The players array is passed on by reference to the behaviour, so it must stay where it is while
// the enemy moves.
std::unique_ptr<game::Unit> make_enemy(const std::array<Player*, 4>& players, std::shared_ptr<const game::Stats> stats) {
	auto unit = std::make_unique<game::Unit>();
	unit->stats = std::move(stats);
	unit->set_collision_layer(layers::ENEMIES);
	// Obstacles are in the mask so that the walls hold the crowd in.
	unit->set_collision_mask(layers::OBSTACLES | layers::ENEMIES);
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
	hurtbox.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(20))).set_name("Collision");
	unit->add_child(std::make_unique<FollowNearest>(players)).set_name("MovementBehavior");
	unit->add_child(std::make_unique<engine::Timer>()).set_name("BurningTimer");
	auto& particles = unit->add_child(std::make_unique<game::BurningParticles>());
	particles.set_name("BurningParticles");
	auto& spread = particles.add_child(std::make_unique<engine::Area2D>());
	spread.set_name("SpreadArea");
	// The area is on no layer itself but looks for enemies within 64 units, so in a dense crowd
	// each unit overlaps many neighbours here.
	spread.set_collision_layer(0);
	spread.set_collision_mask(layers::ENEMIES);
	spread.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(64))).set_name("Collision");
	return unit;
}

// A player's projectile: a hit package flying straight, launched again after
// a hit or 800 px. The hurtboxes it enters hand it to their unit's pipeline.
class Projectile final : public Node2D {
	ENGINE_NODE(Projectile, Node2D)
public:
	// The hitbox is built and connected once and then reused for all flights. Until launch is
	// called the velocity is zero and the projectile stands still.
	Projectile(const std::array<Player*, 4>& players, RandomNumberGenerator& rng, long long& hits)
		: _players(players), _rng(rng), _hits(hits) {
		auto hitbox = std::make_unique<game::Hitbox>();
		hitbox->set_collision_layer(layers::PLAYER_PROJECTILES);
		hitbox->set_collision_mask(0);
		hitbox->set_monitoring(false);
		hitbox->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(4))).set_name("Collision");
		hitbox->damage = 3;
		hitbox->crit_chance = 0.1;
		hitbox->crit_damage = 2.0;
		hitbox->knockback_amount = 2.0;
		// The node tree owns the hitbox; this pointer is good for as long as the projectile keeps
		// that child.
		_hitbox = &add_child(std::move(hitbox));
		_hitbox->hit_something.connect(this, &Projectile::_on_hit_something);
	}

	// Resets the whole flight: start at a random player, new direction, hitbox switched on again,
	// distance back to zero. All four player pointers must be set by now.
	void launch() {
		set_position(_players[static_cast<std::size_t>(_rng.randi_range(0, 3))]->get_position());
		_velocity = Vector2::from_angle(_rng.randf() * engine::TAU) * 600.0;
		_hitbox->knockback_direction = _velocity.normalized();
		_hitbox->active = true;
		_flown = 0.0;
	}

protected:
	void _physics_process(double delta) {
		translate(_velocity * delta);
		// The 600 repeats the speed given in launch, and the two must change together. At 10 units
		// a tick a flight without a hit lasts about 80 ticks.
		_flown += 600.0 * delta;
		if (_flown > 800.0) {
			launch();
		}
	}

private:
	void _on_hit_something(engine::Node*, int) {
		++_hits;
		_hitbox->active = false; // one unit per flight
		// Deferred so that the projectile does not jump to a player, with a new knockback
		// direction, while the emitter of the signal is still dealing with this hit.
		call_deferred([this] { launch(); });
	}

	const std::array<Player*, 4>& _players;
	RandomNumberGenerator& _rng;
	long long& _hits;
	game::Hitbox* _hitbox = nullptr;
	Vector2 _velocity;
	double _flown = 0.0;
};

struct Arena {
	game::Services services;
	engine::SceneTree tree;
	// One seeded generator serves both the starting places and the launches, so an extra draw
	// anywhere shifts the later ones.
	RandomNumberGenerator rng{12345};
	std::array<Player*, 4> players{};
	long long hits = 0;

	explicit Arena(int enemy_count) {
		game::RunData::get().set_player_count(4, true);
		game::RunData::get().current_wave = 20;
		engine::PhysicsServer2D::of(tree);
		Node2D& world = tree.root().add_child(std::make_unique<Node2D>());
		// A wall's centre is half a thickness beyond the world's edge, at 1050, which puts its
		// inner face exactly at 1000. The length of 2200 makes the walls overlap in the corners
		// and leaves no gap.
		const double thick = 100.0;
		const double length = 2.0 * (HALF_WORLD + thick);
		const Vector2 walls[4][2] = {{{0, -HALF_WORLD - thick / 2}, {length, thick}},
				{{0, HALF_WORLD + thick / 2}, {length, thick}}, {{-HALF_WORLD - thick / 2, 0}, {thick, length}},
				{{HALF_WORLD + thick / 2, 0}, {thick, length}}};
		for (const auto& [center, size] : walls) {
			auto& wall = world.add_child(std::make_unique<engine::StaticBody2D>());
			wall.set_collision_layer(layers::OBSTACLES);
			wall.set_collision_mask(0);
			wall.set_position(center);
			wall.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle(size)));
		}
		for (int i = 0; i < 4; ++i) {
			Player& player = world.add_child(std::make_unique<Player>());
			player.index = i;
			// The same formula as the player's own at frame 0, so projectiles launched before the
			// first step already start from the circle.
			player.set_position(Vector2::from_angle(i * engine::PI / 2) * 500.0);
			players[static_cast<std::size_t>(i)] = &player;
		}
		auto stats = std::make_shared<game::Stats>();
		stats->health = 1000000000; // nobody dies: the crowd stays the same size
		stats->health_increase_each_wave = 0.0;
		stats->speed = 100;
		stats->armor = 2;
		for (int i = 0; i < enemy_count; ++i) {
			game::Unit& enemy = world.add_child(make_enemy(players, stats));
			enemy.set_position(edge_point(rng));
			enemy.init(Vector2(-HALF_WORLD, -HALF_WORLD), Vector2(HALF_WORLD, HALF_WORLD));
			enemy.init_current_stats();
		}
		for (int i = 0; i < 3 * enemy_count; ++i) {
			// 250 enemies get 750 projectiles and 1000 get 3000. Each is launched after it has
			// joined the world.
			world.add_child(std::make_unique<Projectile>(players, rng, hits)).launch();
		}
	}
};

// Only the calls to step are timed, not the building of the crowd. The time is divided by
// iterations times 300, so 1.5 s for one iteration reads as 5 ms per tick; the hits are the total.
void BM_UnitCrowd(benchmark::State& state) {
	const int enemy_count = static_cast<int>(state.range(0));
	Arena arena(enemy_count);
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
	state.counters["hits"] = static_cast<double>(arena.hits);
}

BENCHMARK(BM_UnitCrowd)->Arg(250)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
