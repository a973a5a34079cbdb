/*
 * Gives menu tests a headless engine, fresh game services and one full-screen control that widgets
 * and focus emulators are added to. The event helpers send input through the input state and the
 * tree, and watched controls write what they signal into a journal. Events are delivered within
 * the call, while anything that waits for time needs frame(). start_coop() sets up players and run
 * data; emulators are added separately with add_emulator().
 */
#pragma once

#include "game/singletons/coop_service.h"
#include "game/singletons/focus_emulator_signal.h"
#include "game/singletons/input_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/ui/menus/global/focus_emulator.h"
#include "game/ui/menus/global/focus_emulator_base_data.h"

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

namespace test {

// Fresh services with the project's action table and its per-device copies,
// a tree with a GUI on a 1280x720 screen, and a screen control as the
// current scene. The clock only moves when a test calls frame().
class MenuFixture : public ::testing::Test {
public:
	// The reset comes first, so that the input and tree below are attached to services no earlier
	// test has touched. A derived fixture must call this before it uses screen, which is null
	// until then.
	void SetUp() override {
		game::Services::reset_for_tests();
		engine::Input::set_current(&input);
		input.map() = game::InputService::default_action_table();
		// The left stick moves the cursors too (the project binds it to movement only).
		const std::pair<const char*, float> stick_directions[] = {
				{"ui_left", -1.0f}, {"ui_right", 1.0f}, {"ui_up", -1.0f}, {"ui_down", 1.0f}};
		for (const auto& [action, sign] : stick_directions) {
			// The character after "ui_" picks the axis: 'u' and 'd' give LEFT_Y, anything else
			// LEFT_X. So ui_up becomes LEFT_Y at -1.0 and ui_right LEFT_X at 1.0.
			bool vertical = action[3] == 'u' || action[3] == 'd';
			input.map().action_add_event(action, *engine::InputEventJoypadMotion::make(
					vertical ? engine::JoyAxis::LEFT_Y : engine::JoyAxis::LEFT_X, sign, engine::InputEvent::ALL_DEVICES));
		}
		game::InputService::get().attach_input(&input);
		game::services().attach_scene_tree(&tree);
		screen = &tree.root().add_child(std::make_unique<engine::Control>());
		screen->set_name("Screen");
		screen->set_size({1280, 720});
		tree.set_current_scene(screen);
	}
	// The input and the tree are members and die with the fixture, while the services live on, so
	// the pointers handed out in SetUp() are taken back here.
	void TearDown() override {
		tree.root().remove_child(*screen);
		game::services().attach_scene_tree(nullptr);
		game::InputService::get().attach_input(nullptr);
		engine::Input::set_current(nullptr);
	}

	// A co-op run of `players`: player 0 on the keyboard (device 7), the
	// others on engine gamepads 1, 2 and 3 (devices 1 to 3).
	void start_coop(int players) {
		game::CoopService& coop = game::CoopService::get();
		coop.listening_for_inputs = true;
		for (int i = 0; i < players; ++i) {
			std::unique_ptr<engine::InputEvent> join;
			if (i == 0) {
				join = engine::InputEventKey::make(engine::key::ENTER, true);
			} else {
				join = engine::InputEventJoypadButton::make(engine::JoyButton::A, true, i);
			}
			// No tree is passed, unlike in send(): the event updates the input state and is then
			// given to the co-op service by hand, so it is not offered to the controls.
			input.dispatch(*join);
			coop.input(*join);
			coop.update(1.0);
			std::unique_ptr<engine::InputEvent> release;
			if (i == 0) {
				release = engine::InputEventKey::make(engine::key::ENTER, false);
			} else {
				release = engine::InputEventJoypadButton::make(engine::JoyButton::A, false, i);
			}
			// The release keeps the join button from still counting as held when the test itself
			// begins.
			input.dispatch(*release);
			coop.input(*release);
		}
		coop.listening_for_inputs = false;
		// A mismatch returns from this function only: the run data stays unset and the calling
		// test goes on.
		ASSERT_EQ(static_cast<int>(coop.connected_players().size()), players);
		game::RunData::get().is_coop_run = true;
		game::RunData::get().set_player_count(players);
	}

	static std::shared_ptr<game::FocusEmulatorBaseData> base(std::string path, bool apply_player_color = false) {
		auto data = std::make_shared<game::FocusEmulatorBaseData>();
		data->path = std::move(path);
		data->apply_player_color = apply_player_color;
		return data;
	}
	// An emulator for `player` under the screen, with `bases` (paths from the emulator).
	game::FocusEmulator& add_emulator(int player, std::vector<std::shared_ptr<game::FocusEmulatorBaseData>> bases) {
		auto emulator = std::make_unique<game::FocusEmulator>();
		// Names count from 1 and indexes from 0, so player 2 gets "FocusEmulator3".
		emulator->set_name("FocusEmulator" + std::to_string(player + 1));
		// The paths and the player index are set before the emulator joins the screen, so they are
		// in place when it enters the tree.
		emulator->focus_base_data = std::move(bases);
		emulator->set_player_index(player);
		return screen->add_child(std::move(emulator));
	}

	template <class T = engine::Button>
	T& put(engine::Node& parent, const std::string& name, engine::Rect2 rect) {
		auto control = std::make_unique<T>();
		control->set_name(name);
		control->set_focus_mode(engine::Control::FocusMode::ALL);
		T& ref = parent.add_child(std::move(control));
		ref.set_position(rect.position);
		ref.set_size(rect.size);
		return ref;
	}
	engine::Control& area(const std::string& name) {
		auto control = std::make_unique<engine::Control>();
		control->set_name(name);
		engine::Control& ref = screen->add_child(std::move(control));
		ref.set_size({1280, 720});
		return ref;
	}

	// Writes "in:Name:player", "out:Name:player", "pressed:...", "toggled:...:on".
	void watch(engine::Control& control) {
		std::string name = control.get_name();
		engine::Control* self = &control;
		// The player index is looked up when the signal fires, since it can differ from one signal
		// to the next. The name is copied once, so a later rename does not reach the journal.
		auto tag = [self] { return std::to_string(game::FocusEmulatorSignal::get().get_player_index(self)); };
		control.focus_entered.connect(self, [this, name, tag] { journal.push_back("in:" + name + ":" + tag()); });
		control.focus_exited.connect(self, [this, name, tag] { journal.push_back("out:" + name + ":" + tag()); });
		// For a control that is not a button the cast gives null, and just the focus entries are
		// written.
		if (auto* button = dynamic_cast<engine::BaseButton*>(self)) {
			button->pressed.connect(self, [this, name, tag] { journal.push_back("pressed:" + name + ":" + tag()); });
			button->toggled.connect(self, [this, name, tag](bool on) {
				journal.push_back("toggled:" + name + ":" + tag() + (on ? ":on" : ":off"));
			});
		}
	}

	// Delivers an event through the input state and the tree; answers whether it was consumed.
	bool send(engine::InputEvent& event) {
		input.dispatch(event, &tree);
		return event.handled;
	}
	bool key(int keycode, bool pressed = true, bool echo = false) {
		auto event = engine::InputEventKey::make(keycode, pressed);
		event->physical_keycode = keycode;
		event->echo = echo;
		return send(*event);
	}
	// Press then release; answers whether the press was consumed.
	bool tap(int keycode) {
		bool used = key(keycode, true);
		key(keycode, false);
		return used;
	}
	bool pad(engine::JoyButton button, int engine_device, bool pressed = true) {
		return send(*engine::InputEventJoypadButton::make(button, pressed, engine_device));
	}
	bool pad_tap(engine::JoyButton button, int engine_device) {
		bool used = pad(button, engine_device, true);
		pad(button, engine_device, false);
		return used;
	}
	// Sends one motion with no return to the centre, unlike pad_tap(); a test that wants the stick
	// at rest sends 0 itself.
	bool stick(engine::JoyAxis axis, float value, int engine_device) {
		return send(*engine::InputEventJoypadMotion::make(axis, value, engine_device));
	}
	void frame(double delta = 1.0 / 60.0) { tree.step(delta); }

	// Members are built in this order and destroyed in reverse, so the log is there before the
	// others and outlives them. The GUI must stay below the tree it is installed into.
	engine::LogCapture log;
	engine::SdlContext sdl{{.headless = true}};
	engine::Input input;
	engine::SceneTree tree;
	engine::Gui& gui = engine::Gui::install(
			tree, {.content_dir = test::content_dir(), .font_dir = "", .viewport_size = {1280, 720}});
	engine::Control* screen = nullptr;
	std::vector<std::string> journal;
};

} // namespace test
