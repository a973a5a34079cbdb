#pragma once

#include "engine/ui/control.h"

namespace engine {

// A value between `min_value` and `max_value`, snapped to `step` (0: no
// snapping) from the minimum; the base of sliders and progress bars.
class Range : public Control {
	ENGINE_NODE(Range, Control)
public:
	Signal<double> value_changed;

	Range() { _push_theme_type("Range"); }

	double get_value() const { return _value; }
	// Clamped and snapped; emits value_changed when the value changes.
	void set_value(double value);
	void set_value_no_signal(double value);
	double get_min() const { return _min; }
	double get_max() const { return _max; }
	double get_step() const { return _step; }
	void set_min(double value);
	void set_max(double value);
	void set_step(double value);
	// 0..1 between min and max.
	double get_as_ratio() const;
	void set_as_ratio(double ratio);

protected:
	// Repaint-only hook for subclasses.
	virtual void _value_changed() {}

private:
	double _clamped(double value) const;
	double _min = 0.0;
	double _max = 100.0;
	double _step = 1.0;
	double _value = 0.0;
};

// A horizontal slider: drag it, click on it, turn the wheel over it, or push
// "ui_left"/"ui_right" (key repeat counts) while it has the focus to move one
// step (a hundredth of the range when `step` is 0). Theme: styles "slider"
// (the track), "grabber_area" (the part up to the grabber),
// "grabber_area_highlight" (the same while hovered or focused); colours
// "grabber_color", "grabber_highlight_color"; constant "grabber_size".
class HSlider : public Range {
	ENGINE_NODE(HSlider, Range)
public:
	HSlider();
	bool editable = true;
	bool scrollable = true;

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;
	bool _gui_input(InputEvent& event) override;

private:
	double _keyboard_step() const;
	void _set_from_mouse(double local_x);
	bool _dragging = false;
};

// A bar filled to its value. Theme: styles "background", "fill"; "font",
// "font_size", "font_color" for the percentage when `show_percentage`.
class ProgressBar : public Range {
	ENGINE_NODE(ProgressBar, Range)
public:
	enum class FillMode { BEGIN_TO_END, END_TO_BEGIN };
	friend constexpr int enum_value_count(FillMode) { return static_cast<int>(FillMode::END_TO_BEGIN) + 1; }

	ProgressBar();
	bool show_percentage = false;
	FillMode fill_mode = FillMode::BEGIN_TO_END;

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;
};

} // namespace engine
