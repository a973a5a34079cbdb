#pragma once

#include "engine/core/canvas_item.h"
#include "engine/core/input_event.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/side.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FocusContext;
class Gui;
class StyleBox;
class Theme;
class UiCanvas;
class UiFont;

// A rectangle of the user interface: the base of containers and widgets.
//
// Geometry: the rectangle is placed in its parent control's rectangle (or,
// for a control whose parent is no control, in the GUI's screen rectangle) by
// four anchors (0..1 of the parent's size, per side) plus four offsets in
// pixels; it never gets smaller than its combined minimum size (the larger of
// `custom_minimum_size` and what its content needs). A container parent
// places its children itself and reads their size flags. Layouts follow at
// once: resizing a control re-places its children, and a change of a child's
// minimum size or visibility re-sorts its container.
//
// Input: the GUI (see Gui) gives a control the events meant for it through
// `_gui_input`: mouse events under the pointer, key and action events while
// it has the focus. It keeps working while the tree is paused when its
// process mode says so (ProcessMode::ALWAYS on a pause menu).
//
// Looks: theme items are looked up as described in Theme; a control's own
// overrides win.
class Control : public CanvasItem {
	ENGINE_NODE(Control, CanvasItem)
public:
	enum SizeFlags : int {
		SIZE_SHRINK_BEGIN = 0,
		SIZE_FILL = 1,
		SIZE_EXPAND = 2,
		SIZE_EXPAND_FILL = 3,
		SIZE_SHRINK_CENTER = 4,
		SIZE_SHRINK_END = 8,
	};
	enum class MouseFilter { STOP, PASS, IGNORE };
	enum class FocusMode { NONE, CLICK, ALL };
	enum class LayoutDirection { INHERITED, LTR, RTL };
	friend constexpr int enum_value_count(MouseFilter) { return static_cast<int>(MouseFilter::IGNORE) + 1; }
	friend constexpr int enum_value_count(FocusMode) { return static_cast<int>(FocusMode::ALL) + 1; }
	friend constexpr int enum_value_count(LayoutDirection) { return static_cast<int>(LayoutDirection::RTL) + 1; }
	enum class Preset { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, CENTER, TOP_WIDE, BOTTOM_WIDE, FULL_RECT };

	Signal<> resized;
	// The rectangle moved or changed size (relative to the parent; a moving parent does not count).
	Signal<> item_rect_changed;
	Signal<> minimum_size_changed;
	Signal<> focus_entered;
	Signal<> focus_exited;
	Signal<> mouse_entered;
	Signal<> mouse_exited;
	// Every event the GUI hands this control, before the control's own handling.
	Signal<InputEvent*> gui_input; // never null; set `handled` to stop the control's own handling

	Control();
	~Control() override;

	// --- geometry (positions are relative to the parent control) ---
	Vector2 get_position() const { return _rect.position; }
	Vector2 get_size() const { return _rect.size; }
	Rect2 get_rect() const { return _rect; }
	Vector2 get_global_position() const;
	Rect2 get_global_rect() const { return {get_global_position(), _rect.size}; }
	// Moves or sizes the control by changing its offsets (anchors stay).
	void set_position(Vector2 position);
	void set_size(Vector2 size);
	void set_global_position(Vector2 position);
	// A screen point (mouse events carry those) in this control's coordinates.
	Vector2 to_local(Vector2 screen_point) const;
	// Containers place children with this; the child's anchors are ignored there.
	void _set_rect_from_parent(const Rect2& rect);

	double get_anchor(Side side) const { return _anchor[side]; }
	void set_anchor(Side side, double anchor);
	double get_offset(Side side) const { return _offset[side]; }
	void set_offset(Side side, double offset);
	void set_anchors_preset(Preset preset);
	// Anchors and offsets of `preset` that also keep the control's current size.
	void set_anchors_and_offsets_preset(Preset preset, double margin = 0.0);

	Vector2 custom_minimum_size() const { return _custom_minimum_size; }
	void set_custom_minimum_size(Vector2 size);
	// The larger of custom_minimum_size and _get_minimum_size, per axis.
	Vector2 get_combined_minimum_size() const;
	// Call when what _get_minimum_size answers has changed.
	void update_minimum_size();

	// How a container parent sizes this control on each axis (SizeFlags).
	int get_h_size_flags() const { return _size_flags[0]; }
	int get_v_size_flags() const { return _size_flags[1]; }
	void set_h_size_flags(int flags);
	void set_v_size_flags(int flags);
	// This control's share of the space that expanding siblings divide.
	double get_stretch_ratio() const { return _stretch_ratio; }
	void set_stretch_ratio(double ratio);

	void set_layout_direction(LayoutDirection direction);
	LayoutDirection get_layout_direction() const { return _layout_direction; }
	bool is_layout_rtl() const;

	// Draws only what lies inside this control's rectangle.
	bool clip_contents = false;
	// Placed in screen coordinates, outside its parent's layout and clip, and
	// drawn above the rest (popups). Set it before the control enters the
	// tree, or call Gui::roots_changed() after.
	bool top_level = false;
	// Whether a container parent places this control (else its anchors do).
	bool _placed_by_parent() const;
	// True while the control leaves the tree: layouts and focus skip it.
	bool _is_leaving() const { return _leaving; }

	// --- input ---
	MouseFilter mouse_filter = MouseFilter::STOP;
	std::string tooltip_text;
	// True when `point` (local) is inside the control.
	virtual bool has_point(Vector2 point) const;
	// Called by the GUI; answers whether the event was used (it then stops).
	bool _deliver_gui_input(InputEvent& event);
	// Pointer over the control, as the GUI tracks it.
	bool is_hovered() const { return _hovered; }
	void _set_hovered(bool hovered);

	// --- focus ---
	FocusMode focus_mode = FocusMode::NONE;
	void set_focus_mode(FocusMode mode);
	// Paths, relative to this control, of the control a move to each side
	// reaches; empty: found by geometry.
	std::string focus_neighbor[4];
	std::string focus_next;
	std::string focus_previous;
	// Takes the GUI's ordinary focus (the mouse/keyboard player's); refused
	// (false) when the focus mode is NONE, or outside the tree.
	bool grab_focus();
	// Leaves the ordinary focus if this control has it.
	void release_focus();
	// The ordinary focus is here.
	bool has_focus() const;
	// Some focus context (any player's) is here.
	bool has_focus_anywhere() const;
	// The contexts whose focus is on this control, in arrival order.
	const std::vector<FocusContext*>& focus_contexts() const { return _focus_contexts; }
	void _add_focus_context(FocusContext* context);
	void _remove_focus_context(FocusContext* context);
	// Focusable, visible and enabled: can a focus move here now?
	virtual bool is_focus_selectable() const;

	// --- looks ---
	// For this control and its descendants; set it with set_theme (which re-measures them).
	std::shared_ptr<Theme> theme;
	void set_theme(std::shared_ptr<Theme> value);
	std::string theme_type_variation;
	void add_theme_color_override(std::string_view name, Color color);
	void add_theme_constant_override(std::string_view name, int value);
	void add_theme_font_override(std::string_view name, std::shared_ptr<UiFont> font);
	void add_theme_font_size_override(std::string_view name, int size);
	void add_theme_stylebox_override(std::string_view name, std::shared_ptr<StyleBox> style);
	void remove_theme_color_override(std::string_view name);
	void remove_theme_font_override(std::string_view name);
	void remove_theme_font_size_override(std::string_view name);
	void remove_theme_stylebox_override(std::string_view name);
	bool has_theme_color_override(std::string_view name) const;
	const std::map<std::string, Color, std::less<>>& theme_color_overrides() const { return _color_overrides; }
	const std::map<std::string, int, std::less<>>& theme_font_size_overrides() const { return _font_size_overrides; }
	bool has_theme_stylebox_override(std::string_view name) const;
	std::shared_ptr<StyleBox> get_theme_stylebox_override(std::string_view name) const;
	std::optional<Color> get_theme_color_override(std::string_view name) const;
	std::shared_ptr<UiFont> get_theme_font_override(std::string_view name) const;

	// Data another object keeps on this control (a per-player cursor's
	// record of what it changed), dropped with the control. Null when none.
	std::shared_ptr<void> get_attachment(std::string_view key) const;
	// Null removes it.
	void set_attachment(std::string_view key, std::shared_ptr<void> data);

	Color get_theme_color(std::string_view name, Color fallback = Color(1, 1, 1, 1)) const;
	int get_theme_constant(std::string_view name, int fallback = 0) const;
	// Null when no theme has a font (the painter then draws no text).
	std::shared_ptr<UiFont> get_theme_font(std::string_view name = "font") const;
	// In pixels, the GUI's font scale applied.
	int get_theme_font_size(std::string_view name = "font_size") const;
	// Null when no theme has it.
	std::shared_ptr<StyleBox> get_theme_stylebox(std::string_view name) const;
	// The class chain looked up in themes, most derived first.
	const std::vector<std::string>& theme_types() const { return _theme_types; }
	// Call when a theme, an override or the font scale changed: re-measures this subtree.
	void propagate_theme_changed();

	// The GUI of this control's tree, null outside a tree that has one.
	Gui* get_gui() const;
	// Nearest Control ancestor (null at the top).
	Control* get_parent_control() const;

	// Draws the control (not its children) into `canvas`, in local coordinates.
	virtual void _draw(UiCanvas& canvas) { (void)canvas; }
	// Draws over the children (scroll bars, focus rings).
	virtual void _draw_over(UiCanvas& canvas) { (void)canvas; }
	// What the content needs at least (before custom_minimum_size).
	virtual Vector2 _get_minimum_size() const { return {}; }
	// The rectangle given to children that are not placed by a container.
	virtual Rect2 _get_children_area() const { return {{}, _rect.size}; }
	// Hook for widgets: the control's own reaction to an event from the GUI.
	virtual bool _gui_input(InputEvent& event) {
		(void)event;
		return false;
	}
	// Hook for widgets: size changed (after children were re-placed).
	virtual void _size_changed() {}
	// Hook for containers: a child's minimum size, visibility or flags changed.
	virtual void _child_layout_changed(Control& child);
	// Hook for widgets whose minimum size depends on the theme (fonts).
	virtual void _theme_changed() {}
	// Containers answer true: their children's anchors are ignored.
	virtual bool _places_children() const { return false; }
	// A descendant took some focus (scroll containers follow it).
	virtual void _descendant_focused(Control& control) { (void)control; }
	// Whether this control takes a font or font-colour override; refused
	// ones are dropped silently (a widget that keeps its own look).
	virtual bool _accepts_font_override(std::string_view name) const {
		(void)name;
		return true;
	}
	virtual bool _accepts_color_override(std::string_view name) const {
		(void)name;
		return true;
	}

protected:
	void _enter_tree();
	void _exit_tree();
	int _size_flags[2] = {SIZE_FILL, SIZE_FILL}; // set in constructors; others use the setters
	void _push_theme_type(std::string_view type) { _theme_types.insert(_theme_types.begin(), std::string(type)); }
	// Re-places children by their anchors (a Container sorts them instead).
	virtual void _layout_children();
	void _on_visibility_changed();

private:
	void _update_anchored_rect();
	Rect2 _parent_area() const;
	void _apply_rect(const Rect2& rect);
	void _notify_parent_layout();
	template <class T, class Getter>
	std::optional<T> _lookup(std::string_view name, Getter getter) const;

	Rect2 _rect;
	double _anchor[4] = {0.0, 0.0, 0.0, 0.0};
	double _offset[4] = {0.0, 0.0, 0.0, 0.0};
	Vector2 _custom_minimum_size;
	double _stretch_ratio = 1.0;
	mutable std::optional<Vector2> _min_size_cache;
	LayoutDirection _layout_direction = LayoutDirection::INHERITED;
	bool _hovered = false;
	bool _leaving = false;
	std::vector<FocusContext*> _focus_contexts;
	std::vector<std::string> _theme_types{"Control"};
	std::map<std::string, Color, std::less<>> _color_overrides;
	std::map<std::string, int, std::less<>> _constant_overrides;
	std::map<std::string, std::shared_ptr<UiFont>, std::less<>> _font_overrides;
	std::map<std::string, int, std::less<>> _font_size_overrides;
	std::map<std::string, std::shared_ptr<StyleBox>, std::less<>> _style_overrides;
	std::map<std::string, std::shared_ptr<void>, std::less<>> _attachments;
};

} // namespace engine
