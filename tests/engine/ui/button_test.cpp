/*
 * Drives buttons with keys, clicks and direct calls, and checks their signals, state, look and
 * size. The signal tests call watch first, which appends a word to the shared events list for each
 * signal, so both the set and the order of signals can be compared. Input goes through the
 * fixture's tree, so focus, position and the disabled state decide whether a button reacts.
 */
#include "engine/ui/button.h"

#include "engine/ui/check_button.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_button.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::BaseButton;
using engine::Button;
using engine::Vector2;

class ButtonTest : public test::UiFixture {
protected:
	// Records the button's signals.
	void watch(BaseButton& button) {
		// The lambdas write into the fixture's list, which the tests clear between phases.
		button.pressed.connect(&button, [this] { events.push_back("pressed"); });
		button.button_down.connect(&button, [this] { events.push_back("down"); });
		button.button_up.connect(&button, [this] { events.push_back("up"); });
		button.toggled.connect(&button, [this](bool on) { events.push_back(on ? "toggled:on" : "toggled:off"); });
	}
	std::vector<std::string> events;
};

// With a key, the press is reported on the way down, between down and up. Once disabled, the
// button ignores the accept action, a click and a direct press call alike.
TEST_F(ButtonTest, AcceptPressesTheFocusedButtonButNotADisabledOne) {
	auto& button = add(std::make_unique<Button>("Start"));
	watch(button);
	button.grab_focus();
	tap_key(engine::key::ENTER);
	EXPECT_EQ(events, (std::vector<std::string>{"down", "pressed", "up"}));

	events.clear();
	button.set_disabled(true);
	// The action has to come back unhandled, so a disabled button doesn't swallow it.
	bool handled = action("ui_accept");
	EXPECT_TRUE(events.empty());
	EXPECT_FALSE(handled);
	click(button.get_global_rect().get_center());
	EXPECT_TRUE(events.empty());
	button.press();
	EXPECT_TRUE(events.empty());
}

// With the mouse the press waits for the release, so it comes after up and depends on where the
// pointer is then; (5, 5) is outside a button placed at (100, 100).
TEST_F(ButtonTest, AClickPressesOnReleaseInside) {
	auto& button = add(std::make_unique<Button>("Shop"));
	button.set_position({100, 100});
	watch(button);
	click(button.get_global_rect().get_center());
	EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "pressed"}));
	EXPECT_TRUE(button.has_focus()); // a click takes the focus

	// Pressed inside, released outside: no press.
	events.clear();
	engine::InputEventMouseButton down(engine::MouseButton::LEFT, true);
	down.position = button.get_global_rect().get_center();
	input.dispatch(down, &tree);
	engine::InputEventMouseButton up(engine::MouseButton::LEFT, false);
	up.position = {5, 5};
	input.dispatch(up, &tree);
	EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

// The toggled signal comes before pressed, so the new state is already reported when pressed
// arrives.
TEST_F(ButtonTest, ToggleModeFlipsAndReportsTheState) {
	auto& check = add(std::make_unique<engine::CheckButton>("Screen shake"));
	watch(check);
	check.grab_focus();
	tap_key(engine::key::ENTER);
	EXPECT_TRUE(check.is_pressed());
	tap_key(engine::key::ENTER);
	EXPECT_FALSE(check.is_pressed());
	EXPECT_EQ(events, (std::vector<std::string>{"down", "toggled:on", "pressed", "up", "down", "toggled:off", "pressed", "up"}));
	events.clear();
	check.set_pressed_no_signal(true);
	// The state is already on, so setting it again is silent. Turning it off from code reports
	// toggled, but not pressed.
	check.set_pressed(true);
	EXPECT_TRUE(events.empty());
	check.set_pressed(false);
	EXPECT_EQ(events, (std::vector<std::string>{"toggled:off"}));
}

TEST_F(ButtonTest, DrawModeFollowsHoverPressAndDisabled) {
	auto& button = add(std::make_unique<Button>("Go"));
	button.set_position({10, 10});
	EXPECT_EQ(button.get_draw_mode(), BaseButton::DrawMode::NORMAL);
	engine::InputEventMouseMotion motion;
	motion.position = button.get_global_rect().get_center();
	input.dispatch(motion, &tree);
	EXPECT_TRUE(button.is_hovered());
	EXPECT_EQ(button.get_draw_mode(), BaseButton::DrawMode::HOVER);
	engine::InputEventMouseButton down(engine::MouseButton::LEFT, true);
	down.position = motion.position;
	input.dispatch(down, &tree);
	EXPECT_EQ(button.get_draw_mode(), BaseButton::DrawMode::HOVER_PRESSED);
	// The pointer is still over the button and the mouse still down, yet disabled takes precedence
	// over both.
	button.set_disabled(true);
	EXPECT_EQ(button.get_draw_mode(), BaseButton::DrawMode::DISABLED);
	EXPECT_EQ(button.get_current_stylebox(), button.get_theme_stylebox("disabled"));
}

TEST_F(ButtonTest, SizesToItsTextAndStyle) {
	auto& button = add(std::make_unique<Button>("Options"));
	// Kept as a copy from before the text changes, to show that a longer text widens the button by
	// itself.
	Vector2 min = button.get_combined_minimum_size();
	auto style = button.get_theme_stylebox("normal");
	ASSERT_NE(style, nullptr);
	EXPECT_GT(min.x, style->get_minimum_size().x + 40);
	button.set_text("Options and more options");
	EXPECT_GT(button.get_size().x, min.x);

	auto& image = add(std::make_unique<engine::TextureButton>());
	image.set_texture_normal("art/test/crate.png");
	EXPECT_EQ(image.get_size(), gui.texture_size("art/test/crate.png"));
	// Guards the comparison above, which two zero sizes would also pass.
	EXPECT_GT(image.get_size().x, 0.0);
}

} // namespace
