#pragma once

#include "engine/ui/container.h"

namespace engine {

// Children in rows of `columns`, left to right then top to bottom. A column
// is as wide as its widest child, a row as tall as its tallest; columns
// (rows) holding a child that expands share the space left over. Gaps are
// the theme constants "h_separation" and "v_separation".
class GridContainer final : public Container {
	ENGINE_NODE(GridContainer, Container)
public:
	GridContainer() { _push_theme_type("GridContainer"); }
	int get_columns() const { return _columns; }
	void set_columns(int columns);

	Vector2 _get_minimum_size() const override;

protected:
	void _sort() override;

private:
	struct Lines {
		std::vector<double> widths, heights;
		std::vector<bool> expand_columns, expand_rows;
	};
	Lines _measure(const std::vector<Control*>& children) const;
	int _columns = 1;
};

} // namespace engine
