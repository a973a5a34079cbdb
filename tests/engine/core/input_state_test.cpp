/*
 * Feeds events through an Input and checks the state it keeps for each action and device, then the
 * delivery of events to the nodes of a SceneTree. parse_input_event only queues an event;
 * flush_buffered_events applies it to the state and passes it to the tree. The fixture installs
 * its Input as the current one, attaches it to a tree and fills a small action table before each
 * test. Just-pressed answers depend on the ticks and frames of that tree, so the order of feed and
 * step calls matters. The delivery tests add listeners that write to a shared journal.
 */
#include "engine/core/input.h"

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::InputEvent;
using engine::InputEventAction;
using engine::InputEventJoypadButton;
using engine::InputEventJoypadMotion;
using engine::InputEventKey;
using engine::JoyAxis;
using engine::JoyButton;

constexpr int ALL = InputEvent::ALL_DEVICES;

// A tree with the input attached to its ticks, and a small action table.
class InputTest : public ::testing::Test {
protected:
	void SetUp() override {
		// Nodes and events look for actions through Input::current(), so the fixture's Input has
		// to be installed before any of them asks.
		Input::set_current(&input);
		input.attach(tree);
		engine::InputMap& map = input.map();
		map.add_action("ui_accept");
		map.action_add_event("ui_accept", *InputEventKey::make(engine::key::ENTER, true, ALL));
		map.action_add_event("ui_accept", *InputEventKey::make(engine::key::SPACE, true, ALL));
		map.add_action("move_left", 0.2f);
		// move_left and move_right share LEFT_X with opposite signs, so one motion event can
		// release the one and press the other.
		map.action_add_event("move_left", *InputEventJoypadMotion::make(JoyAxis::LEFT_X, -1.0f, ALL));
		map.action_add_event("move_left", *InputEventJoypadButton::make(JoyButton::DPAD_LEFT, true, ALL));
		map.add_action("move_right", 0.2f);
		map.action_add_event("move_right", *InputEventJoypadMotion::make(JoyAxis::LEFT_X, 1.0f, ALL));
		map.add_action("move_up", 0.2f);
		map.action_add_event("move_up", *InputEventJoypadMotion::make(JoyAxis::LEFT_Y, -1.0f, ALL));
		map.add_action("move_down", 0.2f);
		map.action_add_event("move_down", *InputEventJoypadMotion::make(JoyAxis::LEFT_Y, 1.0f, ALL));
	}

	// Takes ownership of the event, queues it and flushes at once, so the state is up to date on
	// return. Tests that need an event to stay queued call parse_input_event themselves.
	void feed(std::unique_ptr<InputEvent> event) {
		input.parse_input_event(std::move(event));
		input.flush_buffered_events(&tree);
	}

	// Members are destroyed in reverse order of declaration, so the input goes before the tree it
	// is attached to. Keep this order.
	engine::SceneTree tree;
	Input input;
};

TEST_F(InputTest, SyntheticActionPressesOnlyItsDevice) {
	// ui_down_6 is not in the fixture's table: an action event changes the state by its name
	// alone. A query without a device asks about all devices together.
	feed(InputEventAction::make("ui_down_6", true, 2));
	EXPECT_TRUE(input.is_action_pressed("ui_down_6", 2));
	EXPECT_TRUE(input.is_action_pressed("ui_down_6"));
	EXPECT_FALSE(input.is_action_pressed("ui_down_6", 0));
	EXPECT_FALSE(input.is_action_pressed("ui_down"));

	feed(InputEventAction::make("ui_down_6", true, 3));
	// Device 3 pressed before device 2 let go, so the answer for all devices stays true while the
	// one for device 2 turns false.
	feed(InputEventAction::make("ui_down_6", false, 2));
	EXPECT_FALSE(input.is_action_pressed("ui_down_6", 2));
	EXPECT_TRUE(input.is_action_pressed("ui_down_6", 3));
	EXPECT_TRUE(input.is_action_pressed("ui_down_6")); // still held somewhere
}

TEST_F(InputTest, EventsWaitInTheQueueUntilFlushed) {
	input.parse_input_event(InputEventAction::make("ui_cancel", true, 0));
	EXPECT_EQ(input.buffered_event_count(), 1u);
	EXPECT_FALSE(input.is_action_pressed("ui_cancel"));
	input.flush_buffered_events(&tree);
	EXPECT_EQ(input.buffered_event_count(), 0u);
	EXPECT_TRUE(input.is_action_pressed("ui_cancel"));
}

// A node that writes down what the input state says in each callback.
class Watcher : public engine::Node {
	ENGINE_NODE(Watcher, engine::Node)
public:
	std::vector<std::string> seen;

protected:
	void _physics_process(double) { note("tick"); }
	void _process(double) { note("frame"); }

private:
	// Adds one entry for each edge seen in this callback, the press before the release, labelled
	// with the kind of callback. The tests compare the whole list, so a repeated or missing edge
	// shows up.
	void note(const std::string& when) {
		Input* input = Input::current();
		if (input->is_action_just_pressed("ui_accept")) {
			seen.push_back(when + ":just_pressed");
		}
		if (input->is_action_just_released("ui_accept")) {
			seen.push_back(when + ":just_released");
		}
	}
};

TEST_F(InputTest, JustPressedLastsOneTickAndOneFrame) {
	Watcher& watcher = tree.root().add_child(std::make_unique<Watcher>());
	// A step before any input adds nothing to the list; what follows comes from the key press
	// alone.
	tree.step(1.0 / 60.0);
	feed(InputEventKey::make(engine::key::ENTER, true));
	// Ticks and frames are run by hand here to fit two ticks before one frame. The edge is kept
	// apart for the two: the second tick is silent, yet the frame still sees the press. The full
	// step after it adds nothing.
	tree.physics_step(1.0 / 60.0);
	tree.physics_step(1.0 / 60.0); // a second tick in the same frame sees no new press
	tree.process_frame(1.0 / 60.0);
	tree.step(1.0 / 60.0);
	EXPECT_EQ(watcher.seen, (std::vector<std::string>{"tick:just_pressed", "frame:just_pressed"}));
	EXPECT_TRUE(input.is_action_pressed("ui_accept"));

	watcher.seen.clear();
	feed(InputEventKey::make(engine::key::ENTER, false));
	// The first step reports the release once in its tick and once in its frame, the second step
	// reports nothing.
	tree.step(1.0 / 60.0);
	tree.step(1.0 / 60.0);
	EXPECT_EQ(watcher.seen, (std::vector<std::string>{"tick:just_released", "frame:just_released"}));

	// A tap shorter than a frame still counts as a press and a release.
	watcher.seen.clear();
	feed(InputEventAction::make("ui_accept", true, 0));
	feed(InputEventAction::make("ui_accept", false, 0));
	tree.step(1.0 / 60.0);
	// Both edges are true in the same callback, although the action is no longer held by the time
	// the tick runs.
	EXPECT_EQ(watcher.seen, (std::vector<std::string>{"tick:just_pressed", "tick:just_released", "frame:just_pressed",
									"frame:just_released"}));
	EXPECT_FALSE(input.is_action_pressed("ui_accept"));
}

TEST_F(InputTest, ActionStaysHeldWhileAnyOfItsBindingsIs) {
	// Each binding's hold counts separately. Releasing ENTER leaves SPACE holding the action, and
	// only the second release lets it go.
	feed(InputEventKey::make(engine::key::ENTER, true));
	feed(InputEventKey::make(engine::key::SPACE, true));
	feed(InputEventKey::make(engine::key::ENTER, false));
	EXPECT_TRUE(input.is_action_pressed("ui_accept"));
	feed(InputEventKey::make(engine::key::SPACE, false));
	EXPECT_FALSE(input.is_action_pressed("ui_accept"));

	// Echoes of a held key change nothing.
	auto echo = InputEventKey::make(engine::key::ENTER, true);
	// ENTER is already up at this point, so if an echo were taken for a fresh press the action
	// would turn on here.
	echo->echo = true;
	feed(std::move(echo));
	EXPECT_FALSE(input.is_action_pressed("ui_accept"));
}

TEST_F(InputTest, StickStrengthAndVectorUseTheDeadZone) {
	feed(InputEventJoypadMotion::make(JoyAxis::LEFT_X, -0.6f, 1));
	EXPECT_TRUE(input.is_action_pressed("move_left", 1));
	EXPECT_FALSE(input.is_action_pressed("move_left", 0));
	EXPECT_FLOAT_EQ(input.get_action_strength("move_left", 1), 0.5f); // (0.6 - 0.2) / 0.8
	EXPECT_FLOAT_EQ(input.get_action_raw_strength("move_left"), 0.6f);
	// The axis is the strength of the second action minus that of the first: 0 - 0.5 = -0.5. The
	// joypad axis read below is the stick's own value, signed and without the dead zone applied.
	EXPECT_FLOAT_EQ(input.get_axis("move_left", "move_right", 1), -0.5f);
	EXPECT_FLOAT_EQ(input.get_joy_axis(1, JoyAxis::LEFT_X), -0.6f);

	// Swinging to the other side releases left and presses right.
	feed(InputEventJoypadMotion::make(JoyAxis::LEFT_X, 1.0f, 1));
	EXPECT_FALSE(input.is_action_pressed("move_left", 1));
	EXPECT_FLOAT_EQ(input.get_action_strength("move_right", 1), 1.0f);

	// Full tilt on both axes is clamped to length 1; a nudge inside the dead zone is nothing.
	feed(InputEventJoypadMotion::make(JoyAxis::LEFT_Y, 1.0f, 1));
	engine::Vector2 v = input.get_vector("move_left", "move_right", "move_up", "move_down", 1);
	// Unclamped, (1, 1) would have a length of about 1.414; clamped, each part is about 0.707.
	// Positive y goes with move_down, the fourth argument.
	EXPECT_NEAR(v.length(), 1.0, 1e-6);
	EXPECT_GT(v.x, 0.0);
	EXPECT_GT(v.y, 0.0);
	// 0.1 is below the dead zone of 0.2 that all four actions share, so neither axis adds anything
	// to the vector.
	feed(InputEventJoypadMotion::make(JoyAxis::LEFT_X, 0.1f, 1));
	feed(InputEventJoypadMotion::make(JoyAxis::LEFT_Y, 0.1f, 1));
	EXPECT_EQ(input.get_vector("move_left", "move_right", "move_up", "move_down", 1), engine::Vector2());
}

TEST_F(InputTest, BindingsChangeAtRunTime) {
	// The last argument puts the copy's key binding on device 0. The press therefore counts for
	// device 0, although the action's number is 7.
	input.map().copy_action_for_device("ui_accept", 7, 7, 0);
	feed(InputEventKey::make(engine::key::ENTER, true));
	EXPECT_TRUE(input.is_action_pressed("ui_accept_7", 0));

	// A binding taken out while held no longer holds its action once anything is read again.
	input.map().add_action("ui_info");
	input.map().action_add_event("ui_info", *InputEventJoypadButton::make(JoyButton::Y, true, 0));
	feed(InputEventJoypadButton::make(JoyButton::Y, true, 0));
	EXPECT_TRUE(input.is_action_pressed("ui_info"));
	// With the bindings gone, Y's release matches nothing and can't be what lets the action go.
	// The press and release of X have to leave ui_info up, with no trace of the old hold by Y.
	input.map().action_erase_events("ui_info");
	feed(InputEventJoypadButton::make(JoyButton::Y, false, 0));
	input.map().action_add_event("ui_info", *InputEventJoypadButton::make(JoyButton::X, true, 0));
	feed(InputEventJoypadButton::make(JoyButton::X, true, 0));
	feed(InputEventJoypadButton::make(JoyButton::X, false, 0));
	EXPECT_FALSE(input.is_action_pressed("ui_info"));
}

TEST_F(InputTest, UnpluggedGamepadLetsGoOfItsActions) {
	std::vector<std::pair<int, bool>> changes;
	input.joy_connection_changed.connect([&changes](int device, bool connected) {
		changes.emplace_back(device, connected);
	});
	input.update_joy_connection(2, true, "Sony PS5 Controller");
	EXPECT_EQ(input.get_joy_name(2), "Sony PS5 Controller");
	EXPECT_EQ(input.get_connected_joypads(), std::vector<int>{2});
	feed(InputEventJoypadButton::make(JoyButton::DPAD_LEFT, true, 2));
	EXPECT_TRUE(input.is_joy_button_pressed(2, JoyButton::DPAD_LEFT));
	ASSERT_TRUE(input.is_action_pressed("move_left", 2));

	// No release event is fed for the button. The disconnection itself has to drop the button, the
	// action it held and the stored name, or move_left would stay held.
	input.update_joy_connection(2, false);
	input.update_joy_connection(2, false); // twice: reported once
	EXPECT_FALSE(input.is_action_pressed("move_left"));
	EXPECT_FALSE(input.is_joy_button_pressed(2, JoyButton::DPAD_LEFT));
	EXPECT_EQ(input.get_joy_name(2), "");
	// One entry for each real change: the second disconnection finds the joypad already gone and
	// adds none.
	EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}}));
}

TEST_F(InputTest, FocusLossLetsGoOfEverything) {
	feed(InputEventKey::make(engine::key::ENTER, true));
	// Presses an action from code, without an event, on device 4. Together with the key and the
	// mouse button this gives three kinds of hold to clear.
	input.action_press("ui_pause", 1.0f, 4);
	feed(engine::InputEventMouseButton::make(engine::MouseButton::LEFT, true));
	input.release_pressed_events();
	EXPECT_FALSE(input.is_action_pressed("ui_accept"));
	EXPECT_FALSE(input.is_action_pressed("ui_pause"));
	EXPECT_FALSE(input.is_key_pressed(engine::key::ENTER));
	EXPECT_FALSE(input.is_mouse_button_pressed(engine::MouseButton::LEFT));
	// Letting go this way counts as a release like any other, so the just-released edge shows
	// after the next step.
	tree.step(1.0 / 60.0);
	EXPECT_TRUE(input.is_action_just_released("ui_accept"));
}

// Delivery through the tree: `_input` from the last node in tree order to
// the first, then `_unhandled_input` the same way; a handled event stops.
std::vector<std::string>* journal = nullptr;

// Records each callback in the journal under the node's name and can mark the event as handled at
// either stage. The callbacks write straight through the journal pointer, so it must point to a
// live vector whenever events are delivered.
class Listener : public engine::Node {
	ENGINE_NODE(Listener, engine::Node)
public:
	bool stop_in_input = false;
	bool stop_in_unhandled = false;

protected:
	void _input(InputEvent& event) {
		// The entry is written before the stop is applied, so the node that stops an event is
		// itself in the journal. The suffix shows that the event answers to ui_accept through the
		// installed map.
		journal->push_back("input:" + get_name() + (event.is_action_pressed("ui_accept") ? ":accept" : ""));
		if (stop_in_input) {
			get_tree()->set_input_as_handled();
		}
	}
	void _unhandled_input(InputEvent&) {
		journal->push_back("unhandled:" + get_name());
		if (stop_in_unhandled) {
			get_tree()->set_input_as_handled();
		}
	}
};

class InputDeliveryTest : public InputTest {
protected:
	void SetUp() override {
		// The base set-up comes first, as it installs the Input and attaches it to the tree.
		InputTest::SetUp();
		journal = &entries;
		// The tree order is A, then its child B, then C, so reverse delivery visits C, B, A. The
		// tree owns the nodes; the three pointers only borrow them.
		a = &tree.root().add_child(std::make_unique<Listener>());
		a->set_name("A");
		b = &a->add_child(std::make_unique<Listener>());
		b->set_name("B");
		c = &tree.root().add_child(std::make_unique<Listener>());
		c->set_name("C");
	}
	// Clears the global pointer before the fixture, and the entries it points to, are destroyed.
	void TearDown() override { journal = nullptr; }

	std::vector<std::string> entries;
	Listener* a = nullptr;
	Listener* b = nullptr;
	Listener* c = nullptr;
};

TEST_F(InputDeliveryTest, InputThenUnhandledInReverseTreeOrder) {
	feed(InputEventKey::make(engine::key::ENTER, true));
	EXPECT_EQ(entries, (std::vector<std::string>{"input:C:accept", "input:B:accept", "input:A:accept", "unhandled:C",
							   "unhandled:B", "unhandled:A"}));
}

TEST_F(InputDeliveryTest, HandledEventStops) {
	// B stops the event before its parent A gets it, and the whole unhandled pass is left out as
	// well.
	b->stop_in_input = true;
	feed(InputEventAction::make("ui_accept", true, 0));
	EXPECT_EQ(entries, (std::vector<std::string>{"input:C:accept", "input:B:accept"}));
	EXPECT_TRUE(input.is_action_pressed("ui_accept")); // the state changes however far it went

	entries.clear();
	b->stop_in_input = false;
	c->stop_in_unhandled = true;
	bool gui_saw = false;
	// The hook only notes that it ran and doesn't mark the event as handled. The unhandled pass
	// therefore still starts, and C ends it before B and A.
	tree.set_gui_input_hook([&gui_saw](InputEvent&) { gui_saw = true; });
	feed(InputEventKey::make(engine::key::SPACE, true));
	EXPECT_TRUE(gui_saw);
	EXPECT_EQ(entries, (std::vector<std::string>{"input:C:accept", "input:B:accept", "input:A:accept", "unhandled:C"}));
}

TEST_F(InputDeliveryTest, PausedTreeSkipsPausableListeners) {
	// C runs in spite of the pause and gets both callbacks. A and B keep their default mode and
	// are passed over, while the action state changes as usual.
	c->set_process_mode(engine::ProcessMode::ALWAYS);
	tree.set_pause(true);
	feed(InputEventKey::make(engine::key::ENTER, true));
	EXPECT_EQ(entries, (std::vector<std::string>{"input:C:accept", "unhandled:C"}));
	EXPECT_TRUE(input.is_action_pressed("ui_accept"));
}

} // namespace
