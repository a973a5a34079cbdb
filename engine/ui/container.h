#pragma once

#include "engine/ui/control.h"

#include <vector>

namespace engine {

// A control that places its children itself (their anchors are ignored) and
// re-sorts them at once whenever its size or a child's minimum size,
// visibility or size flags change.
class Container : public Control {
	ENGINE_NODE(Container, Control)
public:
	Signal<> sort_children; // after every sort

	Container();
	// Sorts now; asked during a sort, sorts once more afterwards.
	void queue_sort();
	// Places `child` in `rect` by its size flags (fill, or its minimum size
	// at the start, centre or end).
	void fit_child_in_rect(Control& child, const Rect2& rect);

	bool _places_children() const override { return true; }
	void _child_layout_changed(Control& child) override;

protected:
	// Places the children; the derived containers' layout.
	virtual void _sort() {}
	void _layout_children() override { queue_sort(); }
	// Children a layout places: visible controls that are not top-level.
	std::vector<Control*> _sortable_children() const;

private:
	bool _sorting = false;
	bool _sort_again = false;
};

} // namespace engine
