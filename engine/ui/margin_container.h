#pragma once

#include "engine/ui/container.h"

namespace engine {

// Its children fill it, inset by the theme constants "margin_left",
// "margin_top", "margin_right" and "margin_bottom".
class MarginContainer final : public Container {
	ENGINE_NODE(MarginContainer, Container)
public:
	MarginContainer() { _push_theme_type("MarginContainer"); }
	// Shortcut for the four margin overrides.
	void set_margins(int left, int top, int right, int bottom);
	void set_margin_all(int margin) { set_margins(margin, margin, margin, margin); }

	Vector2 _get_minimum_size() const override;
	Rect2 _get_children_area() const override;

protected:
	void _sort() override;
};

// Its children at their minimum size, centred (or at the top-left corner
// with `use_top_left`, centred on it).
class CenterContainer final : public Container {
	ENGINE_NODE(CenterContainer, Container)
public:
	CenterContainer() { _push_theme_type("CenterContainer"); }
	bool use_top_left = false;

	Vector2 _get_minimum_size() const override;

protected:
	void _sort() override;
};

// Its children fill it inside the content margins of its "panel" style box,
// which is drawn behind them.
class PanelContainer : public Container {
	ENGINE_NODE(PanelContainer, Container)
public:
	PanelContainer();

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;

protected:
	void _sort() override;
};

// Its children keep the aspect `ratio` (width / height) inside it.
class AspectRatioContainer final : public Container {
	ENGINE_NODE(AspectRatioContainer, Container)
public:
	enum class StretchMode { WIDTH_CONTROLS_HEIGHT, HEIGHT_CONTROLS_WIDTH, FIT, COVER };
	enum class Alignment { BEGIN, CENTER, END };
	friend constexpr int enum_value_count(StretchMode) { return static_cast<int>(StretchMode::COVER) + 1; }
	friend constexpr int enum_value_count(Alignment) { return static_cast<int>(Alignment::END) + 1; }

	AspectRatioContainer() { _push_theme_type("AspectRatioContainer"); }
	double ratio = 1.0;
	StretchMode stretch_mode = StretchMode::FIT;
	Alignment alignment_horizontal = Alignment::CENTER;
	Alignment alignment_vertical = Alignment::CENTER;
	void set_ratio(double value);

	Vector2 _get_minimum_size() const override;

protected:
	void _sort() override;
};

} // namespace engine
