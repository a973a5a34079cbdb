/*
 * Checks how the bindings stored in an InputMap are matched against incoming events, and how an
 * InputEvent's own action queries reach the map of the installed Input. Most tests build a local
 * map, add an action before binding events to it, then read back a match result or the stored
 * list. Bindings and queried events are the same InputEvent types; a binding usually carries
 * ALL_DEVICES, while an event comes from one device. The last two tests cover the installed Input
 * and the duplication of events.
 */
#include "engine/core/input_map.h"

#include "engine/core/input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::InputEvent;
using engine::InputEventJoypadButton;
using engine::InputEventJoypadMotion;
using engine::InputEventKey;
using engine::InputEventMouseButton;
using engine::InputMap;
using engine::JoyAxis;
using engine::JoyButton;

constexpr int ALL = InputEvent::ALL_DEVICES;

TEST(InputMap, AxisBindingAppliesDeadZoneAndDirection) {
	InputMap map;
	map.add_action("move_left", 0.5f);
	// The sign of the binding's axis value picks the half of the axis that presses the action;
	// here negative values of LEFT_X do.
	InputEventJoypadMotion left(JoyAxis::LEFT_X, -1.0f);
	left.device = InputEvent::ALL_DEVICES;
	map.action_add_event("move_left", left);

	struct Case {
		float value;
		bool pressed;
		float strength;
		float raw;
	};
	// Strength is rescaled beyond the dead zone as (|value| - 0.5) / (1 - 0.5), so -0.75 gives
	// 0.25 / 0.5 = 0.5, while the raw strength is the plain magnitude. At the edge the action is
	// pressed with strength 0, so pressed can't be worked out from strength alone.
	const Case cases[] = {
			{-0.3f, false, 0.0f, 0.3f}, // inside the dead zone: held a little, not pressed
			{-0.5f, true, 0.0f, 0.5f},  // at the edge
			{-0.75f, true, 0.5f, 0.75f},
			{-1.0f, true, 1.0f, 1.0f},
			{0.8f, false, 0.0f, 0.0f}, // the other way releases
			{0.0f, false, 0.0f, 0.0f},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.value);
		InputEventJoypadMotion motion(JoyAxis::LEFT_X, c.value);
		motion.device = 3;
		InputMap::EventMatch match = map.event_match(motion, "move_left");
		// A match only says that the event belongs to the bound axis. It holds for values that
		// don't press too, which is how a swing back can be told as a release.
		EXPECT_TRUE(match.matched);
		EXPECT_EQ(match.pressed, c.pressed);
		EXPECT_FLOAT_EQ(match.strength, c.strength);
		EXPECT_FLOAT_EQ(match.raw_strength, c.raw);
	}
	// Another axis is no match at all, unlike the wrong direction on the bound axis.
	InputEventJoypadMotion other_axis(JoyAxis::LEFT_Y, -1.0f);
	EXPECT_FALSE(map.event_match(other_axis, "move_left").matched);
}

// The per-device copies as the co-op input service builds them: joypad
// bindings on joypad r (joypad 0 for the co-op gamepad copy 6), key bindings
// on device r (the keyboard, device 0, for the co-op keyboard copy 7).
TEST(InputMap, DeviceCopiesMatchOnlyTheirDevice) {
	InputMap map;
	map.add_action("ui_accept", 0.3f);
	map.action_add_event("ui_accept", *InputEventJoypadButton::make(JoyButton::A, true, ALL));
	map.action_add_event("ui_accept", *InputEventKey::make(engine::key::ENTER, true, ALL));
	map.action_add_event("ui_accept", *InputEventMouseButton::make(engine::MouseButton::LEFT, true));
	// For r = 6 the call gets (6, 0, 6), pad bindings on joypad 0 and keys on device 6; for r = 7
	// it gets (7, 7, 0). Copy 0 has device 0 for both.
	for (int r = 0; r < 8; ++r) {
		ASSERT_TRUE(map.copy_action_for_device("ui_accept", r, r == 6 ? 0 : r, r == 7 ? 0 : r));
	}
	EXPECT_FALSE(map.copy_action_for_device("no_such_action", 0, 0, 0));

	EXPECT_EQ(InputMap::device_action_name("ui_accept", 6), "ui_accept_6");
	EXPECT_FLOAT_EQ(map.action_get_deadzone("ui_accept_4"), 0.3f);
	EXPECT_EQ(map.action_get_events("ui_accept_3").size(), 2u); // the mouse button is not copied

	auto pad0 = InputEventJoypadButton::make(JoyButton::A, true, 0);
	auto enter = InputEventKey::make(engine::key::ENTER, true, 0);
	struct Case {
		const char* action;
		bool button;
		bool key;
	};
	const Case cases[] = {
			{"ui_accept", true, true},   {"ui_accept_0", true, true},  {"ui_accept_6", true, false},
			{"ui_accept_7", false, true}, {"ui_accept_1", false, false},
	};
	// Both events come from device 0. Copy 0 answers to both, copies 6 and 7 to one each, and copy
	// 1 to neither, as its two bindings sit on device 1.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.action);
		EXPECT_EQ(map.event_match(*pad0, c.action).pressed, c.button);
		EXPECT_EQ(map.event_match(*enter, c.action).pressed, c.key);
	}
	EXPECT_TRUE(map.event_match(*InputEventJoypadButton::make(JoyButton::A, true, 2), "ui_accept_2").pressed);
}

TEST(InputMap, ExistingActionsAndBindingsAreKept) {
	InputMap map;
	EXPECT_TRUE(map.add_action("ui_cancel", 0.2f));
	// Adding a name a second time returns false and leaves the first dead zone in place. An empty
	// name is refused as well.
	EXPECT_FALSE(map.add_action("ui_cancel", 0.9f));
	EXPECT_FLOAT_EQ(map.action_get_deadzone("ui_cancel"), 0.2f);
	EXPECT_FALSE(map.add_action(""));

	auto escape = InputEventKey::make(engine::key::ESCAPE, true, ALL);
	EXPECT_TRUE(map.action_add_event("ui_cancel", *escape));
	EXPECT_FALSE(map.action_add_event("ui_cancel", *escape));
	// The device is part of what makes a binding distinct, so the same key on device 2 becomes a
	// second entry.
	EXPECT_TRUE(map.action_add_event("ui_cancel", *InputEventKey::make(engine::key::ESCAPE, true, 2))); // another device
	EXPECT_FALSE(map.action_add_event("missing", *escape));
	EXPECT_EQ(map.action_get_events("ui_cancel").size(), 2u);
	EXPECT_TRUE(map.action_get_events("missing").empty());

	map.add_action("ui_up");
	EXPECT_EQ(map.get_actions(), (std::vector<std::string>{"ui_cancel", "ui_up"}));
	map.erase_action("ui_cancel");
	EXPECT_FALSE(map.has_action("ui_cancel"));
	EXPECT_TRUE(map.has_action("ui_up"));
}

TEST(InputMap, PhysicalKeyBindingMatchesByPlace) {
	InputMap map;
	map.add_action("ui_up");
	// Only the physical key code is set, so this binding is compared by the key's place and not by
	// what it types.
	InputEventKey physical_w;
	physical_w.physical_keycode = engine::key::W;
	physical_w.device = InputEvent::ALL_DEVICES;
	map.action_add_event("ui_up", physical_w);

	// An AZERTY keyboard: the key at W's place types "z".
	InputEventKey typed(engine::key::Z, true);
	typed.physical_keycode = engine::key::W;
	EXPECT_TRUE(map.event_match(typed, "ui_up").pressed);
	InputEventKey w_elsewhere(engine::key::W, true);
	w_elsewhere.physical_keycode = engine::key::Z;
	EXPECT_FALSE(map.event_match(w_elsewhere, "ui_up").matched);
}

TEST(InputMap, GamepadBindingsCanBeTakenOutOfCopies) {
	InputMap map;
	map.add_action("move_left");
	map.action_add_event("move_left", *InputEventJoypadButton::make(JoyButton::DPAD_LEFT, true, ALL));
	map.action_add_event("move_left", *InputEventJoypadMotion::make(JoyAxis::LEFT_X, -1.0f, ALL));
	map.action_add_event("move_left", *InputEventKey::make(engine::key::A, true, ALL));
	map.copy_action_for_device("move_left", 0, 0, 0);
	// The predicate is asked about the bindings of the copy, and those it returns true for are
	// erased and counted. The copy has its own list, so the source action keeps all three.
	int removed = map.action_erase_events_if("move_left_0", [](const InputEvent& binding) {
		return binding.is_class("InputEventJoypadButton") || binding.is_class("InputEventJoypadMotion");
	});
	EXPECT_EQ(removed, 2);
	EXPECT_EQ(map.action_get_events("move_left_0").size(), 1u);
	EXPECT_EQ(map.action_get_events("move_left").size(), 3u);
}

TEST(InputEvent, AsksTheInstalledInputMap) {
	auto enter = InputEventKey::make(engine::key::ENTER, true);
	EXPECT_FALSE(enter->is_action("ui_accept")); // nothing installed
	{
		// The scope sets the life of this Input: leaving it destroys the object, and the checks
		// after the scope expect no current Input again.
		engine::Input input;
		engine::Input::set_current(&input);
		input.map().add_action("ui_accept");
		input.map().action_add_event("ui_accept", *InputEventKey::make(engine::key::ENTER, true, ALL));
		EXPECT_TRUE(enter->is_action("ui_accept"));
		EXPECT_TRUE(enter->is_action_pressed("ui_accept"));
		EXPECT_FALSE(enter->is_action_released("ui_accept"));
		EXPECT_FLOAT_EQ(enter->get_action_strength("ui_accept"), 1.0f);
		EXPECT_TRUE(InputEventKey::make(engine::key::ENTER, false)->is_action_released("ui_accept"));
		EXPECT_FALSE(enter->is_action("ui_cancel"));

		// An echo is a repeat from a key held down. It counts as a press only when the second
		// argument allows it.
		auto echo = InputEventKey::make(engine::key::ENTER, true);
		echo->echo = true;
		EXPECT_FALSE(echo->is_action_pressed("ui_accept"));
		EXPECT_TRUE(echo->is_action_pressed("ui_accept", true));

		// Action names are compared whole, so an event for ui_down_6 is none for ui_down.
		engine::InputEventAction action("ui_down_6", true, 0);
		EXPECT_TRUE(action.is_action_pressed("ui_down_6")); // needs no entry in the map
		EXPECT_FALSE(action.is_action("ui_down"));
	}
	EXPECT_EQ(engine::Input::current(), nullptr); // uninstalled when destroyed
	EXPECT_FALSE(enter->is_action("ui_accept"));
}

TEST(InputEvent, DuplicateCopiesKindAndFields) {
	InputEventJoypadMotion motion(JoyAxis::RIGHT_Y, -0.4f);
	motion.device = 5;
	motion.handled = true;
	// The caller owns the new object, which has the same concrete type as the source. The handled
	// mark is not carried over, so a copy starts out undelivered.
	std::unique_ptr<InputEvent> copy = motion.duplicate();
	auto* typed = dynamic_cast<InputEventJoypadMotion*>(copy.get());
	ASSERT_NE(typed, nullptr);
	EXPECT_EQ(typed->axis, JoyAxis::RIGHT_Y);
	EXPECT_FLOAT_EQ(typed->axis_value, -0.4f);
	EXPECT_EQ(typed->device, 5);
	EXPECT_FALSE(typed->handled);
}

} // namespace
