/*
 * Lays children out in a grid whose lines are sized by their largest members. Both the minimum
 * size and the placement start from _measure over the same child list, so they agree on the lines;
 * _sort then hands spare space to the expanding lines and places each child in its cell.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int DEFAULT_SEPARATION = 4;

// Spreads `extra` over the flagged lines equally.
void share(std::vector<double>& sizes, const std::vector<bool>& flagged, double extra) {
	long count = std::count(flagged.begin(), flagged.end(), true);
	// Lines are never shrunk below their measured size, and without a flagged line the spare space
	// stays empty.
	if (count == 0 || extra <= 0.0) {
		return;
	}
	for (std::size_t i = 0; i < sizes.size(); ++i) {
		if (flagged[i]) {
			sizes[i] += extra / static_cast<double>(count);
		}
	}
}

double total(const std::vector<double>& sizes, int separation) {
	double sum = 0.0;
	for (double s : sizes) {
		sum += s;
	}
	// Gaps lie only between lines: three of 50 with separation 4 make 158. The empty case is split
	// off because size() - 1 would wrap.
	return sizes.empty() ? 0.0 : sum + separation * static_cast<double>(sizes.size() - 1);
}
} // namespace

void GridContainer::set_columns(int columns) {
	// At least one column, since _measure and _sort divide by this number.
	_columns = std::max(1, columns);
	update_minimum_size();
	queue_sort();
}

GridContainer::Lines GridContainer::_measure(const std::vector<Control*>& children) const {
	Lines lines;
	std::size_t columns = static_cast<std::size_t>(_columns);
	// Rounds up, so 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
	std::size_t rows = (children.size() + columns - 1) / columns;
	// Two children in a grid of five columns fill two, and the unused ones add neither width nor
	// gaps.
	std::size_t used_columns = std::min(columns, children.size());
	lines.widths.assign(used_columns, 0.0);
	lines.expand_columns.assign(used_columns, false);
	lines.heights.assign(rows, 0.0);
	lines.expand_rows.assign(rows, false);
	for (std::size_t i = 0; i < children.size(); ++i) {
		std::size_t column = i % columns, row = i / columns;
		Vector2 min = children[i]->get_combined_minimum_size();
		lines.widths[column] = std::max(lines.widths[column], min.x);
		lines.heights[row] = std::max(lines.heights[row], min.y);
		if (children[i]->get_h_size_flags() & SIZE_EXPAND) {
			lines.expand_columns[column] = true;
		}
		if (children[i]->get_v_size_flags() & SIZE_EXPAND) {
			lines.expand_rows[row] = true;
		}
	}
	return lines;
}

Vector2 GridContainer::_get_minimum_size() const {
	Lines lines = _measure(_sortable_children());
	return {total(lines.widths, get_theme_constant("h_separation", DEFAULT_SEPARATION)),
			total(lines.heights, get_theme_constant("v_separation", DEFAULT_SEPARATION))};
}

void GridContainer::_sort() {
	std::vector<Control*> children = _sortable_children();
	if (children.empty()) {
		return;
	}
	int h_sep = get_theme_constant("h_separation", DEFAULT_SEPARATION);
	int v_sep = get_theme_constant("v_separation", DEFAULT_SEPARATION);
	Lines lines = _measure(children);
	// With width 300, columns of 50 and 70 and a gap of 4, 176 is spare; if only the second
	// expands, it becomes 246.
	share(lines.widths, lines.expand_columns, get_size().x - total(lines.widths, h_sep));
	share(lines.heights, lines.expand_rows, get_size().y - total(lines.heights, v_sep));
	bool rtl = is_layout_rtl();
	std::size_t columns = static_cast<std::size_t>(_columns);
	for (std::size_t i = 0; i < children.size(); ++i) {
		std::size_t column = i % columns, row = i / columns;
		double x = 0.0, y = 0.0;
		for (std::size_t c = 0; c < column; ++c) {
			x += lines.widths[c] + h_sep;
		}
		for (std::size_t r = 0; r < row; ++r) {
			y += lines.heights[r] + v_sep;
		}
		// Rounded only here, from the fractional sums, so rounding errors do not add up across the
		// columns.
		Rect2 cell(std::round(x), std::round(y), std::round(lines.widths[column]), std::round(lines.heights[row]));
		if (rtl) {
			// Mirrors the cell within the width: at width 300, a first column of 50 moves from x =
			// 0 to x = 250.
			cell.position.x = get_size().x - cell.position.x - cell.size.x;
		}
		fit_child_in_rect(*children[i], cell);
	}
}

} // namespace engine
