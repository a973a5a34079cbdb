/*
 * Puts key, button and stick events through the input services and checks which player each one
 * counts for, in a solo run and in co-op. Solo tests run straight on the fixture, while co-op
 * tests first call start_coop(), which seats the players by sending their joining events. Raw
 * device state goes in through input.dispatch(), and InputService::input() is told separately
 * which device was used last. Focus requests take effect when end_frame() steps the tree, so the
 * focus tests look both before and after it. The last test combines the settings, the device and
 * the seat to decide on manual aim.
 */
#include "game/singletons/coop_service.h"
#include "game/singletons/input_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/sdl/sdl_context.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::InputEventJoypadButton;
using engine::InputEventJoypadMotion;
using engine::InputEventKey;
using engine::JoyAxis;
using engine::JoyButton;
using game::Utils;

// A screen's per-player focus, as the focus operations see it.
class TestEmulator final : public engine::Node, public game::PlayerFocus {
	ENGINE_NODE(TestEmulator, engine::Node)
public:
	engine::Control* get_focused_control() const override { return focused.get(); }
	void set_focused_control(engine::Control* control) override {
		focused = control;
		// Counts calls rather than changes, so a test can tell a request that never arrived from
		// one that set the same control again.
		++sets;
	}
	engine::NodeRef<engine::Control> focused;
	int sets = 0;
};

// Fresh services, our project table with its copies, a tree with a GUI and
// a screen holding two buttons.
class PlayerInputTest : public ::testing::Test {
protected:
	// The reset comes first so that the input and the tree are attached to the fresh services. The
	// screen is made the current scene because focus emulators are looked up under it when no root
	// is given.
	void SetUp() override {
		game::Services::reset_for_tests();
		engine::Input::set_current(&input);
		input.map() = game::InputService::default_action_table();
		game::InputService::get().attach_input(&input);
		game::services().attach_scene_tree(&tree);
		screen = &tree.root().add_child(std::make_unique<engine::Control>());
		screen->set_name("Screen");
		tree.set_current_scene(screen);
		for (const char* name : {"Play", "Quit"}) {
			auto button = std::make_unique<engine::Button>();
			button->set_name(name);
			button->set_focus_mode(engine::Control::FocusMode::ALL);
			// The screen owns the buttons and the vector only keeps plain pointers, which are good
			// for as long as the screen lives.
			buttons.push_back(&screen->add_child(std::move(button)));
		}
	}
	// The services outlive the fixture, so their pointers to the tree and the input are cleared
	// here, before those members are destroyed.
	void TearDown() override {
		tree.root().remove_child(*screen);
		game::services().attach_scene_tree(nullptr);
		game::InputService::get().attach_input(nullptr);
		engine::Input::set_current(nullptr);
	}
	// A co-op run: player 0 on the keyboard, player 1 on gamepad 1, player 2
	// without a device.
	void start_coop() {
		game::CoopService& coop = game::CoopService::get();
		coop.listening_for_inputs = true;
		auto enter = InputEventKey::make(engine::key::ENTER, true);
		auto pad = InputEventJoypadButton::make(JoyButton::A, true, 1);
		// The order of the events decides the seats: Enter comes first and makes the keyboard
		// player 0, then A on gamepad 1 makes that pad player 1.
		for (engine::InputEvent* event : std::vector<engine::InputEvent*>{enter.get(), pad.get()}) {
			input.dispatch(*event);
			coop.input(*event);
			coop.update(1.0);
		}
		// A failed ASSERT only leaves this helper, and the calling test still runs on.
		ASSERT_EQ(coop.connected_players().size(), 2u);
		game::RunData::get().is_coop_run = true;
		// Three players against two connected devices is what leaves player 2 without one.
		game::RunData::get().set_player_count(3);
	}
	TestEmulator& add_emulator(int player_index) {
		auto emulator = std::make_unique<TestEmulator>();
		// Names count from one, so player index 2 gets "FocusEmulator3", the name the lookup has
		// to find.
		emulator->set_name("FocusEmulator" + std::to_string(player_index + 1));
		return screen->add_child(std::move(emulator));
	}
	void end_frame() { tree.step(1.0 / 60.0); }
	Utils& utils() { return game::utils(); }

	engine::LogCapture log;
	engine::SdlContext sdl{{.headless = true}};
	engine::Input input;
	engine::SceneTree tree;
	// Built from tree, so it must stay declared after it, as members are initialised in order of
	// declaration.
	engine::Gui& gui = engine::Gui::install(
			tree, {.content_dir = test::content_dir(), .font_dir = "", .viewport_size = {1280, 720}});
	engine::Control* screen = nullptr;
	std::vector<engine::Button*> buttons;
};

TEST_F(PlayerInputTest, SoloReadsThePlainActionsForPlayerZero) {
	auto escape = InputEventKey::make(engine::key::ESCAPE, true);
	auto pad_b = InputEventJoypadButton::make(JoyButton::B, true, 3);
	EXPECT_TRUE(utils().is_player_cancel_pressed(*escape, 0));
	EXPECT_TRUE(utils().is_player_cancel_pressed(*pad_b, 0)); // any device is the single player's
	EXPECT_TRUE(utils().is_player_pause_pressed(*escape, 0));
	EXPECT_FALSE(utils().is_player_select_pressed(*escape, 0));
	// The same key event is a press or a release by its own flag, so a pressed Escape must not
	// count as released.
	EXPECT_FALSE(utils().is_player_action_released(*escape, 0, "ui_cancel"));
	EXPECT_TRUE(utils().is_player_action_released(*InputEventKey::make(engine::key::ESCAPE, false), 0, "ui_cancel"));
	// An unknown action name answers false instead of failing.
	EXPECT_FALSE(utils().is_player_action_pressed(*escape, 0, "no_such_action"));
	EXPECT_FALSE(Utils::is_maybe_action(*escape, "no_such_action"));
}

TEST_F(PlayerInputTest, CoopReadsEachPlayersOwnDeviceOnly) {
	start_coop();
	struct Case {
		const char* what;
		std::shared_ptr<engine::InputEvent> event;
		std::vector<bool> cancel_for; // players 0, 1, 2
	};
	// Gamepads 0 and 2 belong to nobody. Player 2 does not get gamepad 2 just because the numbers
	// match; only a joined device counts.
	const std::vector<Case> cases = {
			{"Escape", InputEventKey::make(engine::key::ESCAPE, true), {true, false, false}},
			{"B on gamepad 1", InputEventJoypadButton::make(JoyButton::B, true, 1), {false, true, false}},
			{"B on gamepad 0", InputEventJoypadButton::make(JoyButton::B, true, 0), {false, false, false}},
			{"B on gamepad 2", InputEventJoypadButton::make(JoyButton::B, true, 2), {false, false, false}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		for (int player = 0; player < 3; ++player) {
			EXPECT_EQ(
					utils().is_player_cancel_pressed(*c.event, player), c.cancel_for[static_cast<std::size_t>(player)])
					<< player;
		}
	}
	auto release = InputEventJoypadButton::make(JoyButton::X, false, 1);
	EXPECT_TRUE(utils().is_player_action_released(*release, 1, "ui_select"));
	EXPECT_FALSE(utils().is_player_action_released(*release, 0, "ui_select"));
	EXPECT_FALSE(utils().is_player_action_released(*release, 2, "ui_select"));
	// Even the pad's owner gets false when the action does not exist.
	EXPECT_FALSE(utils().is_player_action_released(*release, 1, "ui_none"));
}

TEST_F(PlayerInputTest, RightStickIsThePlayersPadOrNothing) {
	auto push_right = InputEventJoypadMotion::make(JoyAxis::RIGHT_X, 1.0f, 0);
	input.dispatch(*push_right);
	// The stick is already held over, but the key is the last thing the service saw, so the solo
	// player counts as being on the keyboard and reads a zero vector.
	game::InputService::get().input(*InputEventKey::make(engine::key::A, true));
	EXPECT_EQ(utils().get_player_rjoy_vector(0),
			engine::Vector2()); // solo on the keyboard
	// No second dispatch is needed: the stick state is still there, and only the last used device
	// changes.
	game::InputService::get().input(*push_right);
	EXPECT_TRUE(utils().is_player_using_gamepad(0));
	EXPECT_TRUE(utils().get_player_rjoy_vector(0).is_equal_approx(engine::Vector2(1, 0)));

	start_coop();
	input.dispatch(*InputEventJoypadMotion::make(JoyAxis::RIGHT_Y, -1.0f, 1));
	EXPECT_TRUE(utils().is_player_using_gamepad(1));
	EXPECT_TRUE(utils().get_player_rjoy_vector(1).is_equal_approx(engine::Vector2(0, -1)));
	// Gamepad 0 is still pushed right from the solo part, yet player 0 joined with the keyboard
	// and must not read it.
	EXPECT_FALSE(utils().is_player_using_gamepad(0));
	EXPECT_EQ(utils().get_player_rjoy_vector(0), engine::Vector2());
	EXPECT_EQ(utils().get_player_rjoy_vector(2), engine::Vector2());
}

TEST_F(PlayerInputTest, OnlyAStickPushedPastAQuarterIsGamepadMotion) {
	struct Case {
		std::shared_ptr<engine::InputEvent> event;
		bool valid;
	};
	// Exactly 0.25 is not enough, and the sign does not matter: -0.26 counts because its size is
	// over the limit. Triggers count like sticks, while a button is no motion at all.
	const std::vector<Case> cases = {
			{InputEventJoypadMotion::make(JoyAxis::LEFT_X, 0.25f, 0), false},
			{InputEventJoypadMotion::make(JoyAxis::LEFT_X, -0.26f, 0), true},
			{InputEventJoypadMotion::make(JoyAxis::TRIGGER_LEFT, 0.9f, 2), true},
			{InputEventJoypadButton::make(JoyButton::A, true, 0), false},
	};
	for (std::size_t i = 0; i < cases.size(); ++i) {
		EXPECT_EQ(Utils::is_valid_joypad_motion_event(*cases[i].event), cases[i].valid) << i;
	}
}

TEST_F(PlayerInputTest, FocusEmulatorIsFoundByPlayerNumberUnderTheScreen) {
	TestEmulator& third = add_emulator(2);
	EXPECT_EQ(utils().get_focus_emulator(2), &third);
	EXPECT_EQ(utils().get_focus_emulator(0), nullptr);
	// The emulator is a grandchild of the tree's root, through the screen, so a search from there
	// misses it.
	EXPECT_EQ(utils().get_focus_emulator(2, &tree.root()),
			nullptr); // directly under the given root only
}

TEST_F(PlayerInputTest, SoloFocusIsTheOrdinaryOneGivenAtTheEndOfTheFrame) {
	utils().focus_player_control(buttons[1], 0);
	// The request is still waiting for the end of the frame. The control passed in is not handed
	// back as an answer either.
	EXPECT_EQ(utils().get_player_focused_control(buttons[0], 0), nullptr);
	end_frame();
	EXPECT_EQ(utils().get_player_focused_control(buttons[0], 0), buttons[1]);

	// A hidden control and a null one are both ignored, and the focus stays on the button that had
	// it.
	buttons[0]->set_visible(false);
	utils().focus_player_control(buttons[0], 0);
	end_frame();
	EXPECT_EQ(gui.default_focus().get_focused(), buttons[1]);
	utils().focus_player_control(nullptr, 0);
	end_frame();
	EXPECT_EQ(gui.default_focus().get_focused(), buttons[1]);
}

TEST_F(PlayerInputTest, CoopFocusGoesThroughThePlayersEmulator) {
	start_coop();
	TestEmulator& first = add_emulator(0);
	TestEmulator& second = add_emulator(1);
	utils().focus_player_control(buttons[0], 1);
	// The emulator is not touched until the frame ends, just as with solo focus.
	EXPECT_EQ(second.sets, 0);
	end_frame();
	EXPECT_EQ(second.focused.get(), buttons[0]);
	EXPECT_EQ(first.sets, 0);
	// Co-op focus leaves the ordinary focus of the GUI empty.
	EXPECT_EQ(gui.default_focus().get_focused(), nullptr);
	EXPECT_EQ(utils().get_player_focused_control(buttons[1], 1), buttons[0]);
	EXPECT_EQ(utils().get_player_focused_control(buttons[1], 0), nullptr);

	// A given emulator wins over the player's own; a hidden control moves
	// nothing.
	utils().focus_player_control(buttons[1], 1, &first);
	buttons[0]->set_visible(false);
	utils().focus_player_control(buttons[0], 0);
	end_frame();
	EXPECT_EQ(first.focused.get(), buttons[1]);
	// The one call is player 1's request that named this emulator. Player 0's own request for the
	// hidden button added none.
	EXPECT_EQ(first.sets, 1);

	// A control hidden before the frame ends is not focused either.
	utils().focus_player_control(buttons[1], 1);
	// The button was visible when asked for, so visibility has to be checked again when the
	// request is carried out. The emulator keeps buttons[0], although that one is hidden by now
	// too.
	buttons[1]->set_visible(false);
	end_frame();
	EXPECT_EQ(second.focused.get(), buttons[0]);
}

} // namespace

TEST_F(PlayerInputTest, ManualAimFollowsTheSettingsAndTheDevicePerPlayer) {
	game::ProgressData& store = game::ProgressData::get();
	game::Settings& settings = game::services().settings();
	settings.manual_aim = true;
	EXPECT_TRUE(store.is_manual_aim(0)); // solo on the keyboard
	settings.manual_aim = false;
	EXPECT_FALSE(store.is_manual_aim(0));

	// With plain manual aim off, this setting turns it on only while the left button is held, so
	// it ends with the release.
	settings.manual_aim_on_mouse_press = true;
	EXPECT_FALSE(store.is_manual_aim(0));
	input.dispatch(*engine::InputEventMouseButton::make(engine::MouseButton::LEFT, true));
	EXPECT_TRUE(store.is_manual_aim(0));
	input.dispatch(*engine::InputEventMouseButton::make(engine::MouseButton::LEFT, false));
	EXPECT_FALSE(store.is_manual_aim(0));

	start_coop(); // player 0 on the keyboard, player 1 on gamepad 1
	input.dispatch(*engine::InputEventMouseButton::make(engine::MouseButton::LEFT, true));
	EXPECT_FALSE(store.is_manual_aim(0)); // the mouse never counts in co-op
	EXPECT_FALSE(store.is_manual_aim(1));
	input.dispatch(*InputEventJoypadMotion::make(JoyAxis::RIGHT_X, 1.0f, 1));
	EXPECT_TRUE(store.is_manual_aim(1)); // the right stick pushed

	// The mouse button and the stick are still held from above, so from here on only the settings
	// make the difference.
	settings.manual_aim_on_mouse_press = false;
	settings.manual_aim = true;
	EXPECT_FALSE(store.is_manual_aim(0)); // co-op on the keyboard
	EXPECT_TRUE(store.is_manual_aim(1));  // co-op on a gamepad
}
