// A four-player HUD drawn off-screen at the game's resolution, written as a PNG.
#include "game/entities/units/player/player.h"
#include "game/ui/hud/player_ui_elements.h"
#include "game/ui/hud/ui_consumable_to_process_list.h"
#include "game/ui/hud/ui_gold.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "game/ui/hud/ui_things_to_process_player_container.h"
#include "game/ui/hud/ui_upgrade_to_process_list.h"
#include "game/ui/hud/ui_wave_timer_label.h"
#include "game/items/item_data.h"
#include "tests/game/ui/hud/hud_fixture.h"

#include "engine/core/timer.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/ui_painter.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"

#include <filesystem>

namespace {

using engine::Rgba8;

class HudRenderTest : public hud_test::HudFixture {};

// Fills each corner with different numbers, renders one frame, then checks a few pixels and
// positions, so a broken layout or an unpainted bar fails without anyone looking at the image.
TEST_F(HudRenderTest, FourPlayerCornersTheClockAndTheWaitingRows) {
	// Kept in the fixture's member because a local would be destroyed at the end of the test body,
	// before TearDown empties the tree.
	sdl = std::make_unique<engine::SdlContext>(engine::SdlContext::Options{.headless = true});
	// Replaces the one-player run from SetUp before the HUD opens, since the loop below writes
	// data for players 0 to 3.
	start_run(4);
	game::RunData& run = game::RunData::get();
	engine::Node& hud = open("scenes/ui/hud/hud.json");
	auto wave_clock = std::make_unique<engine::Timer>();
	wave_clock->set_wait_time(60.0);
	// The tree takes ownership here and wave_clock is left empty, so only the returned reference
	// may be used afterwards.
	engine::Timer& clock = tree.root().add_child(std::move(wave_clock));
	clock.start();
	static_cast<game::UIWaveTimerLabel*>(hud.find_child("WaveTimerLabel"))->wave_timer = &clock;
	static_cast<engine::Label*>(hud.find_child("CurrentWaveLabel"))->set_text("WAVE 7");

	// Out of the maximum of 20 these give 100, 35, 0 and 75 percent. The pixel checks at the end
	// rely on the first being full and the third empty.
	const int health[] = {20, 7, 0, 15};
	auto crate = std::make_shared<game::ItemData>();
	crate->icon = engine::TextureRef("art/ui/hud/bonus_gold.svg");
	for (int i = 0; i < 4; ++i) {
		// Level and gold live in the run data, not in the Player, so they are written before
		// update_hud is called.
		auto& data = run.players_data[static_cast<std::size_t>(i)];
		data.current_level = 4 + i;
		data.gold = 35 * (i + 1);
		game::Player player;
		player.player_index = i;
		player.current_stats.health = health[i];
		player.max_stats.health = 20;
		game::PlayerUIElements elements = game::PlayerUIElements::find(hud, nullptr, i);
		elements.set_hud_position(i);
		elements.set_hud_visible(true);
		elements.update_hud(player);
		auto* rows = static_cast<game::UIThingsToProcessPlayerContainer*>(
				hud.find_child("UIThingsToProcessPlayerContainer" + std::to_string(i + 1)));
		// Player i gets i + 1 upgrades with levels counting up from 5, so the rows differ in
		// length: one entry for the first player, and levels 5 to 8 for the fourth.
		for (int level = 0; level <= i; ++level) {
			rows->upgrades()->add_element(engine::TextureRef("art/icons/ui/icon_upgrade_to_process.svg"), 5 + level);
		}
		rows->consumables()->add_element(crate);
	}
	for (int i = 0; i < 3; ++i) {
		tree.process_frame(1.0 / 60.0);
	}

	// The target has the size of the fixture's viewport and of the renderer's logical size, so a
	// control's global position can serve directly as a pixel coordinate below.
	auto target = engine::Offscreen::create({1920, 1080});
	ASSERT_NE(target, nullptr);
	{
		engine::Renderer renderer(target->renderer(), engine::Renderer::Options{.content_dir = test::content_dir(),
				.logical_size = {1920, 1080}, .clear_colour = {52, 58, 50, 255}});
		engine::UiPainter painter(target->renderer(), &renderer.textures());
		// The painter has to be registered before draw_tree runs, as it does the drawing of the
		// interface items.
		renderer.add_item_drawer(painter.item_drawer());
		renderer.draw_tree(tree);
	}
	std::filesystem::create_directories(test::output_dir());
	EXPECT_TRUE(target->save_png(test::output_dir() + "/hud_four_players.png"));

	// Player 1's full life bar is red near its start; player 3's empty bar shows no red there.
	auto reddish = [](Rgba8 p) { return p.r > 150 && p.g < 90 && p.b < 90; };
	game::PlayerUIElements first = game::PlayerUIElements::find(hud, nullptr, 0);
	engine::Vector2 bar = first.life_bar.get()->get_global_position();
	EXPECT_TRUE(reddish(target->pixel(static_cast<int>(bar.x) + 12, static_cast<int>(bar.y) + 8)));
	game::PlayerUIElements third = game::PlayerUIElements::find(hud, nullptr, 2);
	engine::Vector2 empty = third.life_bar.get()->get_global_position();
	EXPECT_FALSE(reddish(target->pixel(static_cast<int>(empty.x) + 12, static_cast<int>(empty.y) + 8)));
	// The blocks sit in their corners: player 4's ends near the bottom-right edge.
	const engine::Control& last = *game::PlayerUIElements::find(hud, nullptr, 3).hud_container.get();
	// Loose bounds, just past the screen's middle at 960 and 540. PlayerUIElementsTest checks the
	// exact corner.
	EXPECT_GT(last.get_global_position().x, 1000);
	EXPECT_GT(last.get_global_position().y, 600);
	// The three frames took only 0.05 s off the minute, and the remaining 59.95 s must still read
	// as 60.
	EXPECT_EQ(static_cast<engine::Label*>(hud.find_child("WaveTimerLabel"))->get_text(), "60");
}

} // namespace
