/*
 * Stores named looks in five maps keyed by type and item name, and builds the default set. A
 * setter replaces what its key held before; a getter looks up one exact pair and answers nullopt
 * or null on a miss, so trying other types or themes is up to the caller. The default theme is
 * filled through the same setters, with its boxes made by two small helpers. Fonts and boxes are
 * shared pointers, so one object can sit under several keys, and changing it shows under all of
 * them.
 */
#include "engine/ui/theme.h"

#include "engine/ui/style_box.h"
#include "engine/ui/ui_font.h"

namespace engine {

void Theme::set_color(std::string_view type, std::string_view name, Color color) { _colors[_key(type, name)] = color; }

void Theme::set_constant(std::string_view type, std::string_view name, int value) {
	_constants[_key(type, name)] = value;
}

// A null font makes an entry of its own, yet get_font answers null for it just as for a key that
// was never set.
void Theme::set_font(std::string_view type, std::string_view name, std::shared_ptr<UiFont> font) {
	_fonts[_key(type, name)] = std::move(font);
}

void Theme::set_font_size(std::string_view type, std::string_view name, int size) {
	_font_sizes[_key(type, name)] = size;
}

void Theme::set_stylebox(std::string_view type, std::string_view name, std::shared_ptr<StyleBox> style) {
	_styles[_key(type, name)] = std::move(style);
}

namespace {
// Needs a map whose comparator is transparent: with a plain ordering on string pairs, a pair of
// views would not be accepted as a key here.
template <class Map>
auto find(const Map& map, std::string_view type, std::string_view name) {
	return map.find(std::pair<std::string_view, std::string_view>(type, name));
}
} // namespace

std::optional<Color> Theme::get_color(std::string_view type, std::string_view name) const {
	auto it = find(_colors, type, name);
	return it != _colors.end() ? std::optional<Color>(it->second) : std::nullopt;
}

// The optional tells a stored 0 from an item that is not set.
std::optional<int> Theme::get_constant(std::string_view type, std::string_view name) const {
	auto it = find(_constants, type, name);
	return it != _constants.end() ? std::optional<int>(it->second) : std::nullopt;
}

std::shared_ptr<UiFont> Theme::get_font(std::string_view type, std::string_view name) const {
	auto it = find(_fonts, type, name);
	return it != _fonts.end() ? it->second : nullptr;
}

std::optional<int> Theme::get_font_size(std::string_view type, std::string_view name) const {
	auto it = find(_font_sizes, type, name);
	return it != _font_sizes.end() ? std::optional<int>(it->second) : std::nullopt;
}

std::shared_ptr<StyleBox> Theme::get_stylebox(std::string_view type, std::string_view name) const {
	auto it = find(_styles, type, name);
	return it != _styles.end() ? it->second : nullptr;
}

namespace {
// Margins go by axis: flat(bg, 3, 0, 3) leaves 0 at the left and right and 3 above and below.
std::shared_ptr<StyleBoxFlat> flat(Color bg, int radius, double margin_x, double margin_y) {
	auto style = std::make_shared<StyleBoxFlat>(bg);
	style->set_corner_radius_all(radius);
	style->content_margin[SIDE_LEFT] = style->content_margin[SIDE_RIGHT] = margin_x;
	style->content_margin[SIDE_TOP] = style->content_margin[SIDE_BOTTOM] = margin_y;
	return style;
}

// Each call makes a new box, so one that several items should share has to be kept in a variable,
// as `focus` is below.
std::shared_ptr<StyleBoxFlat> bordered(Color bg, Color border, int width, int radius, double mx, double my) {
	auto style = flat(bg, radius, mx, my);
	style->border_color = border;
	style->set_border_width_all(width);
	return style;
}
} // namespace

// The fonts are only named by path here. UiFont opens a file when a size is first asked for, so a
// wrong folder shows up later as rough metrics, not as a failure of this call.
std::shared_ptr<Theme> Theme::make_default(const std::string& font_dir) {
	auto theme = std::make_shared<Theme>();
	theme->default_font = std::make_shared<UiFont>(font_dir + "/DejaVuSans.ttf");
	auto bold = std::make_shared<UiFont>(font_dir + "/DejaVuSans-Bold.ttf");
	theme->default_font_size = 20;

	// The base palette. Several state colours below are blended from it, so a change here shifts
	// those as well.
	const Color text(0.93, 0.93, 0.95);
	const Color dim_text(0.55, 0.55, 0.6);
	const Color accent(1.0, 0.84, 0.3);
	const Color panel(0.1, 0.1, 0.13, 0.94);
	const Color button(0.2, 0.21, 0.26);
	const Color button_hover(0.28, 0.29, 0.36);
	const Color button_pressed(0.13, 0.14, 0.18);
	const Color edge(0.36, 0.37, 0.45);

	for (std::string_view type : {"Label", "Button", "LineEdit", "ProgressBar", "TooltipLabel"}) {
		theme->set_color(type, "font_color", text);
	}
	theme->set_color("RichTextLabel", "default_color", text);
	theme->set_font("RichTextLabel", "bold_font", bold);
	// The only "font" item in this theme; the other types are left to `default_font`.
	theme->set_font("Button", "font", bold);

	auto focus = bordered(Color(0, 0, 0, 0), accent, 3, 6, 0, 0);
	focus->draw_center = false;
	focus->set_expand_margin_all(2.0);
	for (std::string_view type : {"Button", "LineEdit", "HSlider", "TextureButton", "Control"}) {
		theme->set_stylebox(type, "focus", focus);
	}

	theme->set_stylebox("Button", "normal", bordered(button, edge, 1, 6, 14, 6));
	// Halfway between accent and edge: the red part, for instance, is 0.68, between 1.0 and 0.36.
	theme->set_stylebox("Button", "hover", bordered(button_hover, accent.lerp(edge, 0.5), 1, 6, 14, 6));
	theme->set_stylebox("Button", "pressed", bordered(button_pressed, accent.lerp(edge, 0.5), 1, 6, 14, 6));
	theme->set_stylebox("Button", "disabled", bordered(button.lerp(panel, 0.6), edge.lerp(panel, 0.6), 1, 6, 14, 6));
	theme->set_color("Button", "font_hover_color", Color(1, 1, 1));
	theme->set_color("Button", "font_pressed_color", accent);
	theme->set_color("Button", "font_focus_color", Color(1, 1, 1));
	theme->set_color("Button", "font_disabled_color", dim_text);
	theme->set_constant("Button", "h_separation", 8);
	theme->set_color("CheckButton", "check_color", Color(0.45, 0.85, 0.45));
	theme->set_color("CheckButton", "font_pressed_color", text);
	// Has to come after the Button boxes are set, or get_stylebox would answer null. These are the
	// same box objects, so restyling them in place changes both types. With the plain text colour
	// set above, a pressed check button keeps the look of an unpressed button.
	theme->set_stylebox("CheckButton", "pressed", theme->get_stylebox("Button", "normal"));
	theme->set_stylebox("CheckButton", "hover_pressed", theme->get_stylebox("Button", "hover"));
	theme->set_color("CheckButton", "check_frame_color", Color(0.8, 0.8, 0.85));
	theme->set_constant("CheckButton", "check_size", 20);

	// Two separate calls, so Panel and PanelContainer get equal but independent boxes, unlike the
	// shared focus ring.
	theme->set_stylebox("Panel", "panel", bordered(panel, edge, 2, 8, 12, 12));
	theme->set_stylebox("PanelContainer", "panel", bordered(panel, edge, 2, 8, 12, 12));
	theme->set_stylebox("PopupPanel", "panel", bordered(Color(0.08, 0.08, 0.1, 0.98), accent.lerp(edge, 0.6), 2, 6, 6, 6));
	theme->set_stylebox("TooltipPanel", "panel", bordered(Color(0.05, 0.05, 0.07, 0.95), edge, 1, 4, 8, 4));
	theme->set_font_size("TooltipLabel", "font_size", 16);

	theme->set_stylebox("LineEdit", "normal", bordered(Color(0.05, 0.05, 0.07), edge, 1, 4, 8, 6));
	theme->set_stylebox("LineEdit", "read_only", bordered(Color(0.1, 0.1, 0.12), edge.lerp(panel, 0.5), 1, 4, 8, 6));
	theme->set_color("LineEdit", "font_placeholder_color", dim_text);
	theme->set_color("LineEdit", "caret_color", accent);

	theme->set_stylebox("HSlider", "slider", flat(Color(0.05, 0.05, 0.07), 3, 0, 3));
	theme->set_stylebox("HSlider", "grabber_area", flat(Color(0.45, 0.55, 0.85), 3, 0, 3));
	theme->set_stylebox("HSlider", "grabber_area_highlight", flat(Color(0.55, 0.65, 0.95), 3, 0, 3));
	theme->set_color("HSlider", "grabber_color", Color(0.85, 0.85, 0.9));
	theme->set_color("HSlider", "grabber_highlight_color", Color(1, 1, 1));
	theme->set_constant("HSlider", "grabber_size", 18);

	theme->set_stylebox("ProgressBar", "background", bordered(Color(0.05, 0.05, 0.07), edge, 1, 4, 2, 2));
	theme->set_stylebox("ProgressBar", "fill", flat(Color(0.35, 0.75, 0.4), 4, 0, 0));

	theme->set_constant("BoxContainer", "separation", 6);
	theme->set_constant("GridContainer", "h_separation", 6);
	theme->set_constant("GridContainer", "v_separation", 6);
	theme->set_constant("ScrollContainer", "bar_width", 10);
	return theme;
}

} // namespace engine
