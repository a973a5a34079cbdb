// One fixed-rate tick of the physics in a 2000 x 2000 walled world: B moving
// rigid bodies (circles of radius 8 roaming between random points, pushing
// each other) and 3B projectile-like overlap areas (radius 4, 600 px/s) that
// look for them. B = 250, 1000 and 4000 shows how the cost grows with the
// number of objects; the radius keeps even 4000 bodies at a fifth of the
// floor, so the growth shown is that of the physics, not of a jammed crowd.
#include "engine/core/area_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/node_2d.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/rigid_body_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/static_body_2d.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using engine::Area2D;
using engine::CollisionShape2D;
using engine::Node2D;
using engine::RandomNumberGenerator;
using engine::Shape2D;
using engine::Vector2;

constexpr double TICK = 1.0 / 60.0;
constexpr double HALF = 1000.0;
constexpr std::uint32_t WALLS = 1u << 0;
constexpr std::uint32_t BODIES = 1u << 1;

class Roamer final : public engine::RigidBody2D {
	ENGINE_NODE(Roamer, engine::RigidBody2D)
public:
	explicit Roamer(RandomNumberGenerator& rng) : _rng(rng) { _goal = _pick(); }

protected:
	void _physics_process(double) {
		if (get_position().distance_squared_to(_goal) < 30.0 * 30.0) {
			_goal = _pick();
		}
		linear_velocity = get_position().direction_to(_goal) * 100.0;
	}

private:
	Vector2 _pick() { return {_rng.randf_range(-HALF + 50, HALF - 50), _rng.randf_range(-HALF + 50, HALF - 50)}; }
	RandomNumberGenerator& _rng;
	Vector2 _goal;
};

class Shot final : public Node2D {
	ENGINE_NODE(Shot, Node2D)
public:
	explicit Shot(RandomNumberGenerator& rng) : _rng(rng) {}

	void launch() {
		set_position({_rng.randf_range(-HALF, HALF), _rng.randf_range(-HALF, HALF)});
		_velocity = Vector2::from_angle(_rng.randf() * engine::TAU) * 600.0;
	}

protected:
	void _physics_process(double delta) {
		translate(_velocity * delta);
		const Vector2 p = get_position();
		if (std::abs(p.x) > HALF || std::abs(p.y) > HALF) {
			launch();
		}
	}

private:
	RandomNumberGenerator& _rng;
	Vector2 _velocity;
};

void BM_PhysicsTick(benchmark::State& state) {
	const int bodies = static_cast<int>(state.range(0));
	engine::SceneTree tree;
	engine::PhysicsServer2D::of(tree);
	RandomNumberGenerator rng(12345);
	Node2D& world = tree.root().add_child(std::make_unique<Node2D>());
	const Vector2 walls[4][2] = {{{0, -HALF - 50}, {2 * HALF + 200, 100}}, {{0, HALF + 50}, {2 * HALF + 200, 100}},
			{{-HALF - 50, 0}, {100, 2 * HALF + 200}}, {{HALF + 50, 0}, {100, 2 * HALF + 200}}};
	for (const auto& [center, size] : walls) {
		auto& wall = world.add_child(std::make_unique<engine::StaticBody2D>());
		wall.set_collision_layer(WALLS);
		wall.set_position(center);
		wall.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle(size)));
	}
	for (int i = 0; i < bodies; ++i) {
		auto& body = world.add_child(std::make_unique<Roamer>(rng));
		body.set_collision_layer(BODIES);
		body.set_collision_mask(WALLS | BODIES);
		body.set_position({rng.randf_range(-HALF + 20, HALF - 20), rng.randf_range(-HALF + 20, HALF - 20)});
		body.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(8)));
	}
	long long entered = 0;
	for (int i = 0; i < 3 * bodies; ++i) {
		Shot& shot = world.add_child(std::make_unique<Shot>(rng));
		auto& area = shot.add_child(std::make_unique<Area2D>());
		area.set_collision_layer(0);
		area.set_collision_mask(BODIES);
		area.set_monitorable(false);
		area.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(4)));
		area.body_entered.connect(&shot, [&entered](engine::PhysicsBody2D*) { ++entered; });
		shot.launch();
	}
	for (int i = 0; i < 30; ++i) {
		tree.step(TICK); // let the random start settle
	}
	entered = 0;
	for (auto _ : state) {
		tree.step(TICK);
	}
	state.counters["objects"] = 4.0 * bodies;
	state.counters["entries_per_tick"] = static_cast<double>(entered) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_PhysicsTick)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
