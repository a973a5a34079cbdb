#include "engine/ui/ui_font.h"

#include "engine/core/log.h"
#include "engine/sdl/sdl_context.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(UiFont, MeasuresHeadlessAtAnySizeWithItsOutline) {
	engine::SdlContext sdl({.headless = true});
	engine::UiFont plain(test::content_dir() + "/fonts/DejaVuSans.ttf");
	engine::UiFont outlined(test::content_dir() + "/fonts/DejaVuSans.ttf", 2);
	engine::Vector2 small = plain.measure("Materials", 16);
	engine::Vector2 large = plain.measure("Materials", 32);
	EXPECT_GT(small.x, 0.0);
	EXPECT_NEAR(large.x, small.x * 2.0, small.x * 0.15);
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
	EXPECT_EQ(capture.lines().size(), 1u);
}

} // namespace
