// A walled arena with 4 players circling, N enemies walking at the nearest
// player (sliding along walls, pushing each other, never overlapping) and 3N
// projectiles flying from the players into the enemies' hurtboxes; a hit
// enemy re-enters at a random point of the floor's edge. Reports
// milliseconds per fixed-rate tick (wall clock, and the CPU time of every
// thread), hits and kills, the worst overlap left between two enemy bodies
// at the end (all of them, and leaving out those re-entered in the last 10
// ticks, which may land on another enemy), and the peak resident size.
// Each N runs three times on a fresh arena, and the mean, median and spread
// of the three are printed: a single short run of a small crowd swings with
// whatever else the machine is doing.
// The floor grows with N so the enemies always cover the share of it they
// cover at N=1000 (2000 x 2000 px, 20 %), and the players' circle grows with
// it; the crowd starts spread over the floor at that share, one enemy on a
// cell of a square lattice. The work per enemy then depends on its
// neighbours alone, which is what the series compares. (A fixed floor cannot
// hold the larger crowds apart: 4000 bodies of radius 16 cover 80 % of
// 2000 x 2000, and even 30 px apart (2 px of overlap allowed) 71 %, close to
// the 82 % at which a random jam of equal discs locks. Nor can the edge hold
// the whole crowd at the start: it grows with the floor's side, not its
// area, so 4000 enemies put there at once would stand eight deep where 1000
// stand four deep, and the series would time that jam.)
#include "engine/core/area_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/node_2d.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/rigid_body_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/static_body_2d.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "clocks.h"

namespace {

using engine::Area2D;
using engine::CollisionShape2D;
using engine::Node2D;
using engine::RandomNumberGenerator;
using engine::Shape2D;
using engine::Vector2;

constexpr double TICK = 1.0 / 60.0;
constexpr int TIMED_TICKS = 300;
constexpr double HALF_WORLD = 1000.0;
constexpr double EDGE_INSET = 50.0;
constexpr std::uint32_t WALL_LAYER = 1u << 0;
constexpr std::uint32_t ENEMY_LAYER = 1u << 1;
constexpr std::uint32_t HURTBOX_LAYER = 1u << 2;
constexpr std::uint32_t PROJECTILE_LAYER = 1u << 3;

struct Stats {
	long long hits = 0;
	long long kills = 0;
};

// Half the side of the floor, and the radius of the players' circle.
struct Floor {
	double half = HALF_WORLD;
	double circle = 500.0;
};

Vector2 edge_point(RandomNumberGenerator& rng, const Floor& floor) {
	const double edge = floor.half - EDGE_INSET;
	const double side = rng.randi() % 2 == 0 ? -edge : edge;
	const double along = rng.randf_range(-edge, edge);
	return rng.randi() % 2 == 0 ? Vector2(side, along) : Vector2(along, side);
}

// One start point per enemy: the floor inside the edge is cut into a square
// lattice of at least `count` cells, `count` of them are picked at random and
// each enemy stands at a random point of its cell, clear of its neighbours.
std::vector<Vector2> start_points(RandomNumberGenerator& rng, const Floor& floor, int count) {
	constexpr double BODY = 32.0;
	const double edge = floor.half - EDGE_INSET;
	const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
	const double cell = 2.0 * edge / side;
	std::vector<int> cells(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
	std::iota(cells.begin(), cells.end(), 0);
	rng.shuffle(cells);
	const double play = std::max(0.0, (cell - BODY) / 2.0 - 1.0);
	std::vector<Vector2> points;
	points.reserve(static_cast<std::size_t>(count));
	for (int i = 0; i < count; ++i) {
		const int c = cells[static_cast<std::size_t>(i)];
		const Vector2 centre(-edge + (c % side + 0.5) * cell, -edge + (c / side + 0.5) * cell);
		points.push_back(centre + Vector2(rng.randf_range(-play, play), rng.randf_range(-play, play)));
	}
	return points;
}

class Player final : public Node2D {
	ENGINE_NODE(Player, Node2D)
public:
	int index = 0;
	double circle = 500.0;

protected:
	void _physics_process(double) {
		const double tick = static_cast<double>(get_tree()->get_physics_frame());
		set_position(Vector2::from_angle(tick * 0.01 + index * engine::PI / 2) * circle);
	}
};

class Enemy final : public engine::RigidBody2D {
	ENGINE_NODE(Enemy, engine::RigidBody2D)
public:
	Enemy(const std::array<Player*, 4>& players, RandomNumberGenerator& rng, Stats& stats, const Floor& floor)
		: _players(players), _rng(rng), _stats(stats), _floor(floor) {
		set_collision_layer(ENEMY_LAYER);
		set_collision_mask(WALL_LAYER | ENEMY_LAYER);
		add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(16)));
		auto hurtbox = std::make_unique<Area2D>();
		hurtbox->set_name("Hurtbox");
		hurtbox->set_collision_layer(HURTBOX_LAYER);
		hurtbox->set_collision_mask(0);
		hurtbox->set_monitoring(false);
		hurtbox->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(20)));
		add_child(std::move(hurtbox));
	}

	void take_hit() {
		++_stats.hits;
		if (++_hits >= 3) {
			_hits = 0;
			++_stats.kills;
			set_position(edge_point(_rng, _floor));
			respawn_tick = get_tree()->get_physics_frame();
		}
	}

	std::uint64_t respawn_tick = 0;

protected:
	void _physics_process(double) {
		const Vector2 here = get_position();
		Vector2 nearest;
		double best = 1e300;
		for (const Player* player : _players) {
			const double d = here.distance_squared_to(player->get_position());
			if (d < best) {
				best = d;
				nearest = player->get_position();
			}
		}
		linear_velocity = best > 20.0 * 20.0 ? here.direction_to(nearest) * 100.0 : Vector2();
	}

private:
	const std::array<Player*, 4>& _players;
	RandomNumberGenerator& _rng;
	Stats& _stats;
	const Floor& _floor;
	int _hits = 0;
};

class Projectile final : public Node2D {
	ENGINE_NODE(Projectile, Node2D)
public:
	Projectile(const std::array<Player*, 4>& players, RandomNumberGenerator& rng) : _players(players), _rng(rng) {
		auto area = std::make_unique<Area2D>();
		area->set_collision_layer(PROJECTILE_LAYER);
		area->set_collision_mask(HURTBOX_LAYER);
		area->set_monitorable(false);
		area->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(4)));
		Area2D& hitbox = add_child(std::move(area));
		hitbox.area_entered.connect(this, &Projectile::_on_Hitbox_area_entered);
	}

	void launch() {
		set_position(_players[static_cast<std::size_t>(_rng.randi_range(0, 3))]->get_position());
		_velocity = Vector2::from_angle(_rng.randf() * engine::TAU) * 600.0;
		_flown = 0.0;
		_spent = false;
	}

protected:
	void _physics_process(double delta) {
		translate(_velocity * delta);
		_flown += 600.0 * delta;
		if (_flown > 800.0) {
			launch();
		}
	}

private:
	void _on_Hitbox_area_entered(Area2D* hurtbox) {
		if (_spent) {
			return;
		}
		if (auto* enemy = dynamic_cast<Enemy*>(hurtbox->get_parent())) {
			_spent = true;
			enemy->take_hit();
			call_deferred([this] { launch(); });
		}
	}

	const std::array<Player*, 4>& _players;
	RandomNumberGenerator& _rng;
	Vector2 _velocity;
	double _flown = 0.0;
	bool _spent = false;
};

struct Arena {
	engine::SceneTree tree;
	RandomNumberGenerator rng{12345};
	std::array<Player*, 4> players{};
	std::vector<Enemy*> enemies;
	Stats stats;
	Floor floor;

	Arena(int enemy_count, const Floor& floor_size) : floor(floor_size) {
		const double half = floor.half;
		engine::PhysicsServer2D::of(tree);
		Node2D& world = tree.root().add_child(std::make_unique<Node2D>());
		world.set_name("Arena");
		const double thick = 100.0;
		const double length = 2.0 * (half + thick);
		const Vector2 walls[4][2] = {{{0, -half - thick / 2}, {length, thick}}, {{0, half + thick / 2}, {length, thick}},
				{{-half - thick / 2, 0}, {thick, length}}, {{half + thick / 2, 0}, {thick, length}}};
		for (const auto& [center, size] : walls) {
			auto& wall = world.add_child(std::make_unique<engine::StaticBody2D>());
			wall.set_collision_layer(WALL_LAYER);
			wall.set_collision_mask(0);
			wall.set_position(center);
			wall.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle(size)));
		}
		for (int i = 0; i < 4; ++i) {
			Player& player = world.add_child(std::make_unique<Player>());
			player.index = i;
			player.circle = floor.circle;
			player.set_position(Vector2::from_angle(i * engine::PI / 2) * floor.circle);
			players[static_cast<std::size_t>(i)] = &player;
		}
		const std::vector<Vector2> starts = start_points(rng, floor, enemy_count);
		for (const Vector2& start : starts) {
			Enemy& enemy = world.add_child(std::make_unique<Enemy>(players, rng, stats, floor));
			enemy.set_position(start);
			enemies.push_back(&enemy);
		}
		for (int i = 0; i < 3 * enemy_count; ++i) {
			world.add_child(std::make_unique<Projectile>(players, rng)).launch();
		}
	}

	// The worst overlap between two enemy bodies, in pixels (0 when none).
	// With `settled`, enemies re-entered in the last 10 ticks are left out: a
	// re-entry may land on another enemy, and the push-apart takes a few ticks.
	double worst_overlap(bool settled) const {
		const std::uint64_t now = tree.get_physics_frame();
		double worst = 0.0;
		for (std::size_t i = 0; i < enemies.size(); ++i) {
			if (settled && enemies[i]->respawn_tick + 10 > now) {
				continue;
			}
			const Vector2 p = enemies[i]->get_position();
			for (std::size_t j = i + 1; j < enemies.size(); ++j) {
				if (settled && enemies[j]->respawn_tick + 10 > now) {
					continue;
				}
				const Vector2 q = enemies[j]->get_position();
				if (std::abs(p.x - q.x) < 32.0 && std::abs(p.y - q.y) < 32.0) {
					worst = std::max(worst, 32.0 - p.distance_to(q));
				}
			}
		}
		return worst;
	}
};

void run_crowd(benchmark::State& state, const Floor& floor) {
	const int enemy_count = static_cast<int>(state.range(0));
	Arena arena(enemy_count, floor);
	double seconds = 0.0;
	double cpu_seconds = 0.0;
	for (auto _ : state) {
		const auto start = std::chrono::steady_clock::now();
		const double cpu_start = bench::cpu_seconds();
		for (int tick = 0; tick < TIMED_TICKS; ++tick) {
			arena.tree.step(TICK);
		}
		cpu_seconds += bench::cpu_seconds() - cpu_start;
		seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
	const double ticks = static_cast<double>(state.iterations()) * TIMED_TICKS;
	state.counters["ms_per_tick"] = seconds * 1000.0 / ticks;
	// The processor time of every thread: on a machine shared with other work, the steadier figure to compare.
	state.counters["cpu_ms_per_tick"] = cpu_seconds * 1000.0 / ticks;
	state.counters["hits"] = static_cast<double>(arena.stats.hits);
	state.counters["kills"] = static_cast<double>(arena.stats.kills);
	state.counters["max_overlap_px"] = arena.worst_overlap(false);
	state.counters["settled_overlap_px"] = arena.worst_overlap(true);
	// The peak resident size of the process so far (the series runs from the smallest crowd up).
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Crowd(benchmark::State& state) {
	const double grow = std::sqrt(static_cast<double>(state.range(0)) / 1000.0);
	run_crowd(state, Floor{HALF_WORLD * grow, 500.0 * grow});
}

BENCHMARK(BM_Crowd)
		->Arg(100)
		->Arg(250)
		->Arg(500)
		->Arg(1000)
		->Arg(2000)
		->Arg(4000)
		->Iterations(1)
		->Repetitions(3)
		->ReportAggregatesOnly(true)
		->Unit(benchmark::kMillisecond);

} // namespace
