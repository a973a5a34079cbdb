/*
 * Compares the rectangles a grid gives its children with sums worked out by hand. The grids stand
 * alone, outside any tree or GUI, and are read straight after a setter, so a layout that waited
 * for a frame would fail here.
 */
#include "engine/ui/grid_container.h"

#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::Control;
using engine::Rect2;
using engine::Vector2;

// The columns hold {40, 30}, {60, 10} and {20}, so they come out 40, 60 and 20 wide.
TEST(GridContainer, WrapsAtItsColumnCount) {
	engine::GridContainer grid;
	grid.set_columns(3);
	grid.add_theme_constant_override("h_separation", 5);
	grid.add_theme_constant_override("v_separation", 7);
	std::vector<Control*> cells;
	const double widths[] = {40, 60, 20, 30, 10};
	for (double w : widths) {
		auto& cell = grid.add_child(std::make_unique<Control>());
		cell.set_custom_minimum_size({w, 20});
		cells.push_back(&cell);
	}
	cells[4]->set_custom_minimum_size({10, 35}); // the second row is taller
	EXPECT_EQ(grid.get_combined_minimum_size(), Vector2(40 + 60 + 20 + 2 * 5, 20 + 35 + 7));
	grid.set_size(grid.get_combined_minimum_size());

	// Columns are as wide as their widest cell; the fourth cell starts row two.
	EXPECT_EQ(cells[0]->get_rect(), Rect2(0, 0, 40, 20));
	EXPECT_EQ(cells[1]->get_rect(), Rect2(45, 0, 60, 20));
	EXPECT_EQ(cells[2]->get_rect(), Rect2(110, 0, 20, 20));
	EXPECT_EQ(cells[3]->get_rect(), Rect2(0, 27, 40, 35));
	EXPECT_EQ(cells[4]->get_rect(), Rect2(45, 27, 60, 35));

	grid.set_columns(2);
	// Two columns give rows {0, 1}, {2, 3} and {4}. The first two rows are 20 high, so row three
	// starts at 20 + 7 + 20 + 7 = 54.
	EXPECT_EQ(cells[2]->get_position(), Vector2(0, 27));
	EXPECT_EQ(cells[4]->get_position(), Vector2(0, 54)); // a third row
}

TEST(GridContainer, ExpandingColumnsShareTheRest) {
	engine::GridContainer grid;
	grid.set_columns(2);
	grid.add_theme_constant_override("h_separation", 0);
	auto& fixed = grid.add_child(std::make_unique<Control>());
	auto& wide = grid.add_child(std::make_unique<Control>());
	fixed.set_custom_minimum_size({50, 10});
	wide.set_custom_minimum_size({50, 10});
	wide.set_h_size_flags(Control::SIZE_EXPAND_FILL);
	// The minimums use 100 of the 300 pixels, and the one expanding column takes the other 200: 50
	// + 200 = 250.
	grid.set_size({300, 10});
	EXPECT_EQ(fixed.get_rect(), Rect2(0, 0, 50, 10));
	EXPECT_EQ(wide.get_rect(), Rect2(50, 0, 250, 10));
}

} // namespace
