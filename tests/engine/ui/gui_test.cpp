/*
 * Sends events through the input system into the tree and checks who gets them: _input handlers
 * first, then the GUI, then _unhandled_input if nobody marked the event handled. A listener node
 * under the root records both ends of that path, while signals on the controls record the middle.
 * The later tests cover what else hangs on the GUI object: input while the tree is paused,
 * tooltips that wait for stepped time, and the sizes of images.
 */
#include "engine/ui/gui.h"

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Control;
using engine::InputEvent;

// Counts what reaches the tree's input callbacks around the GUI.
class Listener : public engine::Node {
	ENGINE_NODE(Listener, engine::Node)
public:
	std::vector<std::string> seen;
	bool eat_in_input = false;

protected:
	// Marking the event handled here keeps it from the GUI and from _unhandled_input, which is how
	// a test plays a game node that takes the input first.
	void _input(InputEvent& event) {
		seen.push_back("input");
		if (eat_in_input) {
			event.handled = true;
		}
	}
	void _unhandled_input(InputEvent&) { seen.push_back("unhandled"); }
};

// The tree owns the listener, so the fixture keeps a plain pointer that is good for as long as the
// tree is.
class GuiTest : public test::UiFixture {
protected:
	void SetUp() override { listener = &tree.root().add_child(std::make_unique<Listener>()); }
	Listener* listener = nullptr;
};

TEST_F(GuiTest, UnhandledInputDoesNotSeeWhatTheGuiUsed) {
	auto& button = add(std::make_unique<Button>("Play"));
	int presses = 0;
	button.pressed.connect(&button, [&] { ++presses; });
	button.grab_focus();

	// The event is a named variable because dispatch writes its handled flag, which is read
	// afterwards.
	engine::InputEventKey enter(engine::key::ENTER, true);
	input.dispatch(enter, &tree);
	EXPECT_EQ(presses, 1);
	EXPECT_TRUE(enter.handled);
	EXPECT_EQ(listener->seen, std::vector<std::string>{"input"});

	// An event no control uses goes on to _unhandled_input.
	listener->seen.clear();
	// The button still has the focus, but F5 means nothing to it, so the event stays unhandled and
	// travels on.
	engine::InputEventKey other(engine::key::F5, true);
	input.dispatch(other, &tree);
	EXPECT_EQ(listener->seen, (std::vector<std::string>{"input", "unhandled"}));

	// One an _input handler takes never reaches the GUI.
	listener->seen.clear();
	listener->eat_in_input = true;
	engine::InputEventKey again(engine::key::ENTER, true);
	input.dispatch(again, &tree);
	EXPECT_EQ(presses, 1);
	EXPECT_EQ(listener->seen, std::vector<std::string>{"input"});
}

TEST_F(GuiTest, MouseGoesToTheTopmostControlAndFollowsTheFilters) {
	auto& back = add(std::make_unique<engine::Panel>());
	back.set_size({400, 400});
	auto& front = back.add_child(std::make_unique<Control>());
	front.set_size({100, 100});
	// PASS lets the control receive the event and then hands the same event to its parent. The
	// panel keeps its default filter, which ends the climb.
	front.mouse_filter = Control::MouseFilter::PASS;
	std::vector<std::string> got;
	back.gui_input.connect(&back, [&](InputEvent*) { got.push_back("back"); });
	front.gui_input.connect(&front, [&](InputEvent*) { got.push_back("front"); });

	engine::InputEventMouseButton click(engine::MouseButton::LEFT, true);
	click.position = {50, 50};
	input.dispatch(click, &tree);
	EXPECT_EQ(got, (std::vector<std::string>{"front", "back"})); // passed up, stopped at the panel
	EXPECT_TRUE(click.handled);
	EXPECT_EQ(gui.control_at({50, 50}), &front);

	got.clear();
	// IGNORE takes a control out of the hit test, so the same point now finds the parent behind
	// it.
	front.mouse_filter = Control::MouseFilter::IGNORE;
	EXPECT_EQ(gui.control_at({50, 50}), &back);
	back.mouse_filter = Control::MouseFilter::IGNORE;
	EXPECT_EQ(gui.control_at({50, 50}), nullptr);
	// A fresh event is needed, as the first click is already marked handled.
	engine::InputEventMouseButton through(engine::MouseButton::LEFT, true);
	through.position = {50, 50};
	input.dispatch(through, &tree);
	EXPECT_TRUE(got.empty());
	EXPECT_FALSE(through.handled);
	EXPECT_EQ(listener->seen.back(), "unhandled");
}

TEST_F(GuiTest, APausedTreeStillDrivesAPauseModePanel) {
	auto& game_button = add(std::make_unique<Button>("In game"));
	auto& pause_menu = add(std::make_unique<engine::VBoxContainer>());
	pause_menu.set_process_mode(engine::ProcessMode::ALWAYS);
	// Placed below the game's button, so that moving up from Resume has a paused control to run
	// into.
	pause_menu.set_position({0, 200});
	auto& resume = pause_menu.add_child(std::make_unique<Button>("Resume"));
	auto& quit = pause_menu.add_child(std::make_unique<Button>("Quit"));
	int game_presses = 0, resumed = 0, quits = 0;
	game_button.pressed.connect(&game_button, [&] { ++game_presses; });
	resume.pressed.connect(&resume, [&] { ++resumed; });
	quit.pressed.connect(&quit, [&] { ++quits; });

	tree.set_pause(true);
	resume.grab_focus();
	// Focus moves need no frame step, and they work here because the menu's ALWAYS mode is
	// inherited by its two buttons.
	tap_key(engine::key::DOWN);
	EXPECT_TRUE(quit.has_focus());
	tap_key(engine::key::UP);
	tap_key(engine::key::UP); // the game's button above is paused: the focus stays
	EXPECT_TRUE(resume.has_focus());
	tap_key(engine::key::ENTER);
	EXPECT_EQ(resumed, 1);
	click(quit.get_global_rect().get_center());
	EXPECT_EQ(quits, 1);
	click(game_button.get_global_rect().get_center());
	EXPECT_EQ(game_presses, 0);

	// The same click that did nothing under pause now counts, which shows that the pause blocked
	// it and not the position.
	tree.set_pause(false);
	click(game_button.get_global_rect().get_center());
	EXPECT_EQ(game_presses, 1);
}

TEST_F(GuiTest, ShowsTheTooltipOfTheHoveredControlAfterADelay) {
	auto& button = add(std::make_unique<Button>("Reroll"));
	button.tooltip_text = "Costs 3 materials";
	engine::InputEventMouseMotion motion;
	motion.position = button.get_global_rect().get_center();
	input.dispatch(motion, &tree);
	// The waits add up: nothing after 0.2 seconds, the text after 0.2 + 0.4 = 0.6. The delay may
	// lie anywhere between the two without breaking the test.
	tree.step(0.2);
	EXPECT_EQ(gui.tooltip_text(), "");
	tree.step(0.4);
	EXPECT_EQ(gui.tooltip_text(), "Costs 3 materials");
	engine::InputEventMouseMotion away;
	away.position = {900, 600};
	input.dispatch(away, &tree);
	EXPECT_EQ(gui.tooltip_text(), "");
}

TEST_F(GuiTest, AnUnreadableImageIsLoggedOnceAndHasNoSize) {
	// The capture must exist before the first call, since that is the one that logs. The second
	// call returns the same zero size silently.
	engine::LogCapture capture;
	EXPECT_EQ(gui.texture_size("art/missing/nothing.png"), engine::Vector2());
	EXPECT_EQ(gui.texture_size("art/missing/nothing.png"), engine::Vector2());
	EXPECT_EQ(std::count_if(capture.lines().begin(), capture.lines().end(),
					  [](const std::string& line) { return line.find("Gui: cannot read the size of image") != std::string::npos; }),
			1);
}

TEST_F(GuiTest, AMadePictureHasTheSizeItsPathGives) {
	engine::LogCapture capture;
	// Width and height are read from the parameters in the path, whatever their order, so no file
	// is opened and nothing is logged.
	EXPECT_EQ(gui.texture_size("generated:gradient?fill=vertical&from=0b0b10ff&height=256&to=2b2b33ff&width=4"),
			engine::Vector2(4, 256));
	EXPECT_TRUE(capture.lines().empty());
}

} // namespace
