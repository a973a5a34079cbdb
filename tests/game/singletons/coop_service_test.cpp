/*
 * Plays device input into the co-op service and checks who joins, when, and under which remapped
 * device number. Joining means holding accept: send() gives each event to the input state and to
 * the service, and update() then advances the hold frame by frame until the player is added. The
 * remapped number is stored in the player list and also names the action copies, such as
 * ui_cancel_6, that tell players apart. Later tests cover leaving, the materials factor, player
 * colours and key icons.
 */
#include "game/singletons/coop_service.h"

#include "game/singletons/debug_service.h"
#include "game/singletons/input_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/ui/style_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::InputEventJoypadButton;
using engine::InputEventKey;
using engine::JoyButton;
using game::CoopPlayer;
using game::CoopService;
using game::PlayerType;

// Fresh services, our project table with its copies, and joining switched on.
class CoopServiceTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		engine::Input::set_current(&input);
		input.map() = game::InputService::default_action_table();
		game::InputService::get().attach_input(&input);
		// Holds join, and unplugged pads leave, only while this is on.
		coop().listening_for_inputs = true;
		coop().connected_players_updated.connect([this](const std::vector<CoopPlayer>&) { ++updates; });
	}
	// The services outlive the fixture's input object, so both pointers to it are cleared before
	// it is destroyed.
	void TearDown() override {
		game::InputService::get().attach_input(nullptr);
		engine::Input::set_current(nullptr);
	}
	CoopService& coop() { return CoopService::get(); }

	// The event goes to the input state first, so that the service sees the current state when it
	// handles the same event.
	void send(std::unique_ptr<engine::InputEvent> event) {
		input.dispatch(*event);
		coop().input(*event);
	}
	void press_accept_on_pad(int pad, bool pressed = true) {
		send(InputEventJoypadButton::make(JoyButton::A, pressed, pad));
	}
	void press_enter(bool pressed = true) { send(InputEventKey::make(engine::key::ENTER, pressed)); }
	// At the default step 42 frames make the 0.7 seconds of a full hold, and 41 fall just short.
	void frames(int count, double delta = 1.0 / 60.0) {
		for (int i = 0; i < count; ++i) {
			coop().update(delta);
		}
	}
	// Holds accept on a pad until it joins (at most a second of frames).
	void join_pad(int pad) {
		press_accept_on_pad(pad);
		const std::size_t before = coop().connected_players().size();
		// A pad that cannot join simply runs out of frames, so callers have to check the player
		// list themselves. Stopping at the join keeps the frame count as low as possible.
		for (int i = 0; i < 60 && coop().connected_players().size() == before; ++i) {
			coop().update(1.0 / 60.0);
		}
		// Released so that the hold does not run on into the next step of the test.
		press_accept_on_pad(pad, false);
	}

	engine::Input input;
	int updates = 0;
};

TEST_F(CoopServiceTest, KeyboardJoinsAfterAFullHoldOnly) {
	press_enter();
	frames(41); // 0.683 s
	press_enter(false);
	// The release takes effect in this frame: the progress is dropped, so a later press starts
	// from zero.
	frames(1);
	EXPECT_TRUE(coop().connected_players().empty());
	EXPECT_TRUE(coop().connection_progress().empty());
	EXPECT_FALSE(coop().is_updating());

	std::vector<std::vector<double>> progress;
	coop().connection_progress_updated.connect([&progress](const std::vector<double>& p) { progress.push_back(p); });
	press_enter();
	frames(42); // 0.7 s
	ASSERT_EQ(coop().connected_players().size(), 1u);
	EXPECT_EQ(coop().connected_players()[0],
			(CoopPlayer{CoopService::KEYBOARD_REMAPPED_DEVICE_ID, PlayerType::KEYBOARD_AND_MOUSE}));
	EXPECT_EQ(updates, 1);
	// The 42 frames send one progress list each, and the join adds an empty one. Index 20 is
	// therefore the 21st frame, at 21 / 42, or half of the hold.
	ASSERT_EQ(progress.size(),
			43u); // once a frame, and once more as the hold ends
	EXPECT_NEAR(progress[20].at(0), 21.0 / 42.0, 1e-9);
	EXPECT_NEAR(progress[40].at(0), 41.0 / 42.0, 1e-9);
	EXPECT_TRUE(progress.back().empty());
	EXPECT_EQ(coop().get_remapped_player_device(0), 7);
	EXPECT_FALSE(coop().is_player_using_gamepad(0));

	// Holding again adds nobody.
	frames(60);
	press_enter(false);
	// Both the hold that goes on and a fresh press are tried, since either could add the keyboard
	// twice.
	press_enter();
	frames(60);
	EXPECT_EQ(coop().connected_players().size(), 1u);
}

TEST_F(CoopServiceTest, GamepadKindComesFromWholeWordsOfItsName) {
	struct Case {
		const char* name;
		PlayerType type;
	};
	// The third name has the same letters as a match but runs them together in one word, so it
	// falls back to the Xbox kind.
	const std::vector<Case> cases = {
			{"Sony PS5 Controller", PlayerType::GAMEPAD_PLAYSTATION},
			{"Nintendo Switch Pro Controller", PlayerType::GAMEPAD_SWITCH},
			{"PS5Controller", PlayerType::GAMEPAD_XBOX},
			{"Xbox Series Controller", PlayerType::GAMEPAD_XBOX},
	};
	int pad = 0;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The name is reported before the hold, because the kind is settled from it when the pad
		// joins.
		input.update_joy_connection(pad, true, c.name);
		join_pad(pad);
		ASSERT_EQ(coop().connected_players().size(), static_cast<std::size_t>(pad + 1));
		// Pads join in order here, so the pad number is also the player index.
		EXPECT_EQ(coop().get_player_input_type(pad), c.type);
		EXPECT_TRUE(coop().is_player_using_gamepad(pad));
		++pad;
	}
}

TEST_F(CoopServiceTest, APadWithoutANameIsStillAGamepad) {
	join_pad(2); // never reported connected: no name
	ASSERT_EQ(coop().connected_players().size(), 1u);
	EXPECT_EQ(coop().connected_players()[0], (CoopPlayer{2, PlayerType::GAMEPAD_XBOX}));
}

TEST_F(CoopServiceTest, FourPadsAndTheKeyboardEachKeepTheirOwnNumber) {
	// Pad 0 is the one that gets a new number; pads 1 to 5 keep theirs.
	EXPECT_EQ(CoopService::remapped_joypad(0), CoopService::GAMEPAD_REMAPPED_DEVICE_ID);
	for (int pad = 1; pad <= 5; ++pad) {
		EXPECT_EQ(CoopService::remapped_joypad(pad), pad);
	}
	EXPECT_EQ(CoopService::remapped_joypad(6), -1);
	EXPECT_EQ(CoopService::remapped_joypad(7), -1);

	// Gamepads 6 and 7 would pass for the first pad and the keyboard: they never
	// join.
	join_pad(7);
	join_pad(6);
	EXPECT_TRUE(coop().connected_players().empty());

	for (int pad = 0; pad < 4; ++pad) {
		input.update_joy_connection(pad, true, "Xbox Controller");
	}
	join_pad(0);
	join_pad(1);
	join_pad(2);
	press_enter();
	frames(42);
	press_enter(false);
	// Players are listed in the order they joined, not by number, so the first pad comes first as
	// device 6.
	const std::vector<CoopPlayer> expected = {{6, PlayerType::GAMEPAD_XBOX}, {1, PlayerType::GAMEPAD_XBOX},
			{2, PlayerType::GAMEPAD_XBOX}, {7, PlayerType::KEYBOARD_AND_MOUSE}};
	EXPECT_EQ(coop().connected_players(), expected);

	// A fifth device never completes its hold.
	press_accept_on_pad(3);
	frames(60);
	EXPECT_EQ(coop().connected_players().size(), 4u);
	// With all four places taken, a held button leaves nothing to count.
	EXPECT_FALSE(coop().is_updating());

	// The four can be told apart by their copies.
	auto pad3 = InputEventJoypadButton::make(JoyButton::B, true, 3);
	auto pad0 = InputEventJoypadButton::make(JoyButton::B, true, 0);
	auto escape = InputEventKey::make(engine::key::ESCAPE, true);
	// Each event must match its own device's copy and no other. Pad 3 did not join and its number
	// is not in this list, so it matches none of them.
	for (int device : {1, 2, 6, 7}) {
		const std::string cancel = "ui_cancel_" + std::to_string(device);
		EXPECT_FALSE(pad3->is_action_pressed(cancel)) << device;
		EXPECT_EQ(pad0->is_action_pressed(cancel), device == 6) << device;
		EXPECT_EQ(escape->is_action_pressed(cancel), device == 7) << device;
	}
}

TEST_F(CoopServiceTest, TwoHoldsEndingTogetherJoinInTwoFrames) {
	press_accept_on_pad(1);
	press_enter();
	frames(41);
	// Both holds reach 42 frames in this update, yet one update adds at most one player; the
	// second follows in the next.
	coop().update(1.0 / 60.0);
	ASSERT_EQ(coop().connected_players().size(), 1u);
	EXPECT_EQ(coop().connected_players()[0].device,
			1); // the hold that started first
	coop().update(1.0 / 60.0);
	ASSERT_EQ(coop().connected_players().size(), 2u);
	EXPECT_EQ(coop().connected_players()[1].device, 7);
}

// The hold is longer than needed, so only the switched-off listening can keep the keyboard out.
TEST_F(CoopServiceTest, NoHoldCompletesWhileNotListening) {
	coop().listening_for_inputs = false;
	press_enter();
	frames(60);
	EXPECT_TRUE(coop().connected_players().empty());
	EXPECT_FALSE(coop().is_updating());
}

TEST_F(CoopServiceTest, UnpluggedPadLeavesOnlyWhileListening) {
	press_enter();
	frames(42);
	press_enter(false);
	for (int pad = 0; pad < 2; ++pad) {
		input.update_joy_connection(pad, true, "Pad");
		join_pad(pad);
	}
	const std::vector<CoopPlayer> three = {
			{7, PlayerType::KEYBOARD_AND_MOUSE}, {6, PlayerType::GAMEPAD_XBOX}, {1, PlayerType::GAMEPAD_XBOX}};
	ASSERT_EQ(coop().connected_players(), three);
	const int before = updates;

	coop().listening_for_inputs = false;
	// Outside joining, losing a pad must not change the list, or players would shift in the middle
	// of a run.
	input.update_joy_connection(0, false);
	EXPECT_EQ(coop().connected_players(), three);

	coop().listening_for_inputs = true;
	// The pad is plugged in again first, so that the next call is a real change from connected to
	// unplugged.
	input.update_joy_connection(0, true, "Pad");
	input.update_joy_connection(0, false); // engine pad 0 is remapped 6: player 1 leaves
	const std::vector<CoopPlayer> two = {{7, PlayerType::KEYBOARD_AND_MOUSE}, {1, PlayerType::GAMEPAD_XBOX}};
	EXPECT_EQ(coop().connected_players(), two);
	EXPECT_EQ(coop().get_remapped_player_device(1),
			1); // the former player 2 moved up
	// One update for the whole passage: the unplugging while not listening announced nothing.
	EXPECT_EQ(updates, before + 1);

	// Clearing stops the listening, empties the list and announces it once. Afterwards an index
	// without a player gives -1, or false.
	coop().clear();
	EXPECT_FALSE(coop().listening_for_inputs);
	EXPECT_TRUE(coop().connected_players().empty());
	EXPECT_EQ(updates, before + 2);
	EXPECT_EQ(coop().get_remapped_player_device(0), -1);
	EXPECT_FALSE(coop().is_player_using_gamepad(0));
}

TEST_F(CoopServiceTest, DebugKeyboardBlocksJoinAsKeyboardPlayers) {
	game::DebugService::get().flags.coop_multiple_keyboard_inputs = true;
	// The fixture built the table with the flag still off, so the table is made and attached again
	// after switching it on.
	input.map() = game::InputService::default_action_table();
	game::InputService::get().attach_input(&input);
	// Sets the physical key alone and leaves the ordinary keycode at its default, so a match must
	// come from the key's position.
	auto physical = [](int key, bool pressed) {
		auto event = std::make_unique<InputEventKey>();
		event->physical_keycode = key;
		event->pressed = pressed;
		return event;
	};
	send(physical(engine::key::E, true));
	frames(42);
	send(physical(engine::key::E, false));
	send(physical(engine::key::Y, true));
	frames(42);
	// The two key blocks count as separate devices, 8 and 9, in the order their holds ended.
	const std::vector<CoopPlayer> expected = {{8, PlayerType::KEYBOARD_AND_MOUSE}, {9, PlayerType::KEYBOARD_AND_MOUSE}};
	EXPECT_EQ(coop().connected_players(), expected);
}

// The factors fit 0.8 * (players / (1 + extra * (players - 1)) - 1). Four players with 0.5 give 4
// / 2.5 = 1.6, less 1 is 0.6, times 0.8 is 0.48. A single player gets 0.
TEST_F(CoopServiceTest, MaterialsFactorFollowsPlayerCountAndExtraEnemies) {
	struct Case {
		double extra_enemies;
		int players;
		double factor;
	};
	for (const Case& c : {Case{0.5, 2, 0.26667}, Case{0.5, 4, 0.48}, Case{0.0, 3, 1.6}, Case{0.5, 1, 0.0}}) {
		SCOPED_TRACE(c.players);
		coop().additional_enemies_per_coop_player = c.extra_enemies;
		game::RunData::get().set_player_count(c.players);
		EXPECT_NEAR(coop().get_coop_materials_factor(), c.factor, 1e-4);
	}
}

TEST_F(CoopServiceTest, PlayerColourIsMoreSaturatedWithTheSameHue) {
	const engine::Color colour = coop().get_player_color(0);
	const double max = std::max({colour.r, colour.g, colour.b});
	const double min = std::min({colour.r, colour.g, colour.b});
	EXPECT_NEAR(max, 0.988, 5e-4);
	// The base colour has a saturation of (252 - 161) / 252 = 0.361, so 0.5 has been added, while
	// the brightness stays at 252 / 255 = 0.988.
	EXPECT_NEAR((max - min) / max, 0.861, 5e-4);
	// a1fced: green highest, blue between; the hue keeps that order and ratio.
	EXPECT_EQ(max, colour.g);
	EXPECT_NEAR((colour.b - min) / (max - min), (237.0 - 161.0) / (252.0 - 161.0), 1e-9);
	// The second argument scales the brightness: 0.988 * 0.5 = 0.494.
	EXPECT_NEAR(coop().get_player_color(0, 0.5).g, 0.494, 5e-4);

	engine::StyleBoxFlat style;
	style.bg_color = engine::Color(0.1, 0.1, 0.1, 0.6);
	coop().change_stylebox_for_player(style, 1);
	EXPECT_EQ(style.border_color, coop().get_player_color(1));
	EXPECT_DOUBLE_EQ(style.bg_color.a, 0.6);
	const engine::Color tint = coop().get_player_color(1, 0.2); // old value 0.1 clamped up to 0.2
	// The background keeps three tenths of its old colour and takes seven tenths of the tint, with
	// its alpha unchanged.
	EXPECT_NEAR(style.bg_color.r, 0.1 * 0.3 + tint.r * 0.7, 1e-9);
}

TEST_F(CoopServiceTest, IconsDependOnTheDeviceKind) {
	join_pad(1);
	EXPECT_EQ(coop().get_player_key_texture("ui_accept", 0), coop().gamepad_xbox_ui_accept_icon);
	EXPECT_EQ(coop().get_player_key_texture("rtrigger", 0), coop().gamepad_rtrigger_icon);
	// Player 1 does not exist, ui_cancel has no icon, and the keyboard has none for a trigger:
	// each gives an empty texture, not an error.
	EXPECT_TRUE(coop().get_player_key_texture("ui_accept", 1).is_empty());
	EXPECT_TRUE(coop().get_player_key_texture("ui_cancel", 0).is_empty());
	EXPECT_TRUE(coop().get_input_type_key_texture("ltrigger", PlayerType::KEYBOARD_AND_MOUSE).is_empty());
	EXPECT_EQ(coop().get_input_type_key_texture("ui_info", PlayerType::GAMEPAD_SWITCH),
			coop().gamepad_switch_ui_info_icon);
	EXPECT_EQ(coop().get_input_type_key_texture("ui_select", PlayerType::KEYBOARD_AND_MOUSE),
			coop().keyboard_ui_select_icon);
}

} // namespace
