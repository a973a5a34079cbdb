/*
 * Checks how hits become camera shake: the strength and time a hit starts with, when a new hit may
 * replace a running shake, and how the camera offset moves and settles. The fixture hangs a
 * Screenshaker under a camera; a hit starts a shake, and update_shake spends its time and sets the
 * camera's offset.
 */
#include "game/global/screenshaker.h"

#include "game/entities/units/unit/take_damage_args.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/camera_2d.h"
#include "engine/core/random_number_generator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
using engine::Vector2;
using game::HitType;
using game::Screenshaker;

class ScreenshakerTest : public ::testing::Test {
protected:
	ScreenshakerTest() : shaker(camera.add_child(std::make_unique<Screenshaker>())) {}
	void player_hit(int value) {
		shaker._on_player_took_damage(nullptr, value, {}, 0.0, false, false, false, false, args, HitType::NORMAL);
	}
	void unit_hit(int value) {
		shaker._on_unit_took_damage(nullptr, value, {}, 0.0, false, false, false, false, args, HitType::NORMAL);
	}
	// The camera owns the shaker and the reference below is bound through it, so camera has to
	// stay declared first.
	engine::Camera2D camera;
	Screenshaker& shaker;
	game::TakeDamageArgs args{0};
};

TEST_F(ScreenshakerTest, HitsShakeByTheirKindAndValue) {
	struct Case {
		const char* name;
		bool player;
		int value;
		double intensity;
	};
	// An enemy hit shakes by a third of its value: 9 gives 3.0, and 30 would give 10 without the
	// limit. A player hit of 1 already gives 5.0.
	const Case cases[] = {
			{"enemy hit of 9", false, 9, 3.0},
			{"enemy hit of 30 is held at 3", false, 30, 3.0},
			{"enemy hit of 3", false, 3, 1.0},
			{"player hit of 0", true, 0, 0.0},
			{"player hit of 1", true, 1, 5.0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// A new shaker for each case, or the enemy hit of 3 would be ignored as weaker than the 30
		// before it.
		Screenshaker fresh;
		c.player ? fresh._on_player_took_damage(nullptr, c.value, {}, 0.0, false, false, false, false, args,
						   HitType::NORMAL)
				 : fresh._on_unit_took_damage(nullptr, c.value, {}, 0.0, false, false, false, false, args,
						   HitType::NORMAL);
		EXPECT_DOUBLE_EQ(fresh.get_intensity(), c.intensity);
		EXPECT_DOUBLE_EQ(fresh.get_time_left(), c.intensity > 0.0 ? 0.1 : 0.0);
	}
}

TEST_F(ScreenshakerTest, OnlyAStrongerAndLongerShakeReplacesTheCurrentOne) {
	unit_hit(6); // 2
	unit_hit(6); // equal: ignored, the time left is not renewed
	shaker.update_shake(0.05);
	// This hit would last longer than the 0.05 left, but its strength of 2 is only equal, so it
	// still changes nothing.
	unit_hit(6);
	EXPECT_NEAR(shaker.get_time_left(), 0.05, 1e-12);
	player_hit(4); // stronger and longer than what is left
	EXPECT_DOUBLE_EQ(shaker.get_intensity(), 5.0);
	EXPECT_DOUBLE_EQ(shaker.get_time_left(), 0.1);
	shaker.shake(9.0, 0.05); // stronger but shorter: ignored
	EXPECT_DOUBLE_EQ(shaker.get_intensity(), 5.0);
}

TEST_F(ScreenshakerTest, OffsetPushesRightAndDownWhileTimeIsLeftThenResets) {
	player_hit(10);
	shaker.update_shake(1.0 / 60.0);
	EXPECT_GE(camera.offset.x, 0.0);
	EXPECT_GE(camera.offset.y, 0.0);
	EXPECT_LE(camera.offset.x, 5.0);
	EXPECT_LE(camera.offset.y, 5.0);
	EXPECT_NE(camera.offset, Vector2());
	// With the step above this makes 11/60, about 0.183, which is past the 0.1 a hit lasts.
	for (int i = 0; i < 10; ++i) {
		shaker.update_shake(1.0 / 60.0);
	}
	EXPECT_EQ(camera.offset, Vector2());
	EXPECT_EQ(shaker.get_intensity(), 0.0);
}

TEST_F(ScreenshakerTest, SettingOffNeverMovesTheView) {
	game::Services::get().settings().screenshake = false;
	player_hit(10);
	unit_hit(9);
	shaker.update_shake(1.0 / 60.0);
	EXPECT_EQ(camera.offset, Vector2());
}

TEST_F(ScreenshakerTest, ShakingNeverMovesTheChanceGenerator) {
	engine::global_rng().seed(11);
	// A twin with the same seed shows whether the shake drew a number from the global generator.
	engine::RandomNumberGenerator expected(11);
	player_hit(10);
	shaker.update_shake(1.0 / 60.0);
	EXPECT_EQ(engine::global_rng().randi(), expected.randi());
}

} // namespace
