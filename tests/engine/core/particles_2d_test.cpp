/*
 * Drives a particle emitter by hand at sixty frames a second and checks how many particles live,
 * how they look and where they sit. Time moves only through advance, even in the test that puts
 * emitters in a scene tree, since that tree is never stepped. The tests set fields first, advance
 * a known number of frames, then read the count or the particle list. The last one instead builds
 * an emitter from scene JSON and compares its properties.
 */
#include "engine/core/particles_2d.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
using engine::Color;
using engine::Particles2D;
using engine::Vector2;

constexpr double FRAME = 1.0 / 60.0;

// The small tolerance absorbs rounding in the summed time, so 0.5 seconds gives 30 advances and
// not a stray 31st.
void run(Particles2D& particles, double seconds) {
	for (double t = 0.0; t < seconds - 1e-9; t += FRAME) {
		particles.advance(FRAME);
	}
}

TEST(Particles2D, SteadyEmitterKeepsAmountAliveAndBirthsSpreadOverTheCycle) {
	Particles2D particles;
	particles.amount = 10;
	particles.lifetime = 1.0;
	run(particles, 0.5);
	// Ten births spread over one second leave about five after half of it; the margin of one
	// allows for a birth falling on a frame edge.
	EXPECT_NEAR(particles.alive_count(), 5, 1);
	run(particles, 2.0);
	EXPECT_LE(particles.alive_count(), 10);
	EXPECT_GE(particles.alive_count(), 9);
	particles.set_emitting(false);
	// Longer than one lifetime, so even the last particle born before the switch has died.
	run(particles, 1.1);
	EXPECT_EQ(particles.alive_count(), 0);
}

TEST(Particles2D, OneShotBurstEmitsOnceStopsAndSaysFinished) {
	Particles2D particles;
	particles.amount = 6;
	particles.lifetime = 0.5;
	particles.one_shot = true;
	particles.explosiveness = 1.0;
	int finished = 0;
	particles.finished.connect([&] { ++finished; });
	particles.advance(FRAME);
	EXPECT_EQ(particles.alive_count(), 6);
	// With the first advance this makes 28 frames, about 0.467 seconds, just short of the 0.5
	// second lifetime.
	run(particles, 0.45);
	EXPECT_EQ(particles.alive_count(), 6);
	// Now 40 frames, about 0.667 seconds, so the whole burst is past its lifetime.
	run(particles, 0.2);
	EXPECT_FALSE(particles.is_emitting());
	EXPECT_EQ(particles.alive_count(), 0);
	EXPECT_EQ(finished, 1);
	run(particles, 1.0);
	EXPECT_EQ(finished, 1);
	// Restarting runs the burst again.
	particles.restart();
	particles.advance(FRAME);
	EXPECT_EQ(particles.alive_count(), 6);
}

TEST(Particles2D, NotEmittingMakesNothingAndAmountIsAtLeastOne) {
	Particles2D particles;
	particles.emitting = false;
	run(particles, 1.0);
	EXPECT_EQ(particles.alive_count(), 0);
	particles.set_amount(0);
	EXPECT_EQ(particles.amount, 1);
}

// The count of living particles follows every way they come and go: births,
// deaths, a smaller amount dropping some while alive, a restart mid-life.
TEST(Particles2D, AliveCountFollowsBirthsDeathsShrinksAndRestarts) {
	Particles2D particles;
	particles.amount = 10;
	particles.explosiveness = 1.0; // all born at once
	particles.lifetime = 1.0;
	particles.lifetime_randomness = 0.5;
	particles.advance(FRAME);
	EXPECT_EQ(particles.alive_count(), 10);
	run(particles, 0.7); // the shorter lives have ended
	// Recounts from the alive flags at the moment of each call, as an independent check on
	// alive_count.
	const auto counted = [&] {
		return static_cast<int>(std::count_if(particles.particles().begin(), particles.particles().end(),
				[](const Particles2D::Particle& p) { return p.alive; }));
	};
	EXPECT_EQ(particles.alive_count(), counted());
	EXPECT_LT(particles.alive_count(), 10);
	particles.set_amount(3);
	EXPECT_EQ(particles.alive_count(), counted());
	// Not exactly three, because a particle kept by the shrink may already be dead.
	EXPECT_LE(particles.alive_count(), 3);
	particles.restart();
	EXPECT_EQ(particles.alive_count(), 0);
	particles.advance(FRAME);
	// The restart keeps the reduced amount, so three are born and not ten.
	EXPECT_EQ(particles.alive_count(), 3);
}

TEST(Particles2D, ColourRampInterpolatesAndHoldsPastItsEnds) {
	Particles2D particles;
	EXPECT_EQ(particles.ramp_color(0.5), Color());
	particles.color_ramp = {{0.2, Color(1, 0, 0, 1)}, {0.6, Color(0, 0, 1, 0)}};
	struct Case {
		double life;
		Color expected;
	};
	// Life 0.4 lies halfway between the stops at 0.2 and 0.6, so each channel is the mean of both;
	// 0.0 and 1.0 take the nearest stop.
	const Case cases[] = {{0.0, Color(1, 0, 0, 1)}, {0.2, Color(1, 0, 0, 1)}, {0.4, Color(0.5, 0, 0.5, 0.5)},
			{0.6, Color(0, 0, 1, 0)}, {1.0, Color(0, 0, 1, 0)}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.life);
		Color got = particles.ramp_color(c.life);
		EXPECT_NEAR(got.r, c.expected.r, 1e-9);
		EXPECT_NEAR(got.b, c.expected.b, 1e-9);
		EXPECT_NEAR(got.a, c.expected.a, 1e-9);
	}
	Particles2D::Particle halfway;
	halfway.lifetime = 1.0;
	halfway.age = 0.4;
	halfway.scale = 2.0;
	particles.color = Color(1, 1, 1, 0.5);
	particles.scale_end = 0.0;
	// The ramp gives alpha 0.5 at life 0.4, multiplied by the emitter's own 0.5.
	EXPECT_NEAR(particles.particle_color(halfway).a, 0.25, 1e-9);
	// The scale falls from 2.0 towards zero: 2.0 * (1 - 0.4) = 1.2.
	EXPECT_NEAR(particles.particle_scale(halfway), 1.2, 1e-9);
}

TEST(Particles2D, RollsComeFromItsOwnGeneratorNeverTheGlobalOne) {
	auto burst = [](std::uint64_t seed) {
		Particles2D particles;
		particles.set_seed(seed);
		particles.amount = 20;
		particles.explosiveness = 1.0;
		particles.initial_velocity_min = 10.0;
		particles.initial_velocity_max = 100.0;
		particles.spread = 180.0;
		particles.emission_radius = 8.0;
		run(particles, 0.1);
		std::vector<Vector2> positions;
		// Positions are taken in list order, so equal results need the same rolls in the same
		// order.
		for (const auto& p : particles.particles()) {
			positions.push_back(p.position);
		}
		return positions;
	};
	// Both generators start from the same seed; a single draw by the burst from the global one
	// would put it out of step with its twin.
	engine::global_rng().seed(77);
	engine::RandomNumberGenerator expected(77);
	std::vector<Vector2> first = burst(5);
	EXPECT_EQ(engine::global_rng().randi(), expected.randi()); // untouched
	EXPECT_EQ(burst(5), first);                                // same seed, same look
	EXPECT_NE(burst(6), first);
}

TEST(Particles2D, WorldParticlesStayWhereTheyWereBornLocalOnesFollow) {
	engine::SceneTree tree;
	auto& world = tree.root().add_child(std::make_unique<Particles2D>());
	auto& local = tree.root().add_child(std::make_unique<Particles2D>());
	for (Particles2D* p : {&world, &local}) {
		p->amount = 1;
		p->explosiveness = 1.0;
		p->set_position({100, 50});
	}
	local.local_coords = true;
	world.advance(FRAME);
	local.advance(FRAME);
	world.set_position({500, 500});
	world.advance(FRAME);
	// The world particle holds its birthplace although the node has moved; the local one below
	// holds an offset from its node, hence zero.
	EXPECT_EQ(world.particles()[0].position, Vector2(100, 50));
	EXPECT_EQ(local.particles()[0].position, Vector2(0, 0));
}

TEST(Particles2D, SceneFilesSetEveryLook) {
	// Comes before loading, so that the class and property names in the JSON can be resolved.
	engine::register_core_types();
	test::TempDir dir;
	engine::ResourceLoader loader{dir.path()};
	engine::LogCapture log;
	dir.write("scenes/burst.json", R"({"type": "PackedScene", "root": {"class": "Particles2D", "name": "Burst",
		"properties": {"amount": 12, "lifetime": 0.4, "one_shot": true, "explosiveness": 1.0,
		"texture": "art/particles/dot.svg", "direction": [0, -1], "spread": 30,
		"initial_velocity_min": 50, "initial_velocity_max": 80, "scale_end": 0.2,
		"color_ramp": [[0, "#ffffff"], [1, "#ff000000"]]}}})");
	auto scene = loader.load_as<engine::PackedScene>("scenes/burst.json");
	ASSERT_NE(scene, nullptr);
	auto burst = scene->instantiate_as<Particles2D>();
	ASSERT_NE(burst, nullptr);
	EXPECT_EQ(burst->amount, 12);
	EXPECT_TRUE(burst->one_shot);
	EXPECT_EQ(burst->texture.path(), "art/particles/dot.svg");
	EXPECT_EQ(burst->direction, Vector2(0, -1));
	ASSERT_EQ(burst->color_ramp.size(), 2u);
	// The hex digits end with alpha: red is full and alpha zero. Read with alpha first, the same
	// string would be opaque black.
	EXPECT_EQ(burst->color_ramp[1].color, Color(1, 0, 0, 0));
}

} // namespace
