/*
 * Checks the set of controls that PlayerUIElements::find gathers for one corner of the HUD scene:
 * which parts it finds, where set_hud_position puts them, what update_hud writes from a player and
 * the run data, and how they are shown or hidden. The fixture opens the scene once per test, and
 * corners are looked up in it by an index from 0 to 3. Separate lookups of one corner act on the
 * same nodes, so state carries over between them within a test.
 */
#include "game/ui/hud/player_ui_elements.h"

#include "game/entities/units/player/player.h"
#include "game/singletons/coop_service.h"
#include "game/ui/hud/ui_gold.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "tests/game/ui/hud/hud_fixture.h"

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "engine/ui/texture_rect.h"

namespace {

using engine::BoxContainer;
using engine::Control;
using game::PlayerUIElements;

class PlayerUIElementsTest : public hud_test::HudFixture {
protected:
	// The null second argument leaves player_life_bar unset, which the first test confirms; the
	// other parts come from the HUD scene itself.
	PlayerUIElements corner(int index) { return PlayerUIElements::find(*hud, nullptr, index); }
	void SetUp() override {
		// Must come first: it registers the node types and attaches the loader and the tree that
		// opening the scene depends on.
		HudFixture::SetUp();
		hud = &open("scenes/ui/hud/hud.json");
	}
	// Borrowed: the tree owns the scene, so the pointer is good only until TearDown takes it out
	// of the root.
	engine::Node* hud = nullptr;
};

TEST_F(PlayerUIElementsTest, TheHudSceneNamesEveryPartOfTheFourCorners) {
	for (int i = 0; i < 4; ++i) {
		SCOPED_TRACE(i);
		PlayerUIElements elements = corner(i);
		EXPECT_EQ(elements.player_index, i);
		EXPECT_TRUE(elements.hud_container && elements.life_bar && elements.life_label && elements.xp_bar &&
					elements.level_label && elements.gold);
		EXPECT_FALSE(elements.player_life_bar); // follows the character, in the world
	}
	EXPECT_NE(hud->find_child("UIBonusGold"), nullptr);
	EXPECT_NE(hud->find_child("WaveTimerLabel"), nullptr);
	EXPECT_NE(hud->find_child("UIThingsToProcessPlayerContainer4"), nullptr);
}

TEST_F(PlayerUIElementsTest, EachCornerPlacesItsBlockAndGold) {
	struct Case {
		int index;
		int h_flags, v_flags;
		int gold_place; // among the block's children: life bar, experience bar, gold
		BoxContainer::Alignment gold_alignment;
	};
	// Even indices are the left corners and shrink to the beginning, odd ones the right and shrink
	// to the end. The top pair, 0 and 1, keeps the gold last in the block, while the bottom pair
	// moves it to the front.
	const Case cases[] = {
			{0, Control::SIZE_SHRINK_BEGIN, Control::SIZE_SHRINK_BEGIN, 2, BoxContainer::Alignment::BEGIN},
			{1, Control::SIZE_SHRINK_END, Control::SIZE_SHRINK_BEGIN, 2, BoxContainer::Alignment::END},
			{2, Control::SIZE_SHRINK_BEGIN, Control::SIZE_SHRINK_END, 0, BoxContainer::Alignment::BEGIN},
			{3, Control::SIZE_SHRINK_END, Control::SIZE_SHRINK_END, 0, BoxContainer::Alignment::END},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.index);
		PlayerUIElements elements = corner(c.index);
		// Every corner starts from the other shape, so the move is seen both ways.
		elements.set_hud_position(c.index < 2 ? 3 : 0);
		elements.set_hud_position(c.index);
		EXPECT_EQ(elements.hud_container.get()->get_h_size_flags(), c.h_flags);
		EXPECT_EQ(elements.hud_container.get()->get_v_size_flags(), c.v_flags);
		EXPECT_EQ(elements.gold.get()->get_index(), c.gold_place);
		EXPECT_EQ(elements.gold.get()->alignment, c.gold_alignment);
		const int xp_place = elements.xp_bar.get()->get_index();
		// Moving the gold shifts the bars: with gold last the experience bar is at 1, after the
		// life bar, and with gold first it is pushed to 2.
		EXPECT_EQ(xp_place, c.gold_place == 2 ? 1 : 2);
	}
	// Laid out on a 1920 x 1080 screen, the fourth block ends in the bottom-right corner.
	tree.process_frame(1.0 / 60.0);
	PlayerUIElements fourth = corner(3);
	fourth.set_hud_position(3);
	// Positions and sizes are read only after a processed frame, since the layout has to catch up
	// with the new flags and child order.
	tree.process_frame(1.0 / 60.0);
	const Control& block = *fourth.hud_container.get();
	// The block keeps 24 pixels from both edges, so its right side should be at 1896 and its
	// bottom at 1056, give or take one pixel.
	EXPECT_NEAR(block.get_global_position().x + block.get_size().x, 1920 - 24, 1.0);
	EXPECT_NEAR(block.get_global_position().y + block.get_size().y, 1080 - 24, 1.0);
}

TEST_F(PlayerUIElementsTest, UpdateHudShowsHealthLevelAndGold) {
	// Both passes reuse the same HUD nodes, so the second also shows that the solo look gives way
	// to the co-op one.
	for (bool coop : {false, true}) {
		SCOPED_TRACE(coop);
		start_run(coop ? 2 : 1);
		game::RunData& run = game::RunData::get();
		// Co-op looks at the second player, so that a corner reading player 0's data by mistake
		// would fail.
		const int index = coop ? 1 : 0;
		run.players_data[static_cast<std::size_t>(index)].current_level = 4;
		run.players_data[static_cast<std::size_t>(index)].gold = 123;
		game::Player player;
		player.player_index = index;
		player.current_stats.health = 7;
		player.max_stats.health = 20;
		PlayerUIElements elements = corner(index);
		elements.update_hud(player);
		EXPECT_EQ(elements.life_label.get()->get_text(), "7 / 20");
		EXPECT_EQ(elements.level_label.get()->get_text(), "LV.4");
		// The bar holds a percentage, not raw health: 7 of 20 is 35.
		EXPECT_DOUBLE_EQ(elements.life_bar.get()->get_value(), 35.0);
		EXPECT_EQ(elements.gold.get()->gold_label()->get_text(), "123");
		const double opacity = coop ? PlayerUIElements::COOP_BAR_OPACITY : 1.0;
		EXPECT_DOUBLE_EQ(elements.life_bar.get()->modulate.a, opacity);
		EXPECT_DOUBLE_EQ(elements.xp_bar.get()->modulate.a, opacity);
		const engine::Color player_color = game::CoopService::get().get_player_color(index);
		// The comparison itself must equal coop: the player's colour is expected on the text and
		// icon in a shared run and must be absent in a solo one.
		EXPECT_EQ(elements.gold.get()->gold_label()->get_theme_color("font_color") == player_color, coop);
		EXPECT_EQ(elements.gold.get()->icon()->self_modulate == player_color, coop);

		player.current_stats.health = -3; // overkill shows 0
		elements.update_life_label(player);
		EXPECT_EQ(elements.life_label.get()->get_text(), "0 / 20");
	}
}

TEST_F(PlayerUIElementsTest, TheLifeBarFallsOnlyWhenHealthDropsAfterItsFirstValue) {
	struct Step {
		int health, max_health;
		double shown;
		bool fell;
	};
	game::Player player;
	player.player_index = 0;
	PlayerUIElements elements = corner(0);
	// The steps share one bar, so each is judged against the one before. What counts is the shown
	// share, not the health: 16 of 0 is a fall from 80 to 0 although health did not change, and -2
	// of 20 is none because the bar was already at 0.
	const Step steps[] = {{16, 20, 80, false}, {12, 20, 60, true}, {16, 20, 80, false}, {16, 0, 0, true},
			{-2, 20, 0, false}};
	for (const Step& step : steps) {
		SCOPED_TRACE(testing::Message() << step.health << " / " << step.max_health);
		player.current_stats.health = step.health;
		player.max_stats.health = step.max_health;
		elements.update_hud(player);
		EXPECT_DOUBLE_EQ(elements.life_bar.get()->get_value(), step.shown);
		EXPECT_EQ(elements.life_bar.get()->last_update_fell(), step.fell);
	}
	EXPECT_FALSE(elements.xp_bar.get()->last_update_fell()); // its first value: 0 of the next level's need
}

TEST_F(PlayerUIElementsTest, HudVisibilityShowsOrHidesTheBarsAndGoldTogether) {
	PlayerUIElements elements = corner(2);
	elements.set_hud_visible(false);
	// Negating the "or" demands that all three are hidden, and the "and" below that all three are
	// shown, so a switch that misses one part fails either way.
	EXPECT_FALSE(elements.life_bar.get()->is_visible() || elements.xp_bar.get()->is_visible() ||
				 elements.gold.get()->is_visible());
	elements.set_hud_visible(true);
	EXPECT_TRUE(elements.is_hud_visible());
	EXPECT_TRUE(elements.life_bar.get()->is_visible() && elements.xp_bar.get()->is_visible() &&
				elements.gold.get()->is_visible());
}

} // namespace
