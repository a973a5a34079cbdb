/*
 * Keeps a control's rectangle, focus, input and theme values in step with its place in the tree.
 * Changes of content, flags or visibility go up through _child_layout_changed; changes of size go
 * down through _layout_children. Depending on _placed_by_parent, either the parent calls
 * _set_rect_from_parent or _update_anchored_rect works from anchors and offsets; both respect the
 * cached minimum size and end in _apply_rect. That cache has to be dropped with
 * update_minimum_size when something it depends on changes. Theme getters try the control's own
 * overrides first, then the themes up the tree.
 */
#include "engine/ui/control.h"

#include "engine/core/scene_tree.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_font.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int DEFAULT_FONT_SIZE = 16;
} // namespace

Control::Control() { visibility_changed.connect(this, &Control::_on_visibility_changed); }

Control::~Control() {
	// Loops over a copy, so a context that takes itself off the list through _remove_focus_context
	// does not disturb the iteration.
	for (FocusContext* context : std::vector<FocusContext*>(_focus_contexts)) {
		context->_forget(*this);
	}
}

void Control::_enter_tree() {
	// Cleared before the parent is told, because a container skips children that are leaving.
	_leaving = false;
	// Themes and the Gui are found through the tree, so a size measured elsewhere may no longer
	// hold.
	_min_size_cache.reset();
	Control* parent = get_parent_control();
	if (parent && !top_level) {
		parent->_child_layout_changed(*this);
	} else {
		_update_anchored_rect();
	}
}

void Control::_exit_tree() {
	// Set before the parent is told below, so that its new layout already leaves this control out.
	_leaving = true;
	_hovered = false;
	for (FocusContext* context : std::vector<FocusContext*>(_focus_contexts)) {
		context->_forget(*this, true);
	}
	// A parent that is itself leaving needs no new layout.
	if (Control* parent = get_parent_control(); parent && !parent->_leaving) {
		parent->_child_layout_changed(*this);
	}
}

// Null when the direct parent is some other kind of node; such a node in between cuts off the
// layout, position and theme lookups that climb through here.
Control* Control::get_parent_control() const { return dynamic_cast<Control*>(get_parent()); }

// Null outside the tree, so callers have to check.
Gui* Control::get_gui() const { return get_tree() ? Gui::of(*get_tree()) : nullptr; }

// --- geometry ---

Vector2 Control::get_global_position() const {
	Vector2 position = _rect.position;
	if (top_level) {
		return position;
	}
	// Adds up parent positions, ending with the first top-level one, whose position already counts
	// from the screen. A child at (5, 5) in a parent at (10, 20) gives (15, 25).
	for (const Control* parent = get_parent_control(); parent; parent = parent->get_parent_control()) {
		position += parent->_rect.position;
		if (parent->top_level) {
			break;
		}
	}
	return position;
}

Rect2 Control::_parent_area() const {
	// With an empty area the anchors multiply zero, so the offsets of a top-level control are its
	// edges on the screen.
	if (top_level) {
		return {};
	}
	if (Control* parent = get_parent_control()) {
		return parent->_get_children_area();
	}
	if (Gui* gui = get_gui()) {
		return {{}, gui->get_viewport_size()};
	}
	return {};
}

bool Control::_placed_by_parent() const {
	Control* parent = get_parent_control();
	return parent && !top_level && parent->_places_children();
}

// In an area 200 wide, anchors 0.5 and 1 with offsets 10 and -10 give edges 110 and 190, so a
// width of 80. A minimum width of 100 would keep the left edge and push the right one out to 210.
void Control::_update_anchored_rect() {
	Rect2 area = _parent_area();
	double left = area.position.x + _anchor[SIDE_LEFT] * area.size.x + _offset[SIDE_LEFT];
	double top = area.position.y + _anchor[SIDE_TOP] * area.size.y + _offset[SIDE_TOP];
	double right = area.position.x + _anchor[SIDE_RIGHT] * area.size.x + _offset[SIDE_RIGHT];
	double bottom = area.position.y + _anchor[SIDE_BOTTOM] * area.size.y + _offset[SIDE_BOTTOM];
	Vector2 min = get_combined_minimum_size();
	_apply_rect({{left, top}, {std::max(right - left, min.x), std::max(bottom - top, min.y)}});
}

void Control::_set_rect_from_parent(const Rect2& rect) {
	Vector2 min = get_combined_minimum_size();
	_apply_rect({rect.position, {std::max(rect.size.x, min.x), std::max(rect.size.y, min.y)}});
}

void Control::_apply_rect(const Rect2& rect) {
	// An unchanged rectangle ends the chain here, with no layout and no signals.
	if (rect == _rect) {
		return;
	}
	bool size_changed = rect.size != _rect.size;
	// Stored before the children are laid out, since their layout reads the new size.
	_rect = rect;
	// A handler of `resized` may delete this control; the reference tells whether the last signal
	// can still be emitted.
	NodeRef<Control> self(this);
	if (size_changed) {
		_layout_children();
		_size_changed();
		resized.emit();
	}
	if (self.get()) {
		item_rect_changed.emit();
	}
}

void Control::_layout_children() {
	for (Node* node : get_children()) {
		if (auto* child = dynamic_cast<Control*>(node); child && !child->top_level) {
			child->_update_anchored_rect();
		}
	}
}

void Control::set_position(Vector2 position) {
	// Offsets stay as they are here, so the position lasts until the parent sorts again.
	if (_placed_by_parent()) {
		_apply_rect({position, _rect.size});
		return;
	}
	// Moving opposite offsets by the same amount shifts the control without changing its size.
	Vector2 delta = position - _rect.position;
	_offset[SIDE_LEFT] += delta.x;
	_offset[SIDE_RIGHT] += delta.x;
	_offset[SIDE_TOP] += delta.y;
	_offset[SIDE_BOTTOM] += delta.y;
	_update_anchored_rect();
}

// The bracket is where the parent sits on the screen. With the control at global (110, 50) and
// local (10, 10) that is (100, 40), so a target of (150, 60) becomes the local position (50, 20).
void Control::set_global_position(Vector2 position) { set_position(position - (get_global_position() - _rect.position)); }

void Control::set_size(Vector2 size) {
	if (_placed_by_parent()) {
		_set_rect_from_parent({_rect.position, size});
		return;
	}
	Rect2 area = _parent_area();
	// Solves the edge formula of _update_anchored_rect for the offset. In an area 200 wide with
	// the right anchor at 1, a control at 20 that gets width 100 needs 120 - 200 = -80.
	_offset[SIDE_RIGHT] = _rect.position.x + size.x - (area.position.x + _anchor[SIDE_RIGHT] * area.size.x);
	_offset[SIDE_BOTTOM] = _rect.position.y + size.y - (area.position.y + _anchor[SIDE_BOTTOM] * area.size.y);
	_update_anchored_rect();
}

// While the parent places this control the anchor is only stored; it counts again once anchors
// decide the rectangle.
void Control::set_anchor(Side side, double anchor) {
	_anchor[side] = anchor;
	if (!_placed_by_parent()) {
		_update_anchored_rect();
	}
}

void Control::set_offset(Side side, double offset) {
	_offset[side] = offset;
	if (!_placed_by_parent()) {
		_update_anchored_rect();
	}
}

void Control::set_anchors_preset(Preset preset) {
	// A row is picked by the numeric value of the preset, so the rows must keep the order of the
	// enum; the columns are left, top, right, bottom.
	static constexpr double ANCHORS[][4] = {
			{0, 0, 0, 0},         // TOP_LEFT
			{1, 0, 1, 0},         // TOP_RIGHT
			{0, 1, 0, 1},         // BOTTOM_LEFT
			{1, 1, 1, 1},         // BOTTOM_RIGHT
			{0.5, 0.5, 0.5, 0.5}, // CENTER
			{0, 0, 1, 0},         // TOP_WIDE
			{0, 1, 1, 1},         // BOTTOM_WIDE
			{0, 0, 1, 1},         // FULL_RECT
	};
	const auto& a = ANCHORS[static_cast<int>(preset)];
	for (int i = 0; i < 4; ++i) {
		_anchor[i] = a[i];
	}
	if (!_placed_by_parent()) {
		_update_anchored_rect();
	}
}

void Control::set_anchors_and_offsets_preset(Preset preset, double margin) {
	// Taken first, because set_anchors_preset may already resize the control with the old offsets.
	Vector2 size = _rect.size;
	set_anchors_preset(preset);
	const double* a = _anchor;
	// Offsets that keep the size where an anchor pair is collapsed, and `margin` inside where it spans.
	for (int axis = 0; axis < 2; ++axis) {
		int begin = axis == 0 ? SIDE_LEFT : SIDE_TOP;
		int end = axis == 0 ? SIDE_RIGHT : SIDE_BOTTOM;
		double extent = axis == 0 ? size.x : size.y;
		if (a[begin] == a[end]) {
			// For an extent of 80 and a margin of 10, anchor 0 gives 10 to 90, anchor 1 gives -90
			// to -10, and the centre gives -40 to 40 with the margin unused.
			double start = a[begin] == 0.0 ? margin : a[begin] == 1.0 ? -extent - margin : -extent / 2;
			_offset[begin] = start;
			_offset[end] = start + extent;
		} else {
			_offset[begin] = margin;
			_offset[end] = -margin;
		}
	}
	if (!_placed_by_parent()) {
		_update_anchored_rect();
	}
}

// --- minimum size and layout notifications ---

void Control::set_custom_minimum_size(Vector2 size) {
	if (size == _custom_minimum_size) {
		return;
	}
	_custom_minimum_size = size;
	update_minimum_size();
}

Vector2 Control::get_combined_minimum_size() const {
	// Measured on first demand and then kept; the custom size can raise either axis but not lower
	// it.
	if (!_min_size_cache) {
		Vector2 own = _get_minimum_size();
		_min_size_cache = Vector2(std::max(own.x, _custom_minimum_size.x), std::max(own.y, _custom_minimum_size.y));
	}
	return *_min_size_cache;
}

void Control::update_minimum_size() {
	std::optional<Vector2> old = _min_size_cache;
	_min_size_cache.reset();
	// An equal result stops the notification from climbing further. With no earlier value to
	// compare, the change is reported in any case.
	if (old && *old == get_combined_minimum_size()) {
		return;
	}
	minimum_size_changed.emit();
	if (_placed_by_parent()) {
		get_parent_control()->_child_layout_changed(*this);
	} else {
		_update_anchored_rect();
	}
}

void Control::_on_visibility_changed() {
	// A container leaves hidden children out of its layout, so showing or hiding one moves its
	// siblings too.
	if (Control* parent = get_parent_control()) {
		parent->_child_layout_changed(*this);
	}
}

// A plain parent only places the child again by its anchors; Container overrides this to sort all
// its children.
void Control::_child_layout_changed(Control& child) {
	if (!child.top_level) {
		child._update_anchored_rect();
	}
}

void Control::set_h_size_flags(int flags) {
	_size_flags[0] = flags;
	if (Control* parent = get_parent_control()) {
		parent->_child_layout_changed(*this);
	}
}

void Control::set_v_size_flags(int flags) {
	_size_flags[1] = flags;
	if (Control* parent = get_parent_control()) {
		parent->_child_layout_changed(*this);
	}
}

void Control::set_stretch_ratio(double ratio) {
	_stretch_ratio = ratio;
	if (Control* parent = get_parent_control()) {
		parent->_child_layout_changed(*this);
	}
}

void Control::set_layout_direction(LayoutDirection direction) {
	_layout_direction = direction;
	_layout_children();
}

// The nearest explicit direction wins, starting with this control; if there is none up the tree,
// the layout runs left to right.
bool Control::is_layout_rtl() const {
	for (const Control* c = this; c; c = c->get_parent_control()) {
		if (c->_layout_direction != LayoutDirection::INHERITED) {
			return c->_layout_direction == LayoutDirection::RTL;
		}
	}
	return false;
}

// --- input ---

Vector2 Control::to_local(Vector2 screen_point) const { return screen_point - get_global_position(); }

bool Control::has_point(Vector2 point) const { return Rect2({}, _rect.size).has_point(point); }

// Listeners of the signal come first, and an event they mark as handled does not reach _gui_input.
bool Control::_deliver_gui_input(InputEvent& event) {
	gui_input.emit(&event);
	if (event.handled) {
		return true;
	}
	return _gui_input(event);
}

void Control::_set_hovered(bool hovered) {
	if (_hovered == hovered) {
		return;
	}
	_hovered = hovered;
	if (hovered) {
		mouse_entered.emit();
	} else {
		mouse_exited.emit();
	}
}

// --- focus ---

void Control::set_focus_mode(FocusMode mode) {
	focus_mode = mode;
	if (mode == FocusMode::NONE) {
		// Clears each context that is on this control, not just the default one, again over a copy
		// of the list.
		for (FocusContext* context : std::vector<FocusContext*>(_focus_contexts)) {
			context->set_focused(nullptr);
		}
	}
}

// Works on the default focus context alone. It fails outside the tree and for a control that takes
// no focus.
bool Control::grab_focus() {
	Gui* gui = get_gui();
	if (!gui || focus_mode == FocusMode::NONE) {
		return false;
	}
	return gui->default_focus().set_focused(this);
}

void Control::release_focus() {
	// The check keeps this call from taking the focus away from another control.
	if (Gui* gui = get_gui(); gui && gui->default_focus().get_focused() == this) {
		gui->default_focus().set_focused(nullptr);
	}
}

bool Control::has_focus() const {
	Gui* gui = get_gui();
	return gui && gui->default_focus().get_focused() == this;
}

// Counts contexts of all kinds, whereas has_focus asks about the default one.
bool Control::has_focus_anywhere() const { return !_focus_contexts.empty(); }

// A context is listed once, in order of arrival. Button::draw_focus relies on that order: the
// first entry gets the inner ring, and removing it moves the others one ring in.
void Control::_add_focus_context(FocusContext* context) {
	if (std::find(_focus_contexts.begin(), _focus_contexts.end(), context) == _focus_contexts.end()) {
		_focus_contexts.push_back(context);
	}
}

void Control::_remove_focus_context(FocusContext* context) { std::erase(_focus_contexts, context); }

bool Control::is_focus_selectable() const {
	return focus_mode == FocusMode::ALL && is_visible_in_tree() && !_leaving;
}

// --- theme ---

void Control::add_theme_color_override(std::string_view name, Color color) {
	if (!_accepts_color_override(name)) {
		return;
	}
	// Stored without propagate_theme_changed, unlike the other overrides, so a new colour neither
	// runs _theme_changed nor measures again.
	_color_overrides[std::string(name)] = color;
}

// An override holds for this control alone, as the getters do not look in a parent's overrides.
// Even so, the call below walks through the whole subtree.
void Control::add_theme_constant_override(std::string_view name, int value) {
	_constant_overrides[std::string(name)] = value;
	propagate_theme_changed();
}

void Control::add_theme_font_override(std::string_view name, std::shared_ptr<UiFont> font) {
	if (!_accepts_font_override(name)) {
		return;
	}
	_font_overrides[std::string(name)] = std::move(font);
	propagate_theme_changed();
}

void Control::add_theme_font_size_override(std::string_view name, int size) {
	_font_size_overrides[std::string(name)] = size;
	propagate_theme_changed();
}

// A null style is an entry too: get_theme_stylebox then returns null instead of asking the themes,
// which hides a themed style.
void Control::add_theme_stylebox_override(std::string_view name, std::shared_ptr<StyleBox> style) {
	_style_overrides[std::string(name)] = std::move(style);
	propagate_theme_changed();
}

std::shared_ptr<UiFont> Control::get_theme_font_override(std::string_view name) const {
	auto it = _font_overrides.find(name);
	return it != _font_overrides.end() ? it->second : nullptr;
}

std::shared_ptr<void> Control::get_attachment(std::string_view key) const {
	auto it = _attachments.find(key);
	return it != _attachments.end() ? it->second : nullptr;
}

// Null data removes the entry. A shared_ptr<void> keeps the deleter of the original type but not
// the type itself, so readers must cast back to what was stored.
void Control::set_attachment(std::string_view key, std::shared_ptr<void> data) {
	if (!data) {
		if (auto it = _attachments.find(key); it != _attachments.end()) {
			_attachments.erase(it);
		}
		return;
	}
	_attachments[std::string(key)] = std::move(data);
}

void Control::remove_theme_color_override(std::string_view name) {
	if (auto it = _color_overrides.find(name); it != _color_overrides.end()) {
		_color_overrides.erase(it);
	}
}

void Control::remove_theme_font_override(std::string_view name) {
	if (auto it = _font_overrides.find(name); it != _font_overrides.end()) {
		_font_overrides.erase(it);
		propagate_theme_changed();
	}
}

void Control::remove_theme_font_size_override(std::string_view name) {
	if (auto it = _font_size_overrides.find(name); it != _font_size_overrides.end()) {
		_font_size_overrides.erase(it);
		propagate_theme_changed();
	}
}

void Control::remove_theme_stylebox_override(std::string_view name) {
	if (auto it = _style_overrides.find(name); it != _style_overrides.end()) {
		_style_overrides.erase(it);
		propagate_theme_changed();
	}
}

bool Control::has_theme_color_override(std::string_view name) const { return _color_overrides.contains(name); }

bool Control::has_theme_stylebox_override(std::string_view name) const { return _style_overrides.contains(name); }

std::shared_ptr<StyleBox> Control::get_theme_stylebox_override(std::string_view name) const {
	auto it = _style_overrides.find(name);
	return it != _style_overrides.end() ? it->second : nullptr;
}

std::optional<Color> Control::get_theme_color_override(std::string_view name) const {
	auto it = _color_overrides.find(name);
	return it != _color_overrides.end() ? std::optional<Color>(it->second) : std::nullopt;
}

// Within one theme the variation is tried before the types in _theme_types. A nearer theme wins as
// a whole: its entry for a later type beats an entry for the variation in a theme further up. The
// Gui's default theme comes last.
template <class T, class Getter>
std::optional<T> Control::_lookup(std::string_view name, Getter getter) const {
	auto search = [&](const Theme& theme) -> std::optional<T> {
		if (!theme_type_variation.empty()) {
			if (auto value = getter(theme, theme_type_variation, name)) {
				return value;
			}
		}
		for (const std::string& type : _theme_types) {
			if (auto value = getter(theme, type, name)) {
				return value;
			}
		}
		return std::nullopt;
	};
	// Popups (top-level controls) follow the themes above the control that opened them too.
	for (const Control* c = this; c; c = c->get_parent_control()) {
		if (c->theme) {
			if (auto value = search(*c->theme)) {
				return value;
			}
		}
	}
	if (Gui* gui = get_gui(); gui && gui->default_theme()) {
		return search(*gui->default_theme());
	}
	return std::nullopt;
}

Color Control::get_theme_color(std::string_view name, Color fallback) const {
	if (auto it = _color_overrides.find(name); it != _color_overrides.end()) {
		return it->second;
	}
	auto value = _lookup<Color>(name, [](const Theme& t, std::string_view type, std::string_view n) {
		return t.get_color(type, n);
	});
	return value.value_or(fallback);
}

int Control::get_theme_constant(std::string_view name, int fallback) const {
	if (auto it = _constant_overrides.find(name); it != _constant_overrides.end()) {
		return it->second;
	}
	auto value = _lookup<int>(name, [](const Theme& t, std::string_view type, std::string_view n) {
		return t.get_constant(type, n);
	});
	return value.value_or(fallback);
}

std::shared_ptr<UiFont> Control::get_theme_font(std::string_view name) const {
	if (auto it = _font_overrides.find(name); it != _font_overrides.end()) {
		return it->second;
	}
	auto value = _lookup<std::shared_ptr<UiFont>>(name,
			[](const Theme& t, std::string_view type, std::string_view n) -> std::optional<std::shared_ptr<UiFont>> {
				// A null font has to become "no value", or the search would end at the first theme
				// without this font.
				if (auto font = t.get_font(type, n)) {
					return font;
				}
				return std::nullopt;
			});
	if (value) {
		return *value;
	}
	// Default fonts count only after each theme on the way up has been asked for the name, the
	// Gui's theme included.
	for (const Control* c = this; c; c = c->get_parent_control()) {
		if (c->theme && c->theme->default_font) {
			return c->theme->default_font;
		}
	}
	Gui* gui = get_gui();
	return gui && gui->default_theme() ? gui->default_theme()->default_font : nullptr;
}

int Control::get_theme_font_size(std::string_view name) const {
	int size = 0;
	if (auto it = _font_size_overrides.find(name); it != _font_size_overrides.end()) {
		size = it->second;
	} else if (auto value = _lookup<int>(name, [](const Theme& t, std::string_view type, std::string_view n) {
				   return t.get_font_size(type, n);
			   })) {
		size = *value;
	} else {
		// Stops at the nearest theme with a positive default size.
		for (const Control* c = this; c && size == 0; c = c->get_parent_control()) {
			if (c->theme && c->theme->default_font_size > 0) {
				size = c->theme->default_font_size;
			}
		}
		Gui* gui = get_gui();
		if (size == 0 && gui && gui->default_theme()) {
			size = gui->default_theme()->default_font_size;
		}
		if (size <= 0) {
			size = DEFAULT_FONT_SIZE;
		}
	}
	// The scale applies to overrides as well as themed sizes: 16 at a scale of 1.1 gives 17.6 and
	// so 18. The result is at least 1.
	Gui* gui = get_gui();
	double scale = gui ? gui->get_font_scale() : 1.0;
	return std::max(1, static_cast<int>(std::lround(size * scale)));
}

std::shared_ptr<StyleBox> Control::get_theme_stylebox(std::string_view name) const {
	if (auto it = _style_overrides.find(name); it != _style_overrides.end()) {
		return it->second;
	}
	auto value = _lookup<std::shared_ptr<StyleBox>>(name,
			[](const Theme& t, std::string_view type, std::string_view n) -> std::optional<std::shared_ptr<StyleBox>> {
				if (auto style = t.get_stylebox(type, n)) {
					return style;
				}
				return std::nullopt;
			});
	// Null when no theme has the style; callers have to check before drawing or measuring.
	return value.value_or(nullptr);
}

void Control::set_theme(std::shared_ptr<Theme> value) {
	theme = std::move(value);
	propagate_theme_changed();
}

void Control::propagate_theme_changed() {
	_theme_changed();
	for (Node* node : get_children()) {
		if (auto* child = dynamic_cast<Control*>(node)) {
			child->propagate_theme_changed();
		}
	}
	// Comes after the children, so a container adds up minimum sizes that already follow the new
	// theme.
	update_minimum_size();
}

} // namespace engine
