/*
 * Checks two particle nodes in a bare scene tree: one that frees itself when a timer runs out, and
 * one that takes its colour from the current background. Both act on their settings when added to
 * the tree, so the tests set lifetime, background and flags beforehand.
 */
#include "game/particles/my_particles.h"

#include "game/particles/running_smoke.h"
#include "game/singletons/run_data.h"
#include "game/zones/backgrounds/background_data.h"

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MyParticles, WithoutATimerInItsSceneItEndsALittleAfterItsLifeAndSaysSo) {
	engine::SceneTree tree;
	auto made = std::make_unique<game::MyParticles>();
	made->lifetime = 0.3;
	auto& particles = tree.root().add_child(std::move(made));
	ASSERT_NE(particles.get_destroy_timer(), nullptr);
	// The timer runs 0.2 s longer than the lifetime of 0.3.
	EXPECT_NEAR(particles.get_destroy_timer()->get_wait_time(), 0.5, 1e-12);
	int destroyed = 0;
	particles.destroyed.connect([&] { ++destroyed; });
	// 25 ticks are about 0.42 s, short of 0.5; the ten below bring it to about 0.58 s, past the
	// end.
	for (int i = 0; i < 25; ++i) {
		tree.step(1.0 / 60.0);
	}
	EXPECT_EQ(destroyed, 0);
	for (int i = 0; i < 10; ++i) {
		tree.step(1.0 / 60.0);
	}
	EXPECT_EQ(destroyed, 1);
	EXPECT_EQ(tree.root().get_child_count(), 0);
}

TEST(RunningSmoke, TakesTheBackgroundsOutlineColourUnlessToldNot) {
	auto background = std::make_shared<game::BackgroundData>();
	background->outline_color = engine::Color(0.2, 0.4, 0.6, 1.0);
	game::RunData::get().current_background = background;
	engine::SceneTree tree;
	auto& smoke = tree.root().add_child(std::make_unique<game::RunningSmoke>());
	EXPECT_EQ(smoke.color, background->outline_color);
	auto plain = std::make_unique<game::RunningSmoke>();
	// Set before the node enters the tree; this one then keeps the default colour although a
	// background is present.
	plain->take_background_color = false;
	EXPECT_EQ(tree.root().add_child(std::move(plain)).color, engine::Color());
	smoke.stop();
	EXPECT_FALSE(smoke.is_emitting());
	smoke.emit();
	EXPECT_TRUE(smoke.is_emitting());
}

} // namespace
