/*
 * Drives sliders, option lists, popups, text fields and scroll areas with synthetic keys and mouse
 * events, and checks values, signals and focus. Except for the plain range test, each test adds
 * its widget to the fixture's tree, because events travel through the input state and the tree.
 * Layout and focus are read right after a call, without stepping frames. Many expectations
 * continue from the state the lines before them left.
 */
#include "engine/ui/box_container.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/range.h"
#include "engine/ui/scroll_container.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Control;

class WidgetsTest : public test::UiFixture {};

TEST(Range, ClampsAndSnapsToItsStep) {
	engine::HSlider slider;
	slider.set_min(0.0);
	slider.set_max(1.0);
	slider.set_step(0.05);
	std::vector<double> changes;
	slider.value_changed.connect(nullptr, [&](double v) { changes.push_back(v); });
	slider.set_value(0.52);
	// 0.52 is 10.4 steps of 0.05, which rounds to 10 steps, that is 0.5.
	EXPECT_DOUBLE_EQ(slider.get_value(), 0.5);
	slider.set_value(7.0);
	EXPECT_DOUBLE_EQ(slider.get_value(), 1.0);
	slider.set_value(1.01); // the same value: no signal
	// A value that is not a number ends at the minimum. Since that changes 1.0 to 0.0, it is
	// signalled too.
	slider.set_value(std::nan(""));
	EXPECT_DOUBLE_EQ(slider.get_value(), 0.0);
	EXPECT_EQ(changes, (std::vector<double>{0.5, 1.0, 0.0}));
}

TEST_F(WidgetsTest, SliderStepsWithTheDirectionsAndFollowsTheMouse) {
	auto& slider = add(std::make_unique<engine::HSlider>());
	// Half a grabber, 9 pixels, is kept free at each end, so a width of 218 leaves 200 pixels of
	// travel, from x = 9 to x = 209.
	slider.set_size({218, 20});
	slider.set_step(10.0);
	slider.set_value(50.0);
	std::vector<double> changes;
	slider.value_changed.connect(&slider, [&](double v) { changes.push_back(v); });
	slider.grab_focus();
	tap_key(engine::key::RIGHT);
	tap_key(engine::key::LEFT);
	tap_key(engine::key::LEFT);
	EXPECT_EQ(changes, (std::vector<double>{60.0, 50.0, 40.0}));
	EXPECT_TRUE(slider.has_focus()); // left and right do not move the focus away
	click({218 - 9, 10});           // the far end, the grabber's half width in
	EXPECT_DOUBLE_EQ(slider.get_value(), 100.0);
	slider.editable = false;
	tap_key(engine::key::LEFT);
	// Another step left would have given 90.
	EXPECT_DOUBLE_EQ(slider.get_value(), 100.0);
}

TEST_F(WidgetsTest, OptionButtonChoosesFromItsList) {
	auto& options = add(std::make_unique<engine::OptionButton>());
	options.set_position({100, 100});
	for (const char* text : {"Windowed", "Full screen", "Borderless"}) {
		options.add_item(text);
	}
	options.set_item_disabled(1, true);
	std::vector<int> chosen;
	options.item_selected.connect(&options, [&](int index) { chosen.push_back(index); });
	EXPECT_EQ(options.get_text(), "Windowed");

	options.grab_focus();
	tap_key(engine::key::ENTER);
	ASSERT_TRUE(options.is_list_open());
	EXPECT_EQ(gui.top_popup(), &options.get_popup());
	// Opening the list moves the focus to the choice now shown, so the direction keys start from
	// there.
	EXPECT_TRUE(options.get_popup_item(0)->has_focus());
	engine::Rect2 list = options.get_popup().get_global_rect();
	EXPECT_DOUBLE_EQ(list.position.y, options.get_global_rect().end().y);
	tap_key(engine::key::DOWN); // the disabled choice is skipped
	EXPECT_TRUE(options.get_popup_item(2)->has_focus());
	tap_key(engine::key::ENTER);
	EXPECT_FALSE(options.is_list_open());
	EXPECT_EQ(chosen, std::vector<int>{2});
	EXPECT_EQ(options.get_text(), "Borderless");
	// The focus comes back to the button when the list closes. The next Enter relies on that to
	// open the list again.
	EXPECT_TRUE(options.has_focus());

	// Cancel and a click outside close the list without choosing.
	tap_key(engine::key::ENTER);
	tap_key(engine::key::ESCAPE);
	EXPECT_FALSE(options.is_list_open());
	EXPECT_TRUE(options.has_focus());
	options.show_list();
	click({1000, 600});
	EXPECT_FALSE(options.is_list_open());
	EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST_F(WidgetsTest, PopupKeepsTheMouseInsideWhileOpen) {
	auto& behind = add(std::make_unique<Button>("Behind"));
	int behind_presses = 0;
	behind.pressed.connect(&behind, [&] { ++behind_presses; });
	// The popup is a child of the very button it has to shield, so a click outside it must not
	// reach even its own parent.
	auto& popup = behind.add_child(std::make_unique<engine::PopupPanel>());
	auto& inside = popup.add_child(std::make_unique<Button>("Inside"));
	int inside_presses = 0;
	inside.pressed.connect(&inside, [&] { ++inside_presses; });
	popup.popup_centered({300, 200});
	EXPECT_TRUE(popup.is_open());
	click(inside.get_global_rect().get_center());
	EXPECT_EQ(inside_presses, 1);
	click(behind.get_global_rect().get_center()); // closes the popup only
	EXPECT_FALSE(popup.is_open());
	EXPECT_EQ(behind_presses, 0);
	// The same point presses the button once the popup is gone, so the click before did hit the
	// button's place and was used up by the popup.
	click(behind.get_global_rect().get_center());
	EXPECT_EQ(behind_presses, 1);
}

TEST_F(WidgetsTest, LineEditTakesTypedText) {
	auto& edit = add(std::make_unique<engine::LineEdit>());
	edit.max_length = 8;
	std::vector<std::string> changes, submitted;
	edit.text_changed.connect(&edit, [&](const std::string& t) { changes.push_back(t); });
	edit.text_submitted.connect(&edit, [&](const std::string& t) { submitted.push_back(t); });
	edit.grab_focus();
	// Dispatched by hand because tap_key() cannot hold shift down.
	engine::InputEventKey shift_h(engine::key::H, true);
	shift_h.shift = true;
	input.dispatch(shift_h, &tree);
	// "H" grows to "Hi1". Left puts the caret before the 1, Backspace removes the i, and End
	// returns to the end of "H1". The space and a to e fill the eight characters, so the f is
	// refused.
	for (int key : {engine::key::I, engine::key::KEY_1, engine::key::LEFT, engine::key::BACKSPACE, engine::key::END,
				 engine::key::SPACE, engine::key::A, engine::key::B, engine::key::C, engine::key::D, engine::key::E,
				 engine::key::F}) {
		tap_key(key);
	}
	EXPECT_EQ(edit.get_text(), "H1 abcde"); // cut at eight characters
	EXPECT_TRUE(edit.has_focus());         // the arrows moved the caret, not the focus
	tap_key(engine::key::ENTER);
	EXPECT_EQ(submitted, std::vector<std::string>{"H1 abcde"});
	EXPECT_EQ(changes.front(), "H");
	edit.set_text("ünï");
	// The last letter takes more than one byte in UTF-8, so removing a single byte would leave
	// broken text. The caret must also stand at the end after set_text().
	tap_key(engine::key::BACKSPACE);
	EXPECT_EQ(edit.get_text(), "ün"); // whole characters
}

TEST_F(WidgetsTest, ScrollContainerFollowsTheFocusAndTheWheel) {
	auto& scroll = add(std::make_unique<engine::ScrollContainer>());
	scroll.set_size({300, 200});
	auto& list = scroll.add_child(std::make_unique<engine::VBoxContainer>());
	// Without gaps row i covers 50 * i to 50 * i + 50. The ten rows are 500 high in a view of 200,
	// which leaves 300 to scroll.
	list.set_separation(0);
	std::vector<Button*> rows;
	for (int i = 0; i < 10; ++i) {
		auto& row = list.add_child(std::make_unique<Button>("Row " + std::to_string(i)));
		row.set_custom_minimum_size({0, 50});
		rows.push_back(&row);
	}
	EXPECT_EQ(scroll.get_size(), engine::Vector2(300, 200));
	EXPECT_DOUBLE_EQ(scroll.get_max_scroll().y, 300.0);
	EXPECT_TRUE(scroll.is_v_bar_visible());
	EXPECT_DOUBLE_EQ(list.get_size().x, 300.0 - 10.0); // room for the bar

	rows[0]->grab_focus();
	// The focus moves down five rows, and the view follows only as far as needed: row 5 ends at
	// 300, so 300 - 200 = 100.
	for (int i = 0; i < 5; ++i) {
		tap_key(engine::key::DOWN);
	}
	EXPECT_TRUE(rows[5]->has_focus());
	EXPECT_DOUBLE_EQ(scroll.get_scroll_vertical(), 100.0); // row 5 (250..300) just inside
	EXPECT_DOUBLE_EQ(rows[5]->get_global_rect().end().y, 200.0);

	engine::InputEventMouseButton wheel(engine::MouseButton::WHEEL_DOWN, true);
	wheel.position = {100, 100}; // over a button: the wheel still scrolls
	input.dispatch(wheel, &tree);
	EXPECT_DOUBLE_EQ(scroll.get_scroll_vertical(), 100.0 + engine::ScrollContainer::WHEEL_STEP);
	EXPECT_TRUE(wheel.handled);
	scroll.set_scroll_vertical(1000);
	EXPECT_DOUBLE_EQ(scroll.get_scroll_vertical(), 300.0);
	// At the full scroll of 300, y = 10 in the view is y = 310 in the list, which lies in row 6
	// (300 to 350).
	EXPECT_EQ(gui.control_at({100, 10}), rows[6]);
}

} // namespace
