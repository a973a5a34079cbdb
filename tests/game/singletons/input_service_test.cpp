#include "game/singletons/input_service.h"

#include "game/singletons/coop_service.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/silent_audio_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::InputEventJoypadButton;
using engine::InputEventJoypadMotion;
using engine::InputEventKey;
using engine::JoyAxis;
using engine::JoyButton;
using game::InputService;

// Writes down every synthetic action event the tree delivers.
class ActionRecorder final : public engine::Node {
	ENGINE_NODE(ActionRecorder, engine::Node)
public:
	std::vector<std::pair<std::string, bool>> actions;

protected:
	void _input(engine::InputEvent& event) {
		if (const auto* action = dynamic_cast<const engine::InputEventAction*>(&event)) {
			actions.emplace_back(action->action, action->pressed);
		}
	}
};

// Fresh services and an input holding our project table, attached to the
// service.
class InputServiceTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		engine::Input::set_current(&input);
		input.map() = InputService::default_action_table();
		recorder = &tree.root().add_child(std::make_unique<ActionRecorder>());
	}
	void TearDown() override {
		service().attach_input(nullptr);
		engine::Input::set_current(nullptr);
	}
	InputService& service() { return InputService::get(); }
	void attach() { service().attach_input(&input); }

	void send(std::unique_ptr<engine::InputEvent> event) {
		service().input(*event);
		input.dispatch(*event, &tree);
	}
	// Frames of 1/128 s (exact in binary, so the repeat edges fall on known
	// frames): queued events first (the synthetic moves), then the repeat.
	// Ends by delivering what the last frame queued.
	static constexpr double FRAME = 1.0 / 128.0;
	void frames(int count) {
		for (int i = 0; i < count; ++i) {
			input.flush_buffered_events(&tree);
			service().update(FRAME);
		}
		input.flush_buffered_events(&tree);
	}
	int presses_of(std::string_view action) const {
		int count = 0;
		for (const auto& [name, pressed] : recorder->actions) {
			count += name == action && pressed ? 1 : 0;
		}
		return count;
	}

	engine::LogCapture log;
	engine::Input input;
	engine::SceneTree tree;
	ActionRecorder* recorder = nullptr;
};

TEST_F(InputServiceTest, EveryActionGetsOneCopyPerDeviceThatAnswersOnlyToItsDevice) {
	attach();
	const engine::InputMap& map = input.map();
	for (int device = 0; device < game::CoopService::REMAP_END; ++device) {
		EXPECT_TRUE(map.has_action("ui_accept_" + std::to_string(device))) << device;
		EXPECT_TRUE(map.has_action("rjoy_up_" + std::to_string(device))) << device;
	}
	EXPECT_FALSE(map.has_action("ui_accept_8")); // the debug blocks are off
	EXPECT_FALSE(map.has_action("ui_accept_0_0"));

	struct Case {
		const char* what;
		std::shared_ptr<engine::InputEvent> event;
		std::vector<int> fires; // the copies 0..7 that the event presses
	};
	const std::vector<Case> cases = {
			{"button A of gamepad 0", InputEventJoypadButton::make(JoyButton::A, true, 0), {0, 6}},
			{"button A of gamepad 3", InputEventJoypadButton::make(JoyButton::A, true, 3), {3}},
			{"Enter", InputEventKey::make(engine::key::ENTER, true, 0), {0, 7}},
			// Engine numbers beyond 5 have no remapped number: never the first pad's,
			// never the keyboard's.
			{"button A of gamepad 6", InputEventJoypadButton::make(JoyButton::A, true, 6), {}},
			{"button A of gamepad 7", InputEventJoypadButton::make(JoyButton::A, true, 7), {}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_TRUE(c.event->is_action_pressed("ui_accept"));
		for (int device = 0; device < game::CoopService::REMAP_END; ++device) {
			const bool expected = std::find(c.fires.begin(), c.fires.end(), device) != c.fires.end();
			EXPECT_EQ(c.event->is_action_pressed("ui_accept_" + std::to_string(device)), expected) << device;
		}
	}
	// The stick moves the copies of its own pad.
	auto stick = InputEventJoypadMotion::make(JoyAxis::LEFT_X, -0.9f, 2);
	EXPECT_TRUE(stick->is_action_pressed("move_left_2"));
	EXPECT_FALSE(stick->is_action_pressed("move_left_1"));
}

TEST_F(InputServiceTest, CopiesKeepTheActionsOwnDeadZone) {
	attach();
	// "move_left" is bound to a key first; its copies still take its 0.2, not the
	// keys' 0.5.
	for (int device : {0, 3, 6, 7}) {
		EXPECT_FLOAT_EQ(input.map().action_get_deadzone("move_left_" + std::to_string(device)), 0.2f) << device;
	}
}

TEST_F(InputServiceTest, DebugKeyboardBlocksAreFourMoreDevices) {
	game::DebugService::get().flags.coop_multiple_keyboard_inputs = true;
	attach();
	auto physical = [](int key) {
		auto event = std::make_unique<InputEventKey>();
		event->physical_keycode = key;
		event->pressed = true;
		return event;
	};
	EXPECT_TRUE(physical(engine::key::E)->is_action_pressed("ui_accept_8"));
	EXPECT_TRUE(physical(engine::key::E)->is_action_pressed("ui_accept")); // the base action hears it too
	EXPECT_TRUE(physical(engine::key::H)->is_action_pressed("move_right_9"));
	EXPECT_TRUE(physical(engine::key::PERIOD)->is_action_pressed("ui_select_10"));
	EXPECT_TRUE(physical(engine::key::PAGE_UP)->is_action_pressed("ui_accept_11"));
	EXPECT_FALSE(physical(engine::key::E)->is_action_pressed("ui_accept_9"));
	EXPECT_FALSE(input.map().has_action("move_accept_8"));
}

TEST_F(InputServiceTest, GamepadMovementOffLeavesOnlyCopyZeroWithoutPadsAndOnRestoresTheStartTable) {
	attach();
	const engine::InputMap fresh = input.map();

	service().gamepad_movement_toggled(false);
	auto pad_left = InputEventJoypadMotion::make(JoyAxis::LEFT_X, -1.0f, 0);
	EXPECT_FALSE(pad_left->is_action_pressed("move_left_0"));
	EXPECT_TRUE(pad_left->is_action_pressed("move_left"));
	EXPECT_TRUE(pad_left->is_action_pressed("move_left_6"));
	EXPECT_TRUE(InputEventKey::make(engine::key::LEFT, true)->is_action_pressed("move_left_0"));

	service().gamepad_movement_toggled(true);
	ASSERT_EQ(input.map().get_actions(), fresh.get_actions());
	for (const std::string& action : fresh.get_actions()) {
		EXPECT_EQ(input.map().action_get_events(action).size(), fresh.action_get_events(action).size()) << action;
	}
}

TEST_F(InputServiceTest, StartsWithTheMovementSettingApplied) {
	game::services().settings().movement_with_gamepad = false;
	attach();
	EXPECT_FALSE(InputEventJoypadButton::make(JoyButton::DPAD_LEFT, true, 0)->is_action_pressed("move_left_0"));
}

TEST_F(InputServiceTest, PointerFollowsTheLastDevice) {
	attach();
	engine::InputEventMouseMotion motion;
	service().input(motion);
	EXPECT_TRUE(input.is_mouse_visible());
	service().input(*InputEventKey::make(engine::key::A, true));
	EXPECT_FALSE(input.is_mouse_visible());
	EXPECT_FALSE(service().using_gamepad());

	service().input(motion);
	service().input(*InputEventJoypadButton::make(JoyButton::A, true, 0));
	EXPECT_FALSE(input.is_mouse_visible());
	EXPECT_TRUE(service().using_gamepad());
	// A stick barely off centre is no gamepad use; the mouse changes nothing
	// either.
	service().input(*InputEventKey::make(engine::key::A, true));
	service().input(*InputEventJoypadMotion::make(JoyAxis::LEFT_X, 0.2f, 0));
	service().input(motion);
	EXPECT_FALSE(service().using_gamepad());

	service().set_hide_mouse(false);
	EXPECT_TRUE(input.is_mouse_visible());
	service().input(*InputEventKey::make(engine::key::A, true));
	EXPECT_TRUE(input.is_mouse_visible());
	service().set_hide_mouse(true);
	EXPECT_FALSE(input.is_mouse_visible());
}

TEST_F(InputServiceTest, BugReportAndCoopRunsOverrideThePointer) {
	attach();
	service().bug_report_open = true;
	input.set_mouse_visible(false);
	service().input(*InputEventJoypadButton::make(JoyButton::A, true, 0));
	EXPECT_TRUE(input.is_mouse_visible());
	EXPECT_FALSE(service().using_gamepad());

	service().bug_report_open = false;
	game::RunData& run = game::RunData::get();
	run.is_coop_run = true;
	run.set_player_count(2);
	engine::InputEventMouseMotion motion;
	service().input(motion);
	EXPECT_FALSE(input.is_mouse_visible());
	service().input(*InputEventJoypadButton::make(JoyButton::A, true, 0));
	EXPECT_FALSE(service().using_gamepad());
}

TEST_F(InputServiceTest, HeldDpadRepeatsAfterTheDelayThenAtTheInterval) {
	attach();
	send(InputEventJoypadButton::make(JoyButton::DPAD_DOWN, true, 0));
	// The frame that sees the press starts the wait; 0.3 s is 38.4 frames more.
	frames(1 + 38);
	EXPECT_EQ(presses_of("ui_down"), 0);
	frames(1);
	EXPECT_EQ(presses_of("ui_down"), 1);
	frames(11); // 0.09 s is 11.5 frames
	EXPECT_EQ(presses_of("ui_down"), 1);
	frames(1);
	EXPECT_EQ(presses_of("ui_down"), 2);
	frames(24);
	EXPECT_EQ(presses_of("ui_down"), 4);

	send(InputEventJoypadButton::make(JoyButton::DPAD_DOWN, false, 0));
	frames(64);
	EXPECT_EQ(presses_of("ui_down"), 4);
	EXPECT_EQ(service().dpad_repeat_count(), 0u);
}

TEST_F(InputServiceTest, StickMovesAtOnceHorizontalFirstAndEveryMoveIsReleased) {
	attach();
	send(InputEventJoypadMotion::make(JoyAxis::LEFT_X, 0.8f, 1));
	send(InputEventJoypadMotion::make(JoyAxis::LEFT_Y, 0.8f, 1));
	frames(1);
	EXPECT_EQ(presses_of("ui_right"), 1);
	EXPECT_EQ(presses_of("ui_down"), 0);
	frames(39);
	EXPECT_EQ(presses_of("ui_right"), 2);
	// Each synthetic press is followed by its release: the stick holds no menu
	// action.
	EXPECT_FALSE(input.is_action_pressed("ui_right"));
	ASSERT_FALSE(recorder->actions.empty());
	EXPECT_EQ(recorder->actions.back(), std::make_pair(std::string("ui_right"), false));
}

TEST_F(InputServiceTest, RepeatedMovesOfAJoinedPadUseItsCopies) {
	attach();
	game::CoopService& coop = game::CoopService::get();
	coop.listening_for_inputs = true;
	send(InputEventJoypadButton::make(JoyButton::A, true, 0));
	coop.input(*InputEventJoypadButton::make(JoyButton::A, true, 0));
	coop.update(0.8);
	ASSERT_TRUE(coop.is_device_assigned(6));

	send(InputEventJoypadButton::make(JoyButton::DPAD_UP, true, 0));
	frames(40);
	EXPECT_EQ(presses_of("ui_up_6"), 1);
	EXPECT_EQ(presses_of("ui_up"), 0);
	// The button itself still holds its action after the synthetic release.
	EXPECT_TRUE(input.is_action_pressed("ui_up_6"));
	send(InputEventJoypadButton::make(JoyButton::DPAD_UP, false, 0));
	EXPECT_FALSE(input.is_action_pressed("ui_up_6"));
}

TEST_F(InputServiceTest, WindowFocusMutesOnlyWhenAskedAndAlwaysTells) {
	attach();
	engine::SilentAudioServer audio;
	game::services().attach_audio_server(&audio);
	int lost = 0;
	int regained = 0;
	service().game_lost_focus.connect([&lost] { ++lost; });
	service().game_regained_focus.connect([&regained] { ++regained; });
	game::Settings& settings = game::services().settings();
	audio.set_bus_volume_db(engine::AudioServer::MASTER, -3.0);

	settings.mute_on_focus_lost = false;
	service().on_window_focus_lost();
	EXPECT_DOUBLE_EQ(audio.get_bus_volume_db(engine::AudioServer::MASTER), -3.0);

	settings.mute_on_focus_lost = true;
	service().on_window_focus_lost();
	EXPECT_LE(audio.get_bus_volume_db(engine::AudioServer::MASTER), engine::AudioServer::SILENT_DB);
	service().on_window_focus_gained();
	EXPECT_DOUBLE_EQ(audio.get_bus_volume_db(engine::AudioServer::MASTER),
			engine::AudioServer::linear_to_db(settings.volume.master));
	EXPECT_EQ(lost, 2);
	EXPECT_EQ(regained, 1);

	service().on_back_requested();
	input.update_joy_connection(2, true, "Pad");
	EXPECT_EQ(lost, 3);
	input.update_joy_connection(2, false);
	EXPECT_EQ(lost, 4);
	game::services().attach_audio_server(nullptr);
}

TEST_F(InputServiceTest, TheServiceNodeFeedsEventsAndFramesWhilePaused) {
	attach();
	tree.root().add_child(std::make_unique<game::InputServiceNode>());
	tree.set_pause(true);
	auto pad = InputEventJoypadButton::make(JoyButton::A, true, 0);
	input.dispatch(*pad, &tree);
	EXPECT_TRUE(service().using_gamepad());

	game::CoopService& coop = game::CoopService::get();
	coop.listening_for_inputs = true;
	input.dispatch(*InputEventJoypadButton::make(JoyButton::A, false, 0), &tree);
	input.dispatch(*pad, &tree);
	for (int i = 0; i < 43; ++i) {
		tree.step(1.0 / 60.0);
	}
	EXPECT_TRUE(coop.is_device_assigned(game::CoopService::GAMEPAD_REMAPPED_DEVICE_ID));
}

} // namespace
