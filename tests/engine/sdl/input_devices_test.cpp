/*
 * Follows input from SDL events to the engine's Input without a window or real devices. Events are
 * filled in by hand and passed to EventPump::translate, which appends to a FrameEvents and sets
 * its flags; EventPump::feed then hands that collection to Input. DeviceNumbers, which gives
 * connected pads small stable numbers, is tested alone. InputDevices is only used with no pad
 * connected.
 */
#include "engine/sdl/input_devices.h"

#include "engine/core/input.h"
#include "engine/sdl/event_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(DeviceNumbers, LowestFreeNumberStaysWhileConnected) {
	engine::DeviceNumbers numbers;
	EXPECT_EQ(numbers.assign(40), 0);
	EXPECT_EQ(numbers.assign(41), 1);
	EXPECT_EQ(numbers.assign(42), 2);
	EXPECT_EQ(numbers.assign(41), 1); // asked again: the same
	// Release returns the number that was held, here 0, so a caller can still tell which pad has
	// gone.
	EXPECT_EQ(numbers.release(40), 0);
	EXPECT_EQ(numbers.find(42), 2); // the others keep theirs
	EXPECT_EQ(numbers.assign(43), 0); // the freed number goes to the next pad
	// Numbers 0, 1 and 2 are now held by 43, 41 and 42, so the next is 3. Below, an id already
	// released and one never seen both give -1.
	EXPECT_EQ(numbers.assign(44), 3);
	EXPECT_EQ(numbers.release(40), -1);
	EXPECT_EQ(numbers.find(99), -1);
}

TEST(InputDevices, MissingMappingFileLeavesTheBuiltInOnes) {
	engine::InputDevices devices;
	EXPECT_EQ(devices.load_mappings("/nonexistent/folder"), 0);
	EXPECT_EQ(devices.count(), 0u);
	// No pad holds number 0, and asking for its name gives an empty text instead of failing.
	EXPECT_EQ(devices.name_of(0), "");
}

SDL_Event key_event(Uint32 type, SDL_Keycode code, SDL_Scancode scancode, Uint8 repeat = 0, Uint16 mod = 0) {
	// Zeroed first, so fields not set here have known values. The key's state field stays 0
	// (SDL_RELEASED) even for a key press, so the pressed flag expected below has to come from the
	// event type.
	SDL_Event event{};
	event.type = type;
	event.key.type = type;
	event.key.keysym.sym = code;
	event.key.keysym.scancode = scancode;
	event.key.keysym.mod = mod;
	event.key.repeat = repeat;
	return event;
}

TEST(EventPump, TranslatesKeys) {
	engine::EventPump pump;
	engine::FrameEvents events;
	// "z" typed at the place of W (an AZERTY keyboard), held so the system repeats it.
	pump.translate(key_event(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_W, 1, KMOD_LSHIFT), events);
	pump.translate(key_event(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), events);
	pump.translate(key_event(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN), events);
	pump.translate(key_event(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11), events);
	// Escape and F11 set their flags and are still delivered as ordinary key events, which makes
	// four in all.
	ASSERT_EQ(events.input.size(), 4u);
	auto* z = dynamic_cast<engine::InputEventKey*>(events.input[0].get());
	ASSERT_NE(z, nullptr);
	// The keycode follows the symbol the layout produces, the physical one the place on the
	// keyboard. Bindings by place therefore work on any layout.
	EXPECT_EQ(z->keycode, engine::key::Z);
	EXPECT_EQ(z->physical_keycode, engine::key::W);
	EXPECT_TRUE(z->pressed);
	EXPECT_TRUE(z->echo);
	EXPECT_TRUE(z->shift);
	EXPECT_EQ(z->device, 0);
	auto* enter = dynamic_cast<engine::InputEventKey*>(events.input[2].get());
	ASSERT_NE(enter, nullptr);
	EXPECT_FALSE(enter->pressed);
	EXPECT_EQ(enter->physical_keycode, engine::key::ENTER);
	EXPECT_TRUE(events.escape_pressed);
	EXPECT_TRUE(events.fullscreen_pressed);
	EXPECT_EQ(engine::EventPump::physical_key(SDL_SCANCODE_F1), engine::key::F1);
	EXPECT_EQ(engine::EventPump::physical_key(SDL_SCANCODE_0), engine::key::KEY_0);
}

TEST(EventPump, TranslatesMouse) {
	engine::EventPump pump;
	engine::FrameEvents events;
	SDL_Event motion{};
	motion.type = SDL_MOUSEMOTION;
	motion.motion.x = 300;
	motion.motion.y = 200;
	motion.motion.xrel = -4;
	pump.translate(motion, events);
	SDL_Event button{};
	button.type = SDL_MOUSEBUTTONDOWN;
	button.button.button = SDL_BUTTON_RIGHT;
	button.button.x = 310;
	button.button.y = 210;
	button.button.clicks = 2;
	pump.translate(button, events);
	SDL_Event wheel{};
	wheel.type = SDL_MOUSEWHEEL;
	wheel.wheel.y = -2;
	pump.translate(wheel, events);

	// Three SDL events give four engine events, because a wheel turn becomes a press followed by a
	// release.
	ASSERT_EQ(events.input.size(), 4u);
	auto* moved = dynamic_cast<engine::InputEventMouseMotion*>(events.input[0].get());
	ASSERT_NE(moved, nullptr);
	EXPECT_EQ(moved->position, engine::Vector2(300, 200));
	EXPECT_EQ(moved->relative, engine::Vector2(-4, 0));
	auto* right = dynamic_cast<engine::InputEventMouseButton*>(events.input[1].get());
	ASSERT_NE(right, nullptr);
	EXPECT_EQ(right->button_index, engine::MouseButton::RIGHT);
	EXPECT_TRUE(right->double_click);
	auto* notch_down = dynamic_cast<engine::InputEventMouseButton*>(events.input[2].get());
	auto* notch_up = dynamic_cast<engine::InputEventMouseButton*>(events.input[3].get());
	ASSERT_NE(notch_down, nullptr);
	ASSERT_NE(notch_up, nullptr);
	EXPECT_EQ(notch_down->button_index, engine::MouseButton::WHEEL_DOWN);
	EXPECT_TRUE(notch_down->pressed);
	EXPECT_FALSE(notch_up->pressed);
	// The sign of the wheel's y picks the direction and its size becomes the factor: -2 is
	// WHEEL_DOWN with 2.0.
	EXPECT_DOUBLE_EQ(notch_down->factor, 2.0);
	EXPECT_EQ(notch_down->position, engine::Vector2(310, 210)); // where the pointer last was
}

TEST(EventPump, IgnoresGamepadsItDoesNotKnow) {
	engine::InputDevices devices;
	engine::EventPump pump(&devices);
	engine::FrameEvents events;
	SDL_Event button{};
	button.type = SDL_CONTROLLERBUTTONDOWN;
	// No pad was added, so id 77 has no number. Its button must not be credited to some other pad,
	// and its removal must not report a disconnect for a pad that was never announced.
	button.cbutton.which = 77;
	button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
	pump.translate(button, events);
	SDL_Event removed{};
	removed.type = SDL_CONTROLLERDEVICEREMOVED;
	removed.cdevice.which = 77;
	pump.translate(removed, events);
	EXPECT_TRUE(events.input.empty());
	EXPECT_TRUE(events.joypads.empty());
}

TEST(EventPump, FeedHandsOverGamepadsAndReleasesOnFocusLoss) {
	engine::Input input;
	input.map().add_action("ui_accept");
	input.map().action_add_event("ui_accept", *engine::InputEventKey::make(engine::key::ENTER, true, -1));
	input.dispatch(*engine::InputEventKey::make(engine::key::ENTER, true));
	// The action has to be held at this point, or the check after feed that it was released would
	// prove nothing.
	ASSERT_TRUE(input.is_action_pressed("ui_accept"));

	engine::EventPump pump;
	engine::FrameEvents events;
	SDL_Event focus{};
	focus.type = SDL_WINDOWEVENT;
	focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
	pump.translate(focus, events);
	pump.translate(key_event(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE), events);
	// Added by hand in place of a real pad connecting: number 1, connected, and its name.
	events.joypads.push_back({1, true, "Nintendo Switch Pro Controller"});
	EXPECT_TRUE(events.focus_lost);

	engine::EventPump::feed(events, input);
	EXPECT_FALSE(input.is_action_pressed("ui_accept"));
	EXPECT_EQ(input.get_joy_name(1), "Nintendo Switch Pro Controller");
	// Only the space key is buffered; neither the release on focus loss nor the new pad counts as
	// an event. The list is left empty, so feeding the same FrameEvents again would not deliver
	// the key twice.
	EXPECT_EQ(input.buffered_event_count(), 1u);
	EXPECT_TRUE(events.input.empty());
}

} // namespace
