/*
 * Tests the bar in two settings: a bare one outside any tree for the arithmetic, and the HUD
 * scene's life bar for the colours, which need processed frames to let the flash run out. A value
 * update that lowers the shown share starts the flash, and the flash hides any effect colour until
 * it ends.
 */
#include "game/ui/hud/ui_progress_bar.h"

#include "tests/game/ui/hud/hud_fixture.h"

#include "engine/core/timer.h"
#include "engine/core/variant.h"

#include <gtest/gtest.h>

namespace {

using game::UIProgressBar;

TEST(UIProgressBar, ShowsTheShareOfTheMaximumAndWhetherItFell) {
	game::UIProgressBar bar;
	struct Step {
		double current;
		double max;
		double shown;
		bool fell;
	};
	// Order matters, as each row is compared with the one before: 25 to 20 is a fall, a repeated
	// 20 is not, and neither is the final 0 after 0.
	const Step steps[] = {
			{50, 200, 25.0, false}, // the first update never counts as a fall
			{40, 200, 20.0, true},
			{40, 200, 20.0, false},
			{300, 200, 100.0, false}, // capped by the range
			{-5, 200, 0.0, true},
			{10, 0, 0.0, false}, // no maximum: an empty bar
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(testing::Message() << step.current << " / " << step.max);
		bar.update_value(step.current, step.max);
		EXPECT_DOUBLE_EQ(bar.get_value(), step.shown);
		EXPECT_EQ(bar.last_update_fell(), step.fell);
	}
	EXPECT_TRUE(bar.is_updated_once());
}

// Player 1's life bar of the HUD scene, with its flash timer and colours.
class UIProgressBarFlashTest : public hud_test::HudFixture {
protected:
	void SetUp() override {
		HudFixture::SetUp();
		engine::Node& hud = open("scenes/ui/hud/hud.json");
		bar = dynamic_cast<UIProgressBar*>(hud.find_child("UILifeBarP1"));
		ASSERT_NE(bar, nullptr);
		// Checked before front() is called below, which is undefined on an empty list.
		ASSERT_FALSE(bar->effect_colors.empty());
		life = bar->get_progress_color();
		protection = bar->effect_colors.front().second;
		ASSERT_EQ(bar->effect_colors.front().first, "hit_protection");
	}
	// Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none;
	// 0.5 s gives 30 frames.
	void run_for(double seconds) {
		for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
			tree.process_frame(1.0 / 60.0);
		}
	}
	UIProgressBar* bar = nullptr;
	engine::Color life;
	engine::Color protection;
};

TEST_F(UIProgressBarFlashTest, AFallFlashesWhiteThenSettlesARiseNeverFlashes) {
	EXPECT_EQ(bar->get_fill_color(), life);
	bar->update_value(80, 100); // the very first value
	EXPECT_FALSE(bar->is_flashing());
	bar->update_value(60, 100);
	EXPECT_TRUE(bar->is_flashing());
	EXPECT_EQ(bar->get_fill_color(), UIProgressBar::FLASH_COLOR);
	run_for(0.5);
	EXPECT_FALSE(bar->is_flashing());
	EXPECT_EQ(bar->get_fill_color(), life);
	bar->update_value(80, 100);
	EXPECT_FALSE(bar->is_flashing());
	EXPECT_EQ(bar->get_fill_color(), life);
}

TEST_F(UIProgressBarFlashTest, HitProtectionColoursTheBarOnceTheFlashEnds) {
	const engine::VariantMap protected_effects{{"hit_protection", 1}};
	const engine::VariantMap spent{{"hit_protection", 0}};
	bar->update_value(100, 100);
	bar->update_value(50, 100);
	bar->update_color_from_effects(protected_effects);
	EXPECT_EQ(bar->get_fill_color(), UIProgressBar::FLASH_COLOR); // the flash wins while it runs
	run_for(0.5);
	// The effects are not passed again after the flash, so the bar must have remembered them from
	// the call made while it was white.
	EXPECT_EQ(bar->get_fill_color(), protection);
	bar->update_color_from_effects(spent);
	EXPECT_EQ(bar->get_fill_color(), life);
	// An unknown key or a non-number changes nothing.
	bar->update_color_from_effects(engine::VariantMap{{"other", 3}, {"hit_protection", "x"}});
	EXPECT_EQ(bar->get_fill_color(), life);
}

} // namespace
