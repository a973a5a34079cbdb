/*
 * Checks text measurement over a real font file with SDL running and over a fixed font source
 * installed for a scope. Where no font can be had, rough metrics take over. A font looks for its
 * source when it is used, so one installed after the font was made still serves it.
 */
#include "engine/ui/ui_font.h"

#include "engine/core/log.h"
#include "engine/sdl/sdl_context.h"
#include "tests/engine/ui/fixed_font_source.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(UiFont, MeasuresHeadlessAtAnySizeWithItsOutline) {
	engine::SdlContext sdl({.headless = true});
	engine::UiFont plain(test::content_dir() + "/fonts/DejaVuSans.ttf");
	engine::UiFont outlined(test::content_dir() + "/fonts/DejaVuSans.ttf", 2);
	engine::Vector2 small = plain.measure("Materials", 16);
	engine::Vector2 large = plain.measure("Materials", 32);
	EXPECT_GT(small.x, 0.0);
	// Doubling the font size need not double the width exactly, so 15 percent of the small width
	// is allowed.
	EXPECT_NEAR(large.x, small.x * 2.0, small.x * 0.15);
	// An outline of 2 widens the text on both sides, 4 in all.
	EXPECT_DOUBLE_EQ(outlined.measure("Materials", 16).x, small.x + 4.0);
	EXPECT_DOUBLE_EQ(outlined.line_height(16), plain.line_height(16) + 4.0);
	EXPECT_EQ(plain.get(16), plain.get(16)); // opened once per size
}

TEST(UiFont, AFontThatCannotOpenGivesRoughMetricsAndSaysSoOnce) {
	engine::SdlContext sdl({.headless = true});
	engine::LogCapture capture;
	engine::UiFont missing(test::content_dir() + "/fonts/NoSuchFont.ttf");
	EXPECT_EQ(missing.get(20), nullptr);
	engine::Vector2 size = missing.measure("abcd", 20);
	EXPECT_DOUBLE_EQ(size.x, 4 * 20 * 0.55);
	EXPECT_DOUBLE_EQ(size.y, 24.0);
	missing.measure("abcd", 20);
	// get() and both measure() calls meet the same missing file, yet one line is logged.
	EXPECT_EQ(capture.lines().size(), 1u);
}

using test::FixedFontSource;
using test::ScopedFontSource;

TEST(UiFont, MeasuresHeadlessThroughTheInstalledFontSourceWithoutSdl) {
	FixedFontSource source;
	ScopedFontSource installed(&source);
	engine::UiFont font("any.ttf", 1);
	EXPECT_DOUBLE_EQ(font.measure("abcd", 16).x, 40.0 + 2.0);
	EXPECT_DOUBLE_EQ(font.line_height(32), 48.0 + 2.0);
	font.measure("again", 16);
	// Sizes 16 and 32 open the font once each, and measuring "again" at 16 reuses the first.
	EXPECT_EQ(source.opened, (std::vector<std::string>{"any.ttf", "any.ttf"})); // once per size
}

TEST(UiFont, WithoutAFontSourceGivesRoughMetricsUntilOneIsInstalled) {
	ScopedFontSource none(nullptr);
	engine::UiFont font("any.ttf");
	EXPECT_EQ(font.get(20), nullptr);
	EXPECT_DOUBLE_EQ(font.measure("abcd", 20).x, 4 * 20 * 0.55);
	FixedFontSource source;
	ScopedFontSource installed(&source);
	EXPECT_DOUBLE_EQ(font.measure("abcd", 16).x, 40.0); // no failure was remembered
}

} // namespace
