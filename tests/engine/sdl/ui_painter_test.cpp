/*
 * Builds trees of controls, paints them into an offscreen target and checks the pixels that come
 * out. Most tests go through the fixture's render helper, which paints the gui alone with
 * draw_gui; the world tests instead register the painter's item drawer with a Renderer, which
 * draws the whole tree with its camera and sprites. The checks read single pixels or count those
 * near a colour, so the positions, sizes and colours in each setup are tied to the numbers
 * asserted after it. The offscreen member holds the latest picture and has to be filled before
 * pixel or count is used.
 */
#include "engine/sdl/ui_painter.h"

#include "engine/core/camera_2d.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/worker_pool.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/software_blitter.h"
#include "engine/sdl/texture_cache.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/range.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_button.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_font.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Control;
using engine::Vector2;

class UiPainterTest : public test::UiFixture {
protected:
	// Builds the child and hands its ownership to the parent; the reference returned has the
	// child's own type, so callers can go on setting its properties.
	template <class T, class... A>
	T& put(Control& parent, A&&... args) {
		return parent.add_child(std::make_unique<T>(std::forward<A>(args)...));
	}
	engine::Label& heading(Control& parent, const std::string& text) {
		auto& label = put<engine::Label>(parent, text);
		label.add_theme_color_override("font_color", Color(1.0, 0.84, 0.3));
		label.set_font_size(16);
		return label;
	}
	// Paints the gui as it stands now, so a test can change a control and call this again. Each
	// call starts from a new, cleared target, and nothing of the picture before it remains. The
	// function returns void because ASSERT_NE needs that.
	void render(const std::string& name, engine::PixelSize size = {1280, 720}) {
		offscreen = engine::Offscreen::create(size);
		ASSERT_NE(offscreen, nullptr);
		// This background colour is what the tests expect wherever no control has drawn.
		offscreen->clear({24, 26, 34, 255});
		{
			// The cache is made per call because its textures belong to the renderer of this one
			// target. It is declared before the painter, which holds a pointer to it, so the
			// painter is destroyed first.
			engine::TextureCache textures(offscreen->renderer(), test::content_dir());
			engine::UiPainter painter(offscreen->renderer(), &textures);
			painter.draw_gui(gui);
		}
		// A picture that can't be saved is reported, but the test still goes on to its pixel
		// checks.
		EXPECT_TRUE(offscreen->save_png(test::output_dir() + "/ui/" + name + ".png"));
	}
	// Counts the pixels whose red, green and blue each lie within the tolerance of the wanted
	// colour; alpha is not compared. The far edges are excluded: Rect2(55, 35, 170, 60) scans x 55
	// to 224 and y 35 to 94.
	int count(const engine::Rect2& rect, engine::Rgba8 wanted, int tolerance = 24) const {
		int n = 0;
		for (int y = static_cast<int>(rect.position.y); y < rect.end().y; ++y) {
			for (int x = static_cast<int>(rect.position.x); x < rect.end().x; ++x) {
				engine::Rgba8 p = offscreen->pixel(x, y);
				n += std::abs(p.r - wanted.r) <= tolerance && std::abs(p.g - wanted.g) <= tolerance &&
									 std::abs(p.b - wanted.b) <= tolerance
							 ? 1
							 : 0;
			}
		}
		return n;
	}
	// Replaced by each render, or by a test that draws for itself; earlier pictures are gone by
	// then.
	std::unique_ptr<engine::Offscreen> offscreen;
};

// The panel covers x 10 to 110 and y 10 to 70. Row 11 is inside the 4 pixel border, while (60, 40)
// is well within the fill. The top left corner's arc has its centre at (22, 22) and radius 12;
// (11, 11) is more than 15 away from it, so the background stays visible there.
TEST_F(UiPainterTest, FlatStyleBoxDrawsFillBorderAndRoundedCorners) {
	auto& panel = add(std::make_unique<engine::Panel>());
	auto style = std::make_shared<engine::StyleBoxFlat>(Color(1, 0, 0));
	style->border_color = Color(0, 0, 1);
	style->set_border_width_all(4);
	style->set_corner_radius_all(12);
	panel.add_theme_stylebox_override("panel", style);
	panel.set_position({10, 10});
	panel.set_size({100, 60});
	render("style_box", {140, 100});
	EXPECT_EQ(offscreen->pixel(60, 40), (engine::Rgba8{255, 0, 0, 255})); // centre
	EXPECT_EQ(offscreen->pixel(60, 11), (engine::Rgba8{0, 0, 255, 255})); // top border
	EXPECT_EQ(offscreen->pixel(11, 11), (engine::Rgba8{24, 26, 34, 255})); // cut corner
	EXPECT_EQ(offscreen->pixel(5, 40), (engine::Rgba8{24, 26, 34, 255}));  // outside

	// Half transparent: the background shows through, tinted.
	panel.set_modulate(Color(1, 1, 1, 0.5));
	render("style_box_faded", {140, 100});
	engine::Rgba8 faded = offscreen->pixel(60, 40);
	// Red over the background gives (255 + 24) / 2 = 139 for red and (0 + 26) / 2 = 13 for green;
	// the margin of 3 leaves room for rounding in the blend.
	EXPECT_NEAR(faded.r, (255 + 24) / 2, 3);
	EXPECT_NEAR(faded.g, 26 / 2, 3);
}

// The first picture, without focus, proves that the button itself holds no accent coloured pixels,
// so the ones counted later must come from the ring.
TEST_F(UiPainterTest, FocusRingsShowEveryPlayerOnAControl) {
	auto& button = add(std::make_unique<engine::Button>("Buy"));
	button.set_position({60, 40});
	button.set_custom_minimum_size({160, 50});
	render("no_focus", {300, 140});
	engine::Rgba8 accent{255, 214, 77, 255};
	// The button's rectangle grown by 5 on each side: 60 - 5 = 55 across, 160 + 10 = 170 wide.
	engine::Rect2 ring_area(55, 35, 170, 60);
	EXPECT_EQ(count(ring_area, accent), 0);

	button.grab_focus();
	engine::FocusContext second(gui, 1);
	// In 8-bit channels this is 51, 128, 255, the colour counted below. That count searches the
	// button grown by 15 on each side, since this ring lies outside the first.
	second.color = Color(0.2, 0.5, 1.0);
	// The keyboard focus and this context rest on the same button, and both rings must appear in
	// one picture. The painter is given the gui alone, so the context has to be alive when render
	// runs.
	second.set_focused(&button);
	render("focus_rings", {300, 140});
	EXPECT_GT(count(ring_area, accent), 300);
	EXPECT_GT(count({45, 25, 190, 80}, {51, 128, 255, 255}), 300); // the second player's ring, further out
}

// Every control on one screen, the way a player would see them; the PNG
// lands in the build's test output folder as ui/gallery.png.
TEST_F(UiPainterTest, GalleryOfEveryControl) {
	auto& screen = add(std::make_unique<engine::MarginContainer>());
	screen.set_anchors_preset(Control::Preset::FULL_RECT);
	// With 24 at both sides and two gaps of 24 between the columns, 1280 - 48 - 48 = 1184 pixels
	// remain for the three columns.
	screen.set_margin_all(24);
	auto& columns = put<engine::HBoxContainer>(screen);
	columns.set_separation(24);

	// Column 1: text.
	auto& text = put<engine::PanelContainer>(columns);
	// All three columns carry this flag, so they share the width instead of packing together at
	// the start.
	text.set_h_size_flags(Control::SIZE_EXPAND_FILL);
	auto& text_list = put<engine::VBoxContainer>(text);
	heading(text_list, "LABELS AND RICH TEXT");
	put<engine::Label>(text_list, "A plain label at the default size");
	auto& big = put<engine::Label>(text_list, "Wave 12  0:42");
	big.set_font_size(36);
	big.set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
	auto& outlined = put<engine::Label>(text_list, "HUD text with an outline");
	// The outline comes with the font, so this label gets a font of its own; the colour of the
	// text is set apart from it.
	outlined.add_theme_font_override("font", std::make_shared<engine::UiFont>(
													 test::content_dir() + "/fonts/DejaVuSans-Bold.ttf", 3, Color(0, 0, 0)));
	outlined.add_theme_color_override("font_color", Color(0.46, 1.0, 0.46));
	outlined.set_font_size(26);
	auto& wrapped = put<engine::Label>(text_list,
			"An autowrapped label breaks its text into lines that fit the column and asks for their height.");
	wrapped.set_autowrap(true);
	auto& rich = put<engine::RichTextLabel>(text_list);
	rich.set_fit_content(true);
	rich.set_text("[center][b]Crate[/b][/center]\n[color=#76ff76]+3[/color] Max HP, [color=#ff5050]-2[/color] Speed\n"
				  "Pick up [img=24x24]art/test/gem.svg[/img] to heal. [unknown]tags[/unknown] show as text.");
	heading(text_list, "TEXTURE RECTS");
	auto& images = put<engine::HBoxContainer>(text_list);
	for (auto mode : {engine::TextureRect::StretchMode::SCALE, engine::TextureRect::StretchMode::TILE,
				 engine::TextureRect::StretchMode::KEEP_ASPECT_CENTERED}) {
		auto& image = put<engine::TextureRect>(images, "art/test/crate.png");
		// With the texture's size ignored, the 96 by 64 minimum alone decides the box, and the
		// three stretch modes can be compared side by side.
		image.set_expand_mode(engine::TextureRect::ExpandMode::IGNORE_SIZE);
		image.stretch_mode = mode;
		image.set_custom_minimum_size({96, 64});
	}
	auto& nine = put<engine::Panel>(text_list);
	auto nine_style = std::make_shared<engine::StyleBoxTexture>();
	nine_style->texture = "art/test/tile.png";
	// The 8 pixel edges keep their thickness while the middle stretches, here to 284 by 32 in a
	// 300 by 48 panel.
	nine_style->set_patch_margin_all(8);
	nine.add_theme_stylebox_override("panel", nine_style);
	nine.set_custom_minimum_size({300, 48});
	auto& nine_label = put<engine::Label>(nine, "Nine-patch panel");
	nine_label.set_position({16, 12});

	// Column 2: buttons.
	auto& buttons = put<engine::PanelContainer>(columns);
	buttons.set_h_size_flags(Control::SIZE_EXPAND_FILL);
	auto& button_list = put<engine::VBoxContainer>(buttons);
	heading(button_list, "BUTTONS");
	auto& normal = put<engine::Button>(button_list, "Normal");
	auto& focused = put<engine::Button>(button_list, "Focused (keyboard)");
	auto& hovered = put<engine::Button>(button_list, "Hovered");
	auto& pressed = put<engine::Button>(button_list, "Pressed (toggle)");
	// Toggle mode is set first, so that the button can stay pressed with no key or mouse button
	// held.
	pressed.toggle_mode = true;
	pressed.set_pressed(true);
	auto& disabled = put<engine::Button>(button_list, "Disabled");
	disabled.set_disabled(true);
	auto& icon = put<engine::Button>(button_list, "With an icon");
	icon.set_icon("art/test/square16.png");
	auto& coop = put<engine::Button>(button_list, "Two players here");
	auto& check_on = put<engine::CheckButton>(button_list, "Screen shake");
	check_on.set_pressed(true);
	put<engine::CheckButton>(button_list, "Damage numbers");
	auto& texture_button = put<engine::TextureButton>(button_list);
	texture_button.set_texture_normal("art/test/crate.png");
	texture_button.stretch_mode = engine::TextureButton::StretchMode::KEEP_CENTERED;
	auto& option = put<engine::OptionButton>(button_list);
	for (const char* choice : {"Windowed", "Full screen", "Borderless"}) {
		option.add_item(choice);
	}
	(void)normal;

	// Column 3: values, input, containers.
	auto& values = put<engine::PanelContainer>(columns);
	values.set_h_size_flags(Control::SIZE_EXPAND_FILL);
	auto& value_list = put<engine::VBoxContainer>(values);
	heading(value_list, "SLIDERS, BARS, TEXT INPUT");
	auto& slider = put<engine::HSlider>(value_list);
	slider.set_value(65);
	auto& bar = put<engine::ProgressBar>(value_list);
	bar.show_percentage = true;
	// A minimum width of 0 leaves the width to the column and asks for the height only.
	bar.set_custom_minimum_size({0, 28});
	bar.set_value(42);
	auto& edit = put<engine::LineEdit>(value_list);
	edit.set_text("Bug report text");
	auto& empty_edit = put<engine::LineEdit>(value_list);
	empty_edit.placeholder_text = "Describe what happened";
	heading(value_list, "SCROLL AND GRID");
	auto& scroll = put<engine::ScrollContainer>(value_list);
	// The fixed height makes the rows scroll inside the box instead of lengthening the column by
	// all eight buttons.
	scroll.set_custom_minimum_size({0, 150});
	auto& rows = put<engine::VBoxContainer>(scroll);
	rows.set_h_size_flags(Control::SIZE_EXPAND_FILL);
	for (int i = 1; i <= 8; ++i) {
		put<engine::Button>(rows, "Item " + std::to_string(i));
	}
	auto& grid = put<engine::GridContainer>(value_list);
	grid.set_columns(4);
	for (int i = 0; i < 8; ++i) {
		auto& cell = put<engine::Panel>(grid);
		cell.set_custom_minimum_size({48, 48});
		auto& cell_image = put<engine::TextureRect>(cell, "art/test/square16.png");
		cell_image.set_position({16, 16});
	}
	auto& centred = put<engine::CenterContainer>(value_list);
	centred.set_custom_minimum_size({0, 40});
	put<engine::Label>(centred, "Centred");

	focused.grab_focus();
	// Each further player has a focus of their own beside the keyboard's. These contexts are
	// locals of the test body, so they last until after the render below.
	engine::FocusContext player_two(gui, 1);
	player_two.color = Color(0.3, 0.6, 1.0);
	engine::FocusContext player_three(gui, 2);
	player_three.color = Color(1.0, 0.35, 0.35);
	// Two contexts on one button, so that the gallery shows two rings around the same control.
	player_two.set_focused(&coop);
	player_three.set_focused(&coop);
	engine::InputEventMouseMotion motion;
	// The pointer is aimed at the button's place in the finished layout, so this has to follow the
	// building of the columns.
	motion.position = hovered.get_global_rect().get_center();
	input.dispatch(motion, &tree);
	hovered.tooltip_text = "Tooltips follow the pointer";
	// Steps a tenth of a second past the delay, so the tooltip is due by the time the picture is
	// drawn.
	tree.step(engine::Gui::TOOLTIP_DELAY + 0.1);
	scroll.set_scroll_vertical(60);

	// A fourth player opens the list: their cursor goes into it, the keyboard focus stays.
	engine::FocusContext player_four(gui, 3);
	player_four.color = Color(0.4, 0.9, 0.4);
	player_four.set_focused(&option);
	{
		// While this object lives, the gui acts for player four, so opening the list moves that
		// player's cursor and not the keyboard focus. The inner scope ends it before the checks.
		engine::ActingContext acting(&gui, &player_four);
		option.show_list();
	}
	// An assertion that stops the test, because the popup's first item and its rectangle are used
	// further down.
	ASSERT_TRUE(option.is_list_open());
	EXPECT_TRUE(focused.has_focus());
	EXPECT_EQ(player_four.get_focused(), option.get_popup_item(0));
	render("gallery");

	// Readable text: the label's glyphs are drawn in its colour on the panel.
	EXPECT_GT(count(big.get_global_rect(), {237, 237, 242, 255}, 30), 100);
	// The keyboard focus ring is there, around the focused button only.
	engine::Rgba8 accent{255, 214, 77, 255};
	// Grown by 3 because the ring reaches beyond the button's own rectangle.
	EXPECT_GT(count(focused.get_global_rect().grow(3), accent), 200);
	// A few chance matches within the tolerance are allowed, far below the 200 that a ring gives.
	EXPECT_LT(count(disabled.get_global_rect().grow(3), accent), 10);
	// The open list is drawn over the controls below the option button.
	engine::Rect2 list = option.get_popup().get_global_rect();
	EXPECT_GT(list.size.y, 60.0);
	EXPECT_EQ(gui.tooltip_text(), "Tooltips follow the pointer");
}

} // namespace

namespace {

// Draws a red square far larger than itself, inside a pushed clip of its own
// rectangle's left half.
class ClippedSquare final : public Control {
	ENGINE_NODE(ClippedSquare, Control)
public:
	// Switches the push and the pop together, so the two stay paired.
	bool clip = true;
	// Coordinates are relative to the control. For a 40 by 40 square placed at (40, 40), the clip
	// covers x 40 to 60 and y 40 to 80, the red rectangle spans 20 to 100 both ways, and the blue
	// one sits at x 30 to 35, y 40 to 45, outside the clip.
	void _draw(engine::UiCanvas& canvas) override {
		if (clip) {
			canvas.push_clip({{0, 0}, {get_size().x / 2.0, get_size().y}});
		}
		canvas.draw_rect({{-20, -20}, get_size() + Vector2(40, 40)}, Color(1, 0, 0));
		if (clip) {
			canvas.pop_clip();
		}
		canvas.draw_rect({{-10, 0}, {5, 5}}, Color(0, 0, 1)); // after the pop: not clipped
	}
};

} // namespace

// The red samples differ in x alone: 45 is in the left half, 70 is past the clip's edge at 60, and
// 30 is before its start at 40. The blue sample shows that drawing to the left of the control
// works again once the clip is popped.
TEST_F(UiPainterTest, PushedClipLimitsDrawingUntilPopped) {
	auto& square = add(std::make_unique<ClippedSquare>());
	square.set_position({40, 40});
	square.set_size({40, 40});
	render("pushed_clip", {120, 120});
	const engine::Rgba8 red{255, 0, 0, 255};
	EXPECT_EQ(offscreen->pixel(45, 60), red);  // inside the clip
	EXPECT_NE(offscreen->pixel(70, 60), red);  // right half: clipped
	EXPECT_NE(offscreen->pixel(30, 60), red);  // beyond the rectangle: clipped
	EXPECT_EQ(offscreen->pixel(32, 42), (engine::Rgba8{0, 0, 255, 255}));

	// A clip left pushed ends with the control: the next one draws whole.
	square.clip = false;
	// Without the clip the red reaches 20 pixels beyond the control on each side, so (25, 25) is
	// covered too.
	render("no_pushed_clip", {120, 120});
	EXPECT_EQ(offscreen->pixel(70, 60), red);
	EXPECT_EQ(offscreen->pixel(25, 25), red);
}

TEST_F(UiPainterTest, ControlsInTheWorldStayOnTheirPointThroughAZoomedCamera) {
	auto& marker = add(std::make_unique<engine::Panel>());
	marker.add_theme_stylebox_override("panel", std::make_shared<engine::StyleBoxFlat>(Color(1, 0, 0)));
	marker.set_position({300, 200});
	marker.set_size({10, 10});
	auto& camera = tree.root().add_child(std::make_unique<engine::Camera2D>());
	camera.make_current();
	// At this zoom one screen pixel spans two world units, so (300 + 200) / 2 = 250 and (200 +
	// 170) / 2 = 185 give the marker's place on the screen.
	camera.zoom = {2.0, 2.0};
	camera.set_position({200, 100}); // the view: world (-200, -170) to (600, 370) on a 400 x 270 screen
	offscreen = engine::Offscreen::create({400, 270});
	ASSERT_NE(offscreen, nullptr);
	{
		engine::Renderer renderer(offscreen->renderer(), engine::Renderer::Options{.content_dir = test::content_dir(),
				.logical_size = {400, 270}, .clear_colour = {24, 26, 34, 255}});
		// The painter borrows the renderer's texture cache, so it is declared after the renderer
		// and destroyed before it.
		engine::UiPainter painter(offscreen->renderer(), &renderer.textures());
		// Must be registered before draw_tree: this is how the painter takes part in the pass, as
		// draw_gui is not called here.
		renderer.add_item_drawer(painter.item_drawer());
		renderer.draw_tree(tree);
	}
	// World (300, 200) is screen (250, 185); the control keeps its own size.
	EXPECT_EQ(offscreen->pixel(252, 187), (engine::Rgba8{255, 0, 0, 255}));
	// A marker halved by the zoom would end at (255, 190). This point is red only if the full 10
	// by 10 size is kept.
	EXPECT_EQ(offscreen->pixel(258, 193), (engine::Rgba8{255, 0, 0, 255}));
	EXPECT_EQ(offscreen->pixel(248, 187), (engine::Rgba8{24, 26, 34, 255}));
	EXPECT_EQ(offscreen->pixel(262, 187), (engine::Rgba8{24, 26, 34, 255}));
}

namespace {

// Sprites, pictures and fills of world controls, and more sprites over them,
// all crossing one another: the blitter's queued copies on eight threads give
// the pixels SDL gives drawing each in turn.
TEST_F(UiPainterTest, WorldControlsAmongSpritesKeepTheirOrderWhenCopiesWait) {
	const auto sprite = [&](Vector2 at, bool flip) {
		auto& added = tree.root().add_child(std::make_unique<engine::Sprite2D>());
		added.texture = "art/test/hero.png";
		added.set_position(at);
		added.set_flip_h(flip);
		added.set_scale({3, 3}); // enough pixels to share among threads
	};
	// Sprites at x 60, 150, 240 and 330, every second one mirrored.
	for (int i = 0; i < 4; ++i) {
		sprite({60.0 + i * 90.0, 60.0}, i % 2 == 1);
	}
	auto& picture = add(std::make_unique<engine::TextureRect>(engine::TextureRef("art/test/hero.png")));
	picture.set_position({170, 90});
	auto& fill = add(std::make_unique<engine::Panel>());
	// The fill is partly transparent, so its result depends on what was drawn beneath it and a
	// wrong order changes the colours.
	fill.add_theme_stylebox_override("panel", std::make_shared<engine::StyleBoxFlat>(Color(0.2, 0.8, 0.3, 0.6)));
	fill.set_position({100, 100});
	fill.set_size({220, 70});
	for (int i = 0; i < 3; ++i) {
		sprite({80.0 + i * 120.0, 190.0}, i == 1);
	}
	std::vector<engine::Rgba8> pixels[2];
	for (int pass = 0; pass < 2; ++pass) {
		// Pass 0 is the reference, with one thread and the blitter off; pass 1 draws the same tree
		// with eight threads and the blitter on. Both are set before the renderer is made.
		engine::WorkerPool::set_shared_thread_count(pass == 0 ? 1 : 8);
		engine::SoftwareBlitter::set_enabled(pass == 1);
		offscreen = engine::Offscreen::create({400, 240});
		ASSERT_NE(offscreen, nullptr);
		{
			engine::Renderer renderer(offscreen->renderer(), engine::Renderer::Options{.content_dir = test::content_dir(),
					.logical_size = {400, 240}, .clear_colour = {24, 26, 34, 255}});
			engine::UiPainter painter(offscreen->renderer(), &renderer.textures());
			renderer.add_item_drawer(painter.item_drawer());
			renderer.draw_tree(tree);
		}
		// Stored row by row, so index i is y * 400 + x. The report below turns it back: 24170 is x
		// 170, y 60.
		for (int y = 0; y < 240; ++y) {
			for (int x = 0; x < 400; ++x) {
				pixels[pass].push_back(offscreen->pixel(x, y));
			}
		}
	}
	// The switch is static and outlasts this test, so the state it is left in is set here
	// explicitly.
	engine::SoftwareBlitter::set_enabled(true);
	int wrong = 0;
	for (std::size_t i = 0; i < pixels[0].size(); ++i) {
		// The counter goes up only for a differing pixel. The first three are reported by
		// position, and the rest just add to the total.
		if (!(pixels[0][i] == pixels[1][i]) && ++wrong <= 3) {
			ADD_FAILURE() << "pixel " << i % 400 << ", " << i / 400 << " differs";
		}
	}
	EXPECT_EQ(wrong, 0);
}

} // namespace
