#pragma once

#include "engine/ui/container.h"

namespace engine {

// Children in a row (HBoxContainer) or a column (VBoxContainer), `separation`
// pixels apart (theme constant "separation"). Children with the expand flag
// share the space left over in proportion to their stretch ratios, never
// below their minimum size; without any, the row sits at `alignment`.
// A horizontal box runs right to left in a right-to-left layout.
class BoxContainer : public Container {
	ENGINE_NODE(BoxContainer, Container)
public:
	enum class Alignment { BEGIN, CENTER, END };
	friend constexpr int enum_value_count(Alignment) { return static_cast<int>(Alignment::END) + 1; }

	explicit BoxContainer(bool vertical = false);
	bool is_vertical() const { return _vertical; }
	Alignment alignment = Alignment::BEGIN;
	void set_alignment(Alignment value);
	// Shortcut for the "separation" override.
	void set_separation(int pixels) { add_theme_constant_override("separation", pixels); }

	Vector2 _get_minimum_size() const override;

protected:
	void _sort() override;

private:
	bool _vertical;
};

class HBoxContainer : public BoxContainer {
	ENGINE_NODE(HBoxContainer, BoxContainer)
public:
	HBoxContainer() : BoxContainer(false) { _push_theme_type("HBoxContainer"); }
};

class VBoxContainer final : public BoxContainer {
	ENGINE_NODE(VBoxContainer, BoxContainer)
public:
	VBoxContainer() : BoxContainer(true) { _push_theme_type("VBoxContainer"); }
};

} // namespace engine
