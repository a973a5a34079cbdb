#include "engine/ui/focus_context.h"

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Control;
using engine::FocusContext;

// Six buttons in a 3 x 2 grid:   A B C
//                                D E F
class FocusTest : public test::UiFixture {
protected:
	void SetUp() override {
		auto& grid = add(std::make_unique<engine::GridContainer>());
		grid.set_columns(3);
		for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
			auto& button = grid.add_child(std::make_unique<Button>(name));
			button.set_name(name);
			button.set_custom_minimum_size({120, 50});
			buttons.push_back(&button);
			button.focus_entered.connect(&button, [this, name] { journal.push_back(std::string("in:") + name); });
			button.focus_exited.connect(&button, [this, name] { journal.push_back(std::string("out:") + name); });
		}
	}
	Button& at(int index) { return *buttons[static_cast<std::size_t>(index)]; }
	Control* focused() { return gui.default_focus().get_focused(); }

	std::vector<Button*> buttons;
	std::vector<std::string> journal;
};

TEST_F(FocusTest, MovesByGeometry) {
	ASSERT_TRUE(at(0).grab_focus());
	EXPECT_TRUE(at(0).has_focus());
	struct Step {
		int key;
		const char* expected;
	};
	const Step steps[] = {{engine::key::RIGHT, "B"}, {engine::key::RIGHT, "C"}, {engine::key::RIGHT, "C"},
			{engine::key::DOWN, "F"}, {engine::key::LEFT, "E"}, {engine::key::UP, "B"}, {engine::key::LEFT, "A"}};
	for (const Step& step : steps) {
		tap_key(step.key);
		ASSERT_NE(focused(), nullptr);
		EXPECT_EQ(focused()->get_name(), step.expected);
	}
	EXPECT_EQ(journal.front(), "in:A");
	EXPECT_EQ((std::vector<std::string>(journal.begin() + 1, journal.begin() + 3)), (std::vector<std::string>{"out:A", "in:B"}));
}

TEST_F(FocusTest, ExplicitNeighbourWinsAndHiddenOrDisabledOnesAreWalkedThrough) {
	at(0).focus_neighbor[engine::SIDE_RIGHT] = "../F";
	at(0).grab_focus();
	tap_key(engine::key::RIGHT);
	EXPECT_EQ(focused(), &at(5));

	// A names E, E (disabled) names C: the move goes on to C.
	at(0).grab_focus();
	at(0).focus_neighbor[engine::SIDE_RIGHT] = "../E";
	at(4).set_disabled(true);
	at(4).focus_neighbor[engine::SIDE_RIGHT] = "../C";
	tap_key(engine::key::RIGHT);
	EXPECT_EQ(focused(), &at(2));

	// A missing path falls back to geometry; a loop of hidden ones ends with no move.
	at(0).grab_focus();
	at(0).focus_neighbor[engine::SIDE_RIGHT] = "../Nowhere";
	tap_key(engine::key::RIGHT);
	EXPECT_EQ(focused(), &at(1));
	at(1).focus_neighbor[engine::SIDE_BOTTOM] = "../D";
	at(3).focus_neighbor[engine::SIDE_BOTTOM] = "../D";
	at(3).hide();
	EXPECT_EQ(gui.default_focus().find_neighbor(at(1), engine::SIDE_BOTTOM), nullptr);
}

TEST_F(FocusTest, GeometrySkipsWhatCannotTakeTheFocus) {
	at(1).set_disabled(true);
	at(2).set_focus_mode(Control::FocusMode::CLICK);
	at(0).grab_focus();
	tap_key(engine::key::RIGHT); // B disabled, C click-only: E is the nearest wholly to the right
	EXPECT_EQ(focused(), &at(4));
	tap_key(engine::key::UP);
	EXPECT_EQ(focused(), &at(0));
	tap_key(engine::key::TAB); // next in tree order that can take it
	EXPECT_EQ(focused(), &at(3));
	at(4).hide();
	at(5).hide();
	tap_key(engine::key::RIGHT); // nothing left: the focus stays and the key goes on
	EXPECT_EQ(focused(), &at(3));
}

TEST_F(FocusTest, EachPlayerMovesAFocusOfTheirOwn) {
	input.map().add_action("ui_right_1");
	input.map().add_action("ui_down_2");
	FocusContext first(gui, 1, true);
	FocusContext second(gui, 2, true);
	first.color = engine::Color(0.2, 0.6, 1.0);
	first.set_focused(&at(0));
	second.set_focused(&at(0));
	at(3).grab_focus(); // the ordinary focus, elsewhere
	ASSERT_EQ(at(0).focus_contexts().size(), 2u);

	EXPECT_TRUE(action("ui_right_1", 1));
	EXPECT_EQ(first.get_focused(), &at(1));
	EXPECT_EQ(second.get_focused(), &at(0));
	EXPECT_TRUE(action("ui_down_2", 2));
	EXPECT_EQ(second.get_focused(), &at(3));
	EXPECT_EQ(focused(), &at(3)); // the ordinary focus did not move
	EXPECT_EQ(at(3).focus_contexts().size(), 2u);

	// A player's accept presses the control under that player's cursor, and
	// handlers can tell who pressed.
	input.map().add_action("ui_accept_1");
	int pressed_by = -2;
	at(1).pressed.connect(&at(1), [&] { pressed_by = gui.acting_context().device; });
	EXPECT_TRUE(action("ui_accept_1", 1));
	EXPECT_EQ(pressed_by, 1);
}

TEST_F(FocusTest, BasesKeepAPlayersMovesInside) {
	FocusContext player(gui, -1, false);
	player.bases = {&at(0), &at(1), &at(3)};
	player.set_focused(&at(0));
	EXPECT_EQ(player.find_neighbor(at(0), engine::SIDE_RIGHT), &at(1));
	EXPECT_EQ(player.find_neighbor(at(1), engine::SIDE_RIGHT), nullptr); // C is outside
	EXPECT_EQ(player.find_neighbor(at(1), engine::SIDE_BOTTOM), &at(3)); // nearest edge in reach
}

TEST_F(FocusTest, AControlLeavingTheTreeLosesTheFocus) {
	at(4).grab_focus();
	std::vector<Control*> changes;
	gui.focus_changed.connect(nullptr, [&](Control* now) { changes.push_back(now); });
	at(4).queue_free();
	tree.step(1.0 / 60.0);
	EXPECT_EQ(focused(), nullptr);
	EXPECT_EQ(changes, std::vector<Control*>{nullptr});
	EXPECT_EQ(journal.back(), "out:E");
}

} // namespace
