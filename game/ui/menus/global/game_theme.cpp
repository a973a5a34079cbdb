/*
 * Builds the menu theme in one pass: the engine's default theme comes first, then fonts, colours
 * and style boxes are set over it by type name and item name. Flat boxes come from the helper
 * box(), and the button's state variants are blended from a few base colours. Where an entry is
 * set twice the later one holds, so the order of the calls matters. The finished theme goes to the
 * caller and nothing is kept here.
 */
#include "game/ui/menus/global/game_theme.h"

#include "game/singletons/utils.h"

#include "engine/core/math.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_font.h"

namespace game {

namespace {

using engine::Color;

// mx is the content margin on the left and right, my the one at top and bottom. Each call makes a
// new object, so changing one box later leaves the others alone.
std::shared_ptr<engine::StyleBoxFlat> box(Color bg, Color border, int border_width, int radius, double mx, double my) {
	auto style = std::make_shared<engine::StyleBoxFlat>(bg);
	style->border_color = border;
	style->set_border_width_all(border_width);
	style->set_corner_radius_all(radius);
	style->content_margin[engine::SIDE_LEFT] = style->content_margin[engine::SIDE_RIGHT] = mx;
	style->content_margin[engine::SIDE_TOP] = style->content_margin[engine::SIDE_BOTTOM] = my;
	return style;
}

} // namespace

std::shared_ptr<engine::Theme> GameTheme::make(const std::string& font_dir) {
	auto theme = engine::Theme::make_default(font_dir);
	const Color text = Color::from_rgba8(0xea, 0xe2, 0xb0);
	const Color white(1, 1, 1);
	const Color dark(0.09, 0.09, 0.12, 0.96);
	const Color button(0.17, 0.17, 0.21);
	const Color edge(0.42, 0.4, 0.33);
	const Color outline(0.03, 0.03, 0.05, 1);

	auto regular = std::make_shared<engine::UiFont>(font_dir + "/DejaVuSans.ttf", 1, outline);
	auto bold = std::make_shared<engine::UiFont>(font_dir + "/DejaVuSans-Bold.ttf", 2, outline);
	// Same font file as bold; the two differ only in the number passed, 3 against 2.
	auto count = std::make_shared<engine::UiFont>(font_dir + "/DejaVuSans-Bold.ttf", 3, outline);
	theme->default_font = regular;
	theme->default_font_size = FONT_SIZE;

	for (const char* type : {"Button", "MyMenuButton", "TrimmedButton", "CheckButton", "OptionButton"}) {
		theme->set_font(type, "font", bold);
		theme->set_font_size(type, "font_size", BUTTON_FONT_SIZE);
	}
	theme->set_color("Label", "font_color", text);
	theme->set_color("Button", "font_color", text);
	theme->set_color("Button", "font_focus_color", white);
	theme->set_color("Button", "font_hover_color", white);
	theme->set_color("Button", "font_pressed_color", white);

	theme->set_stylebox("Button", "normal", box(button, edge, 2, 8, 18, 8));
	// A blend moves each channel by a share of the distance. The fill's red of 0.17 becomes 0.17 +
	// 0.83 * 0.1 = 0.253 here, 0.17 * 0.7 = 0.119 when pressed, and 0.17 - 0.08 * 0.6 = 0.122 when
	// disabled.
	theme->set_stylebox("Button", "hover", box(button.lerp(white, 0.1), edge.lerp(white, 0.3), 2, 8, 18, 8));
	theme->set_stylebox("Button", "pressed", box(button.lerp(Color(0, 0, 0), 0.3), edge, 2, 8, 18, 8));
	theme->set_stylebox("Button", "disabled", box(button.lerp(dark, 0.6), edge.lerp(dark, 0.6), 2, 8, 18, 8));
	// See-through, as the ordinary focus draws it over the control; a co-op
	// cursor's owner tints border and fill in their colour.
	auto focus = box(Color(0.86, 0.86, 0.86, 0.35), white, 3, 8, 18, 8);
	// The types share a single box object, so a change made to it in place would show on all of
	// them; FocusEmulator copies it before tinting.
	for (const char* type : {"Button", "HSlider", "TextureButton", "Control"}) {
		theme->set_stylebox(type, "focus", focus);
	}
	auto no_focus_box = std::make_shared<engine::StyleBoxEmpty>();
	// Has to follow the loop, which would otherwise put the filled box back. As this is no
	// StyleBoxFlat, FocusEmulator leaves the style boxes of image buttons alone and shows the
	// player by tinting the image.
	theme->set_stylebox("TextureButton", "focus", no_focus_box);

	theme->set_stylebox("PanelContainer", "panel", box(dark, edge, 2, 10, 16, 14));
	theme->set_stylebox("Panel", "panel", box(dark, edge, 2, 10, 16, 14));
	auto frame = std::make_shared<engine::StyleBoxTexture>();
	frame->texture = engine::TextureRef("art/ui/tooltip_frame.svg");
	frame->set_patch_margin_all(12);
	// At 14 against the 12 of the patches, the content keeps 2 clear of the frame's border pieces.
	frame->set_content_margin_all(14);
	theme->set_stylebox("Tooltip", "panel", frame);
	theme->set_font_size("Tooltip", "font_size", SMALL_FONT_SIZE);

	// With a border width of 0, the white given as border colour doesn't show.
	theme->set_stylebox("HSlider", "grabber_area_highlight", box(Color(0.85, 0.8, 0.55), white, 0, 3, 0, 4));
	theme->set_stylebox("HSlider", "grabber_area", box(Color(0.7, 0.65, 0.45), white, 0, 3, 0, 4));

	theme->set_font("GoldLabel", "font", bold);
	theme->set_color("GoldLabel", "font_color", Utils::GOLD_COLOR);
	theme->set_font("CountLabel", "font", count);
	theme->set_font_size("CountLabel", "font_size", SMALL_FONT_SIZE);
	theme->set_color("CountLabel", "font_color", white);
	theme->set_font("TitleLabel", "font", bold);
	theme->set_font_size("TitleLabel", "font_size", TITLE_FONT_SIZE);

	// The in-wave HUD: bars with a light rim so they read on any floor, white bold numbers.
	const Color bar_back(0.05, 0.05, 0.07, 0.92);
	const Color bar_rim(0.85, 0.85, 0.88);
	theme->set_stylebox("HudLifeBar", "background", box(bar_back, bar_rim, 2, 5, 2, 2));
	theme->set_stylebox("HudLifeBar", "fill", box(Color::from_html("#d8353b"), Color::from_html("#d8353b"), 0, 4, 0, 0));
	theme->set_stylebox("HudXPBar", "background", box(bar_back, bar_rim, 2, 5, 2, 2));
	theme->set_stylebox("HudXPBar", "fill", box(Color::from_html("#3fb950"), Color::from_html("#3fb950"), 0, 4, 0, 0));
	// The small bar over a character: a dark rim that reads on the floor.
	theme->set_stylebox("PlayerLifeBar", "background", box(bar_back, Color(0.02, 0.02, 0.03), 2, 3, 0, 0));
	theme->set_stylebox("PlayerLifeBar", "fill", box(Color::from_html("#d8353b"), Color::from_html("#d8353b"), 0, 2, 0, 0));
	theme->set_font("HudLabel", "font", bold);
	theme->set_font_size("HudLabel", "font_size", 24);
	theme->set_color("HudLabel", "font_color", white);
	theme->set_font("WaveLabel", "font", count);
	theme->set_font_size("WaveLabel", "font_size", 44);
	theme->set_color("WaveLabel", "font_color", white);
	return theme;
}

} // namespace game
