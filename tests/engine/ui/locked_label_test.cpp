/*
 * Shows which theme overrides a locked label turns down and that its colour then comes from the
 * theme. The refused calls are made like the accepted ones, and the difference shows when the
 * values are read back.
 */
#include "engine/ui/locked_label.h"

#include "engine/ui/theme.h"
#include "engine/ui/ui_font.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Color;

TEST(LockedLabel, RefusesFontAndFontColourOverridesOnly) {
	engine::LockedLabel label("x3");
	// Both labels are given this one font object, so a different outcome can come only from the
	// label's class.
	auto font = std::make_shared<engine::UiFont>(test::content_dir() + "/fonts/DejaVuSans.ttf");
	label.add_theme_font_override("font", font);
	label.add_theme_color_override("font_color", Color(1, 0, 0));
	// Size and outline colour are not locked, so these two must still take effect.
	label.add_theme_font_size_override("font_size", 30);
	label.add_theme_color_override("font_outline_color", Color(0, 1, 0));
	EXPECT_EQ(label.get_theme_font_override("font"), nullptr);
	EXPECT_FALSE(label.has_theme_color_override("font_color"));
	EXPECT_EQ(label.get_theme_font_size(), 30);
	EXPECT_TRUE(label.has_theme_color_override("font_outline_color"));

	// An ordinary label takes both.
	engine::Label plain("x3");
	plain.add_theme_font_override("font", font);
	plain.add_theme_color_override("font_color", Color(1, 0, 0));
	EXPECT_EQ(plain.get_theme_font_override("font"), font);
	EXPECT_TRUE(plain.has_theme_color_override("font_color"));
}

class LockedLabelTest : public test::UiFixture {};

TEST_F(LockedLabelTest, KeepsItsThemeColourWhenAParentReStylesIt) {
	auto theme = std::make_shared<engine::Theme>();
	theme->set_color("CountLabel", "font_color", Color(0, 0, 1));
	auto& label = add(std::make_unique<engine::LockedLabel>("x3"));
	label.set_theme(theme);
	// The variation names the theme entry to look up; it has to match the "CountLabel" used in
	// set_color.
	label.theme_type_variation = "CountLabel";
	// White is refused, so the lookup goes on to the theme and finds blue.
	label.add_theme_color_override("font_color", Color(1, 1, 1));
	EXPECT_EQ(label.get_theme_color("font_color"), Color(0, 0, 1));
}

} // namespace
