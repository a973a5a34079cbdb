/*
 * Steps one crowded floor twice, with the thread count set to one and then to eight, and requires
 * identical results tick by tick, down to the order of the signals. run_crowd builds the scene
 * from a fixed seed, steps it and copies what each tick left into a Tick record. Walkers set a
 * velocity and leave the moving to the physics step, while shots, carriers and jiggling areas set
 * their own positions. The comparison only means something if both runs build the scene in the
 * same order with the same random draws.
 */
#include "engine/core/area_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/node_2d.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/rigid_body_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/static_body_2d.h"
#include "engine/core/worker_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Area2D;
using engine::CollisionShape2D;
using engine::RigidBody2D;
using engine::SceneTree;
using engine::Shape2D;
using engine::Vector2;

constexpr double TICK = 1.0 / 60.0;
// Half the side of the square floor, which spans -420 to 420 on both axes. The inner faces of the
// walls lie exactly there: a wall centred at 470 and 100 thick begins at 420.
constexpr double HALF = 420.0;
constexpr std::uint32_t WALLS = 1u << 0;
constexpr std::uint32_t BODIES = 1u << 1;
constexpr std::uint32_t HURTBOXES = 1u << 2;
constexpr std::uint32_t SHOTS = 1u << 3;

class Walker : public RigidBody2D {
	ENGINE_NODE(Walker, RigidBody2D)
public:
	Vector2 goal;

protected:
	// The velocity is aimed afresh on every tick, since contacts push a body off its line. At 90
	// units a second an unhindered walker covers 1.5 units per tick.
	void _physics_process(double) { linear_velocity = get_position().direction_to(goal) * 90.0; }
};

// Straight across the floor, coming back in on the other side.
Vector2 fly(Vector2 from, Vector2 velocity, double delta) {
	// A step that would leave the floor is dropped and the old position is mirrored through the
	// centre instead. From (418, 100) at (400, 0) for 1/60 s, x would reach about 424.7, so the
	// result is (-418, -100). A start on the floor therefore gives a result on the floor.
	const Vector2 next = from + velocity * delta;
	return std::abs(next.x) > HALF || std::abs(next.y) > HALF ? -from : next;
}

// An area flying across the floor.
class Shot : public Area2D {
	ENGINE_NODE(Shot, Area2D)
public:
	Vector2 velocity;

protected:
	void _physics_process(double delta) { set_position(fly(get_position(), velocity, delta)); }
};

// Moves back and forth by a pixel, on its own and with what carries it.
class Jiggle : public Area2D {
	ENGINE_NODE(Jiggle, Area2D)
protected:
	void _physics_process(double) {
		// Alternates between the starting offset and one pixel to its right, so it never drifts:
		// 8, 9, 8, 9 for the ones placed below a Carrier.
		set_position(get_position() + Vector2(_right ? 1.0 : -1.0, 0.0));
		_right = !_right;
	}

private:
	bool _right = true;
};

// A node flying like a shot with two areas below it, one of them moving on its own too.
class Carrier : public engine::Node2D {
	ENGINE_NODE(Carrier, engine::Node2D)
public:
	Vector2 velocity;

protected:
	void _physics_process(double delta) { set_position(fly(get_position(), velocity, delta)); }
};

// What one tick left behind: every body's position, each area's overlaps
// and the signals in the order sent.
struct Tick {
	// Two entries per walker, x then y, in the order the walkers were made.
	std::vector<double> positions;
	std::vector<std::string> overlaps;
	std::vector<std::string> signals;
};

// A walled floor with bodies jamming at its middle (some with a sensing area,
// all with a hurtbox) and shots flying through them, stepped on `threads` threads
// with every loop of the step handed to them however small.
std::vector<Tick> run_crowd(int threads, int ticks) {
	engine::WorkerPool::set_shared_thread_count(threads);
	SceneTree tree;
	engine::PhysicsServer2D::of(tree).set_parallel_from({.moves = 1, .areas = 1, .bodies = 1, .grid_shapes = 1});
	// The fixed seed gives both runs the same scene. Adding or reordering a draw below changes
	// everything placed after it.
	engine::RandomNumberGenerator rng(99);
	std::vector<Tick> out;
	// Points into the current Tick during a step and is null otherwise, so signals sent while the
	// scene is being built are not recorded. The log lambda holds the pointer by reference and so
	// follows each change.
	std::vector<std::string>* signals = nullptr;
	auto log = [&signals](const std::string& what) {
		if (signals) {
			signals->push_back(what);
		}
	};
	// The name is copied into the callbacks here, so an area must be named before it is watched.
	// Entries read like "P3+H7" for an entry and "P3-H7" for an exit.
	auto watch = [&log](Area2D& area) {
		const std::string name = area.get_name();
		area.area_entered.connect(&area, [&log, name](Area2D* other) { log(name + "+" + other->get_name()); });
		area.area_exited.connect(&area, [&log, name](Area2D* other) { log(name + "-" + other->get_name()); });
		area.body_entered.connect(&area, [&log, name](engine::PhysicsBody2D* other) { log(name + "+" + other->get_name()); });
		area.body_exited.connect(&area, [&log, name](engine::PhysicsBody2D* other) { log(name + "-" + other->get_name()); });
	};
	// Each wall is 2 * 420 + 200 = 1040 long and so reaches from -520 to 520, the outer faces of
	// its neighbours. The walls overlap at the corners and leave no gap.
	for (const auto& [center, size] : {std::pair{Vector2(0, -HALF - 50), Vector2(2 * HALF + 200, 100)},
				 std::pair{Vector2(0, HALF + 50), Vector2(2 * HALF + 200, 100)},
				 std::pair{Vector2(-HALF - 50, 0), Vector2(100, 2 * HALF + 200)},
				 std::pair{Vector2(HALF + 50, 0), Vector2(100, 2 * HALF + 200)}}) {
		auto& wall = tree.root().add_child(std::make_unique<engine::StaticBody2D>());
		wall.set_collision_layer(WALLS);
		wall.set_position(center);
		wall.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle(size)));
	}
	std::vector<Walker*> walkers;
	std::vector<Area2D*> monitors;
	for (int i = 0; i < 300; ++i) {
		auto& body = tree.root().add_child(std::make_unique<Walker>());
		body.set_name("W" + std::to_string(i));
		body.set_collision_layer(BODIES);
		body.set_collision_mask(WALLS | BODIES);
		body.set_position({rng.randf_range(-HALF + 20, HALF - 20), rng.randf_range(-HALF + 20, HALF - 20)});
		// The goals lie in a square 120 wide, an area of 14400, while 300 circles of radius 12
		// cover about 135700. The walkers cannot all arrive, which keeps them pressing on each
		// other.
		body.goal = {rng.randf_range(-60, 60), rng.randf_range(-60, 60)};
		body.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(12)));
		auto& hurtbox = body.add_child(std::make_unique<Area2D>());
		hurtbox.set_name("H" + std::to_string(i));
		hurtbox.set_collision_layer(HURTBOXES);
		// With an empty mask and monitoring off, a hurtbox looks for nothing itself and is there
		// to be found by shots and carried areas.
		hurtbox.set_collision_mask(0);
		hurtbox.set_monitoring(false);
		hurtbox.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(15)));
		if (i % 10 == 0) {
			auto& sense = body.add_child(std::make_unique<Area2D>());
			sense.set_name("S" + std::to_string(i));
			sense.set_collision_layer(0);
			sense.set_collision_mask(BODIES);
			sense.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(40)));
			watch(sense);
			monitors.push_back(&sense);
		}
		walkers.push_back(&body);
	}
	for (int i = 0; i < 600; ++i) {
		auto& shot = tree.root().add_child(std::make_unique<Shot>());
		shot.set_name("P" + std::to_string(i));
		shot.set_collision_layer(SHOTS);
		shot.set_collision_mask(HURTBOXES | SHOTS);
		shot.set_position({rng.randf_range(-HALF, HALF), rng.randf_range(-HALF, HALF)});
		shot.velocity = Vector2::from_angle(rng.randf() * engine::TAU) * 400.0;
		shot.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(4)));
		watch(shot);
		monitors.push_back(&shot);
	}
	for (int i = 0; i < 60; ++i) {
		auto& carrier = tree.root().add_child(std::make_unique<Carrier>());
		carrier.set_position({rng.randf_range(-HALF, HALF), rng.randf_range(-HALF, HALF)});
		carrier.velocity = Vector2::from_angle(rng.randf() * engine::TAU) * 300.0;
		if (i % 3 == 0) {
			carrier.set_rotation(0.5); // its areas are placed through a turned node
		}
		// Takes ownership of the area and sets it up before it joins the carrier; watching and
		// listing come last, through the reference add_child returns.
		auto add = [&](std::unique_ptr<Area2D> area, const std::string& name, Vector2 offset) {
			area->set_name(name);
			area->set_position(offset);
			area->set_collision_layer(SHOTS);
			area->set_collision_mask(HURTBOXES | SHOTS);
			area->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(6)));
			Area2D& placed = carrier.add_child(std::move(area));
			watch(placed);
			monitors.push_back(&placed);
		};
		// The two areas start 16 apart and the second moves to 17 at most, while their radii add
		// up to 12, so areas of one carrier do not overlap each other.
		add(std::make_unique<Area2D>(), "C" + std::to_string(i), {-8, 0});
		add(std::make_unique<Jiggle>(), "J" + std::to_string(i), {8, 0});
	}
	for (int t = 0; t < ticks; ++t) {
		Tick& tick = out.emplace_back();
		// Set again on each tick, because growing the vector can move the earlier Tick records.
		signals = &tick.signals;
		tree.step(TICK);
		signals = nullptr;
		for (const Walker* body : walkers) {
			tick.positions.push_back(body->get_position().x);
			tick.positions.push_back(body->get_position().y);
		}
		for (const Area2D* area : monitors) {
			// Overlaps are written in the order the area returns them, areas before bodies, and
			// are not sorted. A difference in order alone fails the test.
			std::string listed = area->get_name() + ":";
			for (const Area2D* other : area->get_overlapping_areas()) {
				listed += " " + other->get_name();
			}
			for (const engine::PhysicsBody2D* other : area->get_overlapping_bodies()) {
				listed += " " + other->get_name();
			}
			tick.overlaps.push_back(listed);
		}
	}
	return out;
}

TEST(PhysicsThreads, ACrowdStepsTheSameOnOneThreadAndOnEight) {
	constexpr int TICKS = 40;
	const std::vector<Tick> one = run_crowd(1, TICKS);
	const std::vector<Tick> eight = run_crowd(8, TICKS);
	std::size_t signalled = 0;
	for (int t = 0; t < TICKS; ++t) {
		SCOPED_TRACE(t);
		const auto at = static_cast<std::size_t>(t);
		// Exact: not a rounding apart.
		ASSERT_EQ(one[at].positions, eight[at].positions);
		ASSERT_EQ(one[at].overlaps, eight[at].overlaps);
		ASSERT_EQ(one[at].signals, eight[at].signals);
		// Counting one run is enough, as the signals of both were just found equal.
		signalled += one[at].signals.size();
	}
	// The crowd did meet: the comparison covered real traffic.
	EXPECT_GT(signalled, 1000u);
}

} // namespace
