/*
 * Checks how a control finds its theme items and how style boxes turn margins into sizes. The
 * first test stacks themes, a type variation and an override on one check button, so each
 * expectation rests on everything set before it. The controls sit in the fixture's tree, where the
 * search can end at the GUI's default theme.
 */
#include "engine/ui/theme.h"

#include "engine/ui/box_container.h"
#include "engine/ui/check_button.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Color;

class ThemeTest : public test::UiFixture {};

TEST_F(ThemeTest, OverridesThenOwnAndAncestorThemesThenTheDefault) {
	auto& panel = add(std::make_unique<engine::VBoxContainer>());
	auto& check = panel.add_child(std::make_unique<engine::CheckButton>("Music"));
	Color from_default = check.get_theme_color("font_color");
	EXPECT_EQ(from_default, gui.default_theme()->get_color("Button", "font_color").value()); // via the class chain

	auto screen_theme = std::make_shared<engine::Theme>();
	screen_theme->set_color("Button", "font_color", Color(1, 0, 0));
	screen_theme->set_color("Shiny", "font_color", Color(0, 1, 0));
	screen_theme->set_font_size("Button", "font_size", 30);
	panel.set_theme(screen_theme);
	EXPECT_EQ(check.get_theme_color("font_color"), Color(1, 0, 0));
	EXPECT_EQ(check.get_theme_font_size(), 30);

	auto own = std::make_shared<engine::Theme>();
	own->set_color("CheckButton", "font_color", Color(0, 0, 1));
	check.set_theme(own);
	EXPECT_EQ(check.get_theme_color("font_color"), Color(0, 0, 1)); // nearer theme first
	// The parent's theme already has a green "Shiny" colour and the own theme has none yet, so the
	// search stops at the own theme's blue.
	check.theme_type_variation = "Shiny";
	EXPECT_EQ(check.get_theme_color("font_color"), Color(0, 0, 1)); // a nearer theme beats a farther variation
	own->set_color("Shiny", "font_color", Color(0, 1, 0));
	EXPECT_EQ(check.get_theme_color("font_color"), Color(0, 1, 0)); // in one theme, the variation comes first
	check.add_theme_color_override("font_color", Color(0.5, 0.5, 0.5));
	EXPECT_EQ(check.get_theme_color("font_color"), Color(0.5, 0.5, 0.5));
	check.remove_theme_color_override("font_color");
	EXPECT_EQ(check.get_theme_color("font_color"), Color(0, 1, 0));
	EXPECT_EQ(check.get_theme_color("no_such_colour", Color(0.1, 0.2, 0.3)), Color(0.1, 0.2, 0.3));
}

TEST_F(ThemeTest, AStyleOverrideChangesTheMinimumSizeAtOnce) {
	auto& label = add(std::make_unique<engine::Label>("Gold"));
	engine::Vector2 plain = label.get_size();
	auto padded = std::make_shared<engine::StyleBoxEmpty>();
	padded->set_content_margin_all(10);
	label.add_theme_stylebox_override("normal", padded);
	// A margin of 10 on both sides adds 20 to each axis, without a frame being stepped in between.
	EXPECT_EQ(label.get_size(), plain + engine::Vector2(20, 20));
	label.remove_theme_stylebox_override("normal");
	EXPECT_EQ(label.get_size(), plain);
}

TEST(StyleBox, ContentMarginsDefaultToTheBorderOrPatch) {
	engine::StyleBoxFlat flat;
	flat.set_border_width_all(3);
	flat.content_margin[engine::SIDE_LEFT] = 12;
	// Only the left margin is set. The other three fall back to the border of 3, so the width is
	// 12 + 3 and the height 3 + 3.
	EXPECT_EQ(flat.get_minimum_size(), engine::Vector2(12 + 3, 6));
	EXPECT_EQ(flat.get_offset(), engine::Vector2(12, 3));
	engine::StyleBoxTexture nine;
	nine.set_patch_margin_all(8);
	EXPECT_EQ(nine.get_minimum_size(), engine::Vector2(16, 16));
	auto copy = flat.duplicate();
	static_cast<engine::StyleBoxFlat&>(*copy).bg_color = Color(1, 0, 0);
	EXPECT_NE(flat.bg_color, Color(1, 0, 0)); // a copy is its own
}

} // namespace
