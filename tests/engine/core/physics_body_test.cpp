/*
 * Steps small 2D physics scenes a fixed number of ticks and checks where the bodies end up:
 * against walls, in crowds, with different masses and masks, frozen, or freed mid-tick. The node
 * classes set a velocity or run code in _physics_process, which runs inside SceneTree::step, and
 * the physics of that step then moves and separates the rigid bodies. The fixture's helpers build
 * walls and circle bodies in one tree, while tests that loop over cases build a local tree per
 * case so that no body carries over. Random scenes use fixed seeds.
 */
#include "engine/core/character_body_2d.h"

#include "engine/core/area_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/log.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/rigid_body_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/static_body_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using engine::CharacterBody2D;
using engine::CollisionShape2D;
using engine::RigidBody2D;
using engine::SceneTree;
using engine::Shape2D;
using engine::StaticBody2D;
using engine::Vector2;

// Speeds are in px per second, so at this tick length 300 moves a body 5 px per step.
constexpr double TICK = 1.0 / 60.0;

// A character body that slides with a fixed velocity every tick.
class Walker : public CharacterBody2D {
	ENGINE_NODE(Walker, CharacterBody2D)
public:
	Vector2 wish;

protected:
	void _physics_process(double) {
		// Set again each tick because move_and_slide takes the blocked part out of velocity.
		// Without this the walker would stop pressing on a wall after the first hit. A test that
		// reads velocity after a step sees what the slide left, not wish.
		velocity = wish;
		move_and_slide();
	}
};

// A rigid body that heads for a point every tick.
class Seeker : public RigidBody2D {
	ENGINE_NODE(Seeker, RigidBody2D)
public:
	Vector2 goal;
	double speed = 100.0;

protected:
	// Only the velocity is set here; the physics step does the moving. The direction is taken
	// afresh from the current position, so a body that was pushed aside heads for the goal again.
	// A speed of 0 leaves it moving only when others push it.
	void _physics_process(double) { linear_velocity = get_position().direction_to(goal) * speed; }
};

// Runs a function once in the fixed-rate callbacks of the next tick.
class Hook : public engine::Node {
	ENGINE_NODE(Hook, engine::Node)
public:
	std::function<void()> run;

protected:
	void _physics_process(double) {
		if (run) {
			run();
			// Cleared after the call so later ticks do nothing. The function must therefore leave
			// this node alive.
			run = nullptr;
		}
	}
};

// GoogleTest makes a new fixture object for each test, so each one starts with an empty tree.
class PhysicsBody : public ::testing::Test {
protected:
	// The size is the full width and height: a wall 20 wide centred at x = 110 has its near face
	// at x = 100.
	StaticBody2D& add_wall(Vector2 center, Vector2 size) {
		auto& wall = tree.root().add_child(std::make_unique<StaticBody2D>());
		wall.set_position(center);
		wall.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle(size)));
		return wall;
	}

	// Walls around the square from -half to half on both axes.
	void add_box(double half) {
		// Each wall is 100 thick with its inner face exactly at half. The extra 200 of length
		// closes the corners: for half = 200 a wall runs from -300 to 300, across the full
		// thickness of its neighbours, which lie from 200 to 300.
		add_wall({0, -half - 50}, {2 * half + 200, 100});
		add_wall({0, half + 50}, {2 * half + 200, 100});
		add_wall({-half - 50, 0}, {100, 2 * half + 200});
		add_wall({half + 50, 0}, {100, 2 * half + 200});
	}

	// T needs a default constructor. The tree owns the new body, so the returned reference holds
	// only while the body stays in the tree.
	template <class T>
	T& add_body(Vector2 position, double radius) {
		auto& body = tree.root().add_child(std::make_unique<T>());
		body.set_position(position);
		body.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(radius)));
		return body;
	}

	void step(int ticks = 1) {
		for (int i = 0; i < ticks; ++i) {
			tree.step(TICK);
		}
	}

	SceneTree tree;
};

TEST_F(PhysicsBody, CharacterSlidesAlongAWallInsteadOfPassingThrough) {
	add_wall({110, 0}, {20, 1000}); // face at x = 100
	auto& walker = add_body<Walker>({50, 0}, 10);
	// 5 px per tick on each axis: the 40 px to the wall are used up after about 8 of the 60 ticks,
	// and the rest is sliding.
	walker.wish = {300, 300};
	step(60);
	const Vector2 at = walker.get_position();
	// The face at 100 less the radius of 10.
	EXPECT_LE(at.x, 90.0);
	EXPECT_GT(at.x, 89.0); // pressed against the face, short by the safe margin
	EXPECT_NEAR(at.y, 300.0, 1.0); // the motion along the wall is kept
	EXPECT_TRUE(walker.is_on_wall());
	const engine::KinematicCollision2D* hit = walker.get_last_slide_collision();
	ASSERT_NE(hit, nullptr);
	// The normal points from the wall towards the walker.
	EXPECT_TRUE(hit->normal.is_equal_approx({-1, 0}));
	EXPECT_NEAR(walker.velocity.x, 0.0, 1e-9);
	EXPECT_NEAR(walker.velocity.y, 300.0, 1e-9);
}

TEST_F(PhysicsBody, FastBodiesDoNotTunnelThroughThinWalls) {
	add_wall({100, 0}, {2, 1000});
	auto& walker = add_body<Walker>({0, 0}, 5);
	// One tick's motion is far longer than the 2 px wall, so checking only the end position would
	// miss it. The walker is stopped by move_and_slide, the runner by the step that moves rigid
	// bodies.
	walker.wish = {30000, 0}; // 500 px per tick
	auto& runner = add_body<Seeker>({0, 100}, 5);
	runner.goal = {1000, 100};
	runner.speed = 6000; // 100 px per tick
	step(5);
	// The near face is at 100 - 1 = 99, so a centre with radius 5 may come no further than 94.
	EXPECT_LT(walker.get_position().x, 99.0 - 5.0 + 0.01);
	EXPECT_LT(runner.get_position().x, 99.0 - 5.0 + 0.01);
}

TEST_F(PhysicsBody, MoveAndCollideReportsTheColliderAndTheFreePart) {
	auto& wall = add_wall({110, 0}, {20, 100});
	auto& body = add_body<CharacterBody2D>({0, 0}, 10);
	step();
	// The second argument asks for a test only: the hit is reported but the body stays put, as
	// checked below.
	auto hit = body.move_and_collide({200, 0}, true);
	ASSERT_TRUE(hit.has_value());
	EXPECT_EQ(hit->collider.get(), &wall);
	// The circle touches the face at 100 when its centre is at 90, and the travel ends a safe
	// margin before that.
	EXPECT_NEAR(hit->travel.x, 90.0 - engine::PhysicsBody2D::DEFAULT_SAFE_MARGIN, 1e-3);
	// Travel and remainder add up to the motion asked for.
	EXPECT_NEAR(hit->remainder.x, 200.0 - hit->travel.x, 1e-9);
	EXPECT_EQ(body.get_position(), Vector2(0, 0)); // test only
	EXPECT_FALSE(body.move_and_collide({0, 50}).has_value());
	EXPECT_EQ(body.get_position(), Vector2(0, 50));
	// A wall the mask does not name does not block.
	body.set_collision_mask(0b10);
	// The body now stands at y = 50 and spans 40 to 60, while the wall reaches down to 50. The
	// motion would still hit it, so the miss is due to the mask alone.
	EXPECT_FALSE(body.move_and_collide({200, 0}, true).has_value());
}

TEST_F(PhysicsBody, CrowdingRigidBodiesEndApartAndInsideTheWalls) {
	add_box(200);
	engine::RandomNumberGenerator rng(3);
	std::vector<Seeker*> crowd;
	for (int i = 0; i < 60; ++i) {
		// A centre at 190 with radius 16 reaches 206, so bodies may start inside a wall as well as
		// inside each other.
		auto& body = add_body<Seeker>({rng.randf_range(-190, 190), rng.randf_range(-190, 190)}, 16);
		body.goal = {150, 150}; // a corner: the crowd is squeezed between bodies and walls
		crowd.push_back(&body);
	}
	auto worst_overlap = [&crowd] {
		double worst = 0.0;
		for (std::size_t i = 0; i < crowd.size(); ++i) {
			for (std::size_t j = i + 1; j < crowd.size(); ++j) {
				// Two radii of 16 make 32. Pairs further apart give a negative value, which the
				// maximum drops.
				worst = std::max(worst, 32.0 - crowd[i]->get_position().distance_to(crowd[j]->get_position()));
			}
		}
		return worst;
	};
	step(20); // the random start is untangled first
	double worst = 0.0;
	for (int tick = 0; tick < 220; ++tick) {
		step();
		// Measured after every tick, so an overlap that appears briefly and is gone by the end
		// still fails.
		worst = std::max(worst, worst_overlap());
	}
	for (const Seeker* body : crowd) {
		const Vector2 p = body->get_position();
		EXPECT_LE(std::abs(p.x), 200.0 - 16.0 + 1e-6);
		EXPECT_LE(std::abs(p.y), 200.0 - 16.0 + 1e-6);
	}
	EXPECT_LT(worst, 0.01);
}

// The deepest overlap between two circles of `radius` among `bodies`, leaving out `skipped`.
double worst_overlap(const std::vector<Seeker*>& bodies, double radius, const std::vector<bool>& skipped = {}) {
	double worst = 0.0;
	for (std::size_t i = 0; i < bodies.size(); ++i) {
		for (std::size_t j = i + 1; j < bodies.size(); ++j) {
			// The empty check must come first, as the default vector has no entries to index.
			if (!skipped.empty() && (skipped[i] || skipped[j])) {
				continue;
			}
			worst = std::max(worst, 2.0 * radius - bodies[i]->get_position().distance_to(bodies[j]->get_position()));
		}
	}
	return worst;
}

TEST_F(PhysicsBody, ABodyPutDownOnAnOccupiedPointMovesToAFreeOne) {
	enum class Arrival { ENTERS_THE_TREE, MOVED_BY_ITS_CODE };
	for (Arrival arrival : {Arrival::ENTERS_THE_TREE, Arrival::MOVED_BY_ITS_CODE}) {
		SCOPED_TRACE(arrival == Arrival::ENTERS_THE_TREE ? "enters the tree" : "moved by its code");
		SceneTree local;
		std::vector<Seeker*> bodies;
		auto add = [&](Vector2 at) {
			auto& body = local.root().add_child(std::make_unique<Seeker>());
			body.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(16)));
			body.set_position(at);
			// No speed of their own, so any change of place comes from the separation.
			body.speed = 0.0;
			bodies.push_back(&body);
			return &body;
		};
		// A block of 7 x 7 bodies, touching; the newcomer lands on the middle one.
		for (int row = 0; row < 7; ++row) {
			// Centres 32 px apart with radius 16 touch without overlapping. The outer rows and
			// columns lie 96 px from the middle at (96, 96), so the first free spot straight out
			// is 128 px away, within the 150 allowed below.
			for (int column = 0; column < 7; ++column) {
				add(Vector2(column * 32.0, row * 32.0));
			}
		}
		Seeker* newcomer = nullptr;
		if (arrival == Arrival::ENTERS_THE_TREE) {
			// The block goes through a tick alone, so the newcomer enters a scene that is already
			// running.
			local.step(TICK);
			newcomer = add({96, 96});
		} else {
			// Starts well clear of the block, whose right edge is at 208, and takes part in one
			// tick before it is moved.
			newcomer = add({600, 0});
			local.step(TICK);
			newcomer->set_position({96, 96});
		}
		local.step(TICK);
		EXPECT_LE(worst_overlap(bodies, 16), 0.01);
		// Moved out to the nearest free ring, not shoved through the block.
		EXPECT_LE(newcomer->get_position().distance_to({96, 96}), 150.0);
		// Row 3, column 3 has index 3 * 7 + 3 = 24. The newcomer was added last, so it does not
		// shift this index.
		EXPECT_NEAR(bodies[24]->get_position().distance_to({96, 96}), 0.0, 0.01); // the middle one stays
	}
}

TEST_F(PhysicsBody, CrowdsStayApartAtAnySizeWithReEntriesOnOccupiedPoints) {
	// Bodies dropped at random into a box (many on top of each other), all
	// heading for its middle; later some are put back on top of others every
	// tick. Once settled (10 ticks after a re-entry) no two overlap by more than 2 px.
	for (int count : {40, 160, 480}) {
		SCOPED_TRACE(count);
		SceneTree local;
		// The area grows with the count, so each size is equally dense. For 160 bodies the side is
		// about 496 px and half about 248; each body gets 1536 px² for a circle of about 804.
		const double half = std::sqrt(count * 32.0 * 32.0 * 1.5) * 0.5; // about half the floor covered
		auto wall = [&local](Vector2 center, Vector2 size) {
			auto& body = local.root().add_child(std::make_unique<StaticBody2D>());
			body.set_position(center);
			body.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle(size)));
		};
		wall({0, -half - 50}, {2 * half + 200, 100});
		wall({0, half + 50}, {2 * half + 200, 100});
		wall({-half - 50, 0}, {100, 2 * half + 200});
		wall({half + 50, 0}, {100, 2 * half + 200});
		engine::RandomNumberGenerator rng(7);
		std::vector<Seeker*> crowd;
		// The tick at which each body was last put down, in the same order as crowd.
		std::vector<int> entered_at;
		for (int i = 0; i < count; ++i) {
			auto& body = local.root().add_child(std::make_unique<Seeker>());
			body.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(16)));
			// The x range is a strip only 64 px wide along the left wall, far too small for the
			// crowd, so the bodies start piled up and must spread out.
			body.set_position({rng.randf_range(-half, -half + 64), rng.randf_range(-half + 16, half - 16)});
			body.goal = {0, 0};
			crowd.push_back(&body);
			entered_at.push_back(0);
		}
		int tick = 0;
		for (; tick < 90; ++tick) {
			local.step(TICK);
		}
		for (; tick < 150; ++tick) {
			// 1, 3 and 7 re-entries per tick for the three counts.
			for (int k = 0; k < 1 + count / 80; ++k) {
				const auto moved = static_cast<std::size_t>(rng.randi_range(0, count - 1));
				const auto onto = static_cast<std::size_t>(rng.randi_range(0, count - 1));
				// The shift of up to 4 px leaves the two circles almost fully overlapped. Both
				// picks may be the same body, which then just moves by the shift.
				crowd[moved]->set_position(crowd[onto]->get_position() + Vector2(rng.randf_range(-4, 4), 0));
				entered_at[moved] = tick;
			}
			local.step(TICK);
		}
		for (int settle = 0; settle < 10; ++settle, ++tick) {
			local.step(TICK);
		}
		std::vector<bool> fresh(crowd.size());
		for (std::size_t i = 0; i < crowd.size(); ++i) {
			fresh[i] = entered_at[i] + 10 > tick;
		}
		EXPECT_LE(worst_overlap(crowd, 16, fresh), 2.0);
		for (const Seeker* body : crowd) {
			EXPECT_LE(std::abs(body->get_position().x), half - 16.0 + 1e-6);
			EXPECT_LE(std::abs(body->get_position().y), half - 16.0 + 1e-6);
		}
	}
}

TEST_F(PhysicsBody, CrowdsOfCirclesBoxesAndTwoCircleBodiesEndApart) {
	// Circle bodies are pushed apart through their own packed copies, others
	// through their shapes: every mix of the two must end apart.
	add_box(200);
	engine::RandomNumberGenerator rng(11);
	std::vector<Seeker*> crowd;
	for (int i = 0; i < 60; ++i) {
		auto& body = tree.root().add_child(std::make_unique<Seeker>());
		body.set_position({rng.randf_range(-190, 190), rng.randf_range(-190, 190)});
		body.goal = {150, 150};
		// Twenty bodies of each kind, placed in turn.
		switch (i % 3) {
		case 0:
			body.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(14)));
			break;
		case 1:
			body.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle({26, 26})));
			break;
		default: {
			auto& left = body.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(9)));
			// The two circles overlap each other and together make a body 32 px wide and 18 high,
			// whose shapes both sit off its centre.
			left.set_position({-7, 0});
			auto& right = body.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(9)));
			right.set_position({7, 0});
			break;
		}
		}
		crowd.push_back(&body);
	}
	auto world_shapes = [](const Seeker& body) {
		std::vector<engine::WorldShape2D> shapes;
		for (const CollisionShape2D* shape : body.get_shapes()) {
			// The global transform carries the shape's own offset within the body, without which
			// both circles of a two-circle body would be measured at its centre.
			shapes.push_back(engine::WorldShape2D::make(shape->get_shape(), shape->get_global_transform()));
		}
		return shapes;
	};
	auto worst = [&] {
		double deepest = 0.0;
		for (std::size_t i = 0; i < crowd.size(); ++i) {
			for (std::size_t j = i + 1; j < crowd.size(); ++j) {
				for (const engine::WorldShape2D& a : world_shapes(*crowd[i])) {
					for (const engine::WorldShape2D& b : world_shapes(*crowd[j])) {
						engine::Contact2D contact;
						// The depth is read only when a contact is reported.
						if (engine::shapes_contact(a, b, contact)) {
							deepest = std::max(deepest, contact.depth);
						}
					}
				}
			}
		}
		return deepest;
	};
	step(30); // the random start is untangled first
	double deepest = 0.0;
	for (int tick = 0; tick < 120; ++tick) {
		step();
		deepest = std::max(deepest, worst());
	}
	EXPECT_LT(deepest, 0.05);
	for (const Seeker* body : crowd) {
		// This bounds the centres only, since the three kinds reach different distances from
		// theirs.
		EXPECT_LE(std::abs(body->get_position().x), 200.0);
		EXPECT_LE(std::abs(body->get_position().y), 200.0);
	}
}

TEST_F(PhysicsBody, TheLighterBodyGivesWayMore) {
	auto& heavy = add_body<RigidBody2D>({0, 0}, 10);
	heavy.set_mass(3.0);
	auto& light = add_body<RigidBody2D>({16, 0}, 10); // 4 px too close
	step();
	// The 4 px overlap is shared out against the masses, 3 and the default 1: the heavy body moves
	// 4 * 1 / 4 = 1 px left, the light one 4 * 3 / 4 = 3 px right, and they end 20 px apart, just
	// touching.
	EXPECT_NEAR(heavy.get_position().x, -1.0, 1e-6);
	EXPECT_NEAR(light.get_position().x, 19.0, 1e-6);
	// Must exist before the call whose message it is to catch. A mass of 0 is refused and the
	// earlier one stays.
	engine::LogCapture capture;
	heavy.set_mass(0.0);
	EXPECT_TRUE(capture.contains("RigidBody2D: mass"));
	EXPECT_EQ(heavy.get_mass(), 3.0);
}

TEST_F(PhysicsBody, AHeavierBodyShovesALighterOneButNotTheOtherWayRound) {
	struct Case {
		const char* what;
		double walker_mass;
		double standing_mass;
		bool shoved;
	};
	const Case cases[] = {
			{"heavy walks into light", 5.0, 1.0, true},
			{"light walks into heavy", 1.0, 5.0, false},
			{"equal masses", 1.0, 1.0, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		SceneTree local;
		auto& walker = local.root().add_child(std::make_unique<Seeker>());
		walker.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10)));
		walker.set_mass(c.walker_mass);
		walker.goal = {1000, 0};
		auto& standing = local.root().add_child(std::make_unique<RigidBody2D>());
		standing.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10)));
		standing.set_mass(c.standing_mass);
		// The gap is 40 less two radii, 20 px, which the walker covers in about 12 ticks. The rest
		// of the 60 it spends pressing on the standing body.
		standing.set_position({40, 0});
		for (int i = 0; i < 60; ++i) {
			local.step(TICK);
		}
		// One px of leeway over the start at 40. Comparing with the flag checks both outcomes, so
		// a body that should hold its place fails when it is shoved.
		EXPECT_EQ(standing.get_position().x > 41.0, c.shoved);
		EXPECT_GE(walker.get_position().distance_to(standing.get_position()), 20.0 - 0.01);
	}
}

TEST_F(PhysicsBody, BodiesPushOnlyWhenALayerAndAMaskMeet) {
	auto& a = add_body<RigidBody2D>({0, 0}, 10);
	auto& b = add_body<RigidBody2D>({10, 0}, 10);
	a.set_collision_layer(0b01);
	a.set_collision_mask(0);
	b.set_collision_layer(0b10);
	b.set_collision_mask(0);
	step();
	EXPECT_EQ(a.get_position(), Vector2(0, 0));
	b.set_collision_mask(0b01); // b now looks for a: they push apart
	step();
	// One body's mask naming the other's layer is enough to separate the pair. Only the distance
	// between them is checked, not how the push is shared.
	EXPECT_NEAR(b.get_position().x - a.get_position().x, 20.0, 1e-6);
}

TEST_F(PhysicsBody, FrozenBodiesAndCharactersStandFirm) {
	auto& frozen = add_body<RigidBody2D>({0, 0}, 10);
	frozen.set_freeze_enabled(true);
	auto& character = add_body<CharacterBody2D>({100, 0}, 10);
	auto& pushed = add_body<RigidBody2D>({12, 0}, 10);
	auto& other = add_body<RigidBody2D>({110, 0}, 10);
	step();
	EXPECT_EQ(frozen.get_position(), Vector2(0, 0));
	EXPECT_EQ(character.get_position(), Vector2(100, 0));
	// The firm body takes no share of the push, so the other moves the whole way: 8 px from 12 to
	// 20 here, and 10 px from 110 to 120 beside the character.
	EXPECT_NEAR(pushed.get_position().x, 20.0, 1e-6);
	EXPECT_NEAR(other.get_position().x, 120.0, 1e-6);
}

TEST_F(PhysicsBody, BodiesFreedMidTickAreNeverTouched) {
	add_box(200);
	auto& doomed = add_body<Seeker>({0, 0}, 10);
	doomed.goal = {100, 0};
	auto& watcher = tree.root().add_child(std::make_unique<engine::Area2D>());
	watcher.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(50)));
	int exits = 0;
	watcher.body_exited.connect([&exits](engine::PhysicsBody2D*) { ++exits; });
	// Lets the area record the body first, so that there is an entry to clear when the body is
	// freed.
	step();
	ASSERT_TRUE(watcher.overlaps_body(&doomed));
	// Freed outright by the hook during the callbacks of a tick, before the physics step.
	auto& hook = tree.root().add_child(std::make_unique<Hook>());
	// remove_child hands back ownership and reset destroys the body at once, while the tick is
	// still running. The reference `doomed` must not be used after this.
	hook.run = [this, &doomed] { tree.root().remove_child(doomed).reset(); };
	step(3);
	EXPECT_TRUE(watcher.get_overlapping_bodies().empty());
	// At under 2 px per tick the body is still deep inside the 50 px circle, so the one exit comes
	// from its removal and not from walking out.
	EXPECT_EQ(exits, 1); // signalled as it left the tree, before it was freed
}

} // namespace
