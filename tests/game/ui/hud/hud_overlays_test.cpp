/*
 * Opens the small HUD overlays from their real scenes, drives two of them with fixed frame steps,
 * and checks opacity, frame count and label text. Each scene joins the tree first, so that
 * process_frame reaches it.
 */
#include "game/ui/hud/fps_label.h"
#include "game/ui/hud/ui_bonus_gold.h"
#include "game/ui/hud/ui_dim_screen.h"
#include "tests/game/ui/hud/hud_fixture.h"

#include "engine/ui/label.h"

namespace {

class HudOverlaysTest : public hud_test::HudFixture {};

TEST_F(HudOverlaysTest, DimmingReachesHalfOpacityInOneSecondLinearly) {
	auto* dim = dynamic_cast<game::UIDimScreen*>(&open("scenes/ui/hud/dim_screen.json"));
	ASSERT_NE(dim, nullptr);
	EXPECT_DOUBLE_EQ(dim->get_opacity(), 0.0);
	dim->dim();
	for (int i = 0; i < 30; ++i) {
		tree.process_frame(1.0 / 60.0);
	}
	EXPECT_NEAR(dim->get_opacity(), 0.25, 1e-6);
	// These 60 frames bring the total to 1.5 s, so the check also proves that the fade stops: at
	// the same rate it would have reached 0.75.
	for (int i = 0; i < 60; ++i) {
		tree.process_frame(1.0 / 60.0);
	}
	EXPECT_NEAR(dim->get_opacity(), 0.5, 1e-9);
}

TEST_F(HudOverlaysTest, FpsLabelCountsFramesOnlyWhileShown) {
	auto* fps = dynamic_cast<game::FPSLabel*>(&open("scenes/ui/hud/fps_label.json"));
	ASSERT_NE(fps, nullptr);
	EXPECT_FALSE(fps->is_visible()); // shown by the debug flag only
	tree.process_frame(1.0 / 60.0);
	EXPECT_EQ(fps->get_fps(), 0);
	fps->show();
	for (int i = 0; i < 120; ++i) {
		tree.process_frame(1.0 / 30.0);
	}
	EXPECT_EQ(fps->get_text(), "FPS: 30");
}

TEST_F(HudOverlaysTest, BonusGoldShowsTheRunsBonusOnEnteringAndThenWhatItIsGiven) {
	// Set before the scene opens, because the label has to pick it up on entering, without an
	// update_value call.
	game::RunData::get().bonus_gold = 42;
	engine::Node& hud = open("scenes/ui/hud/hud.json");
	auto* bonus = dynamic_cast<game::UIBonusGold*>(hud.find_child("UIBonusGold"));
	ASSERT_NE(bonus, nullptr);
	EXPECT_EQ(bonus->gold_label()->get_text(), "42");
	bonus->update_value(7);
	EXPECT_EQ(bonus->gold_label()->get_text(), "7");
	EXPECT_NE(bonus->find_child("AnchorPoint"), nullptr);
}

} // namespace
