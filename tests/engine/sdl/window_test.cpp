#include "engine/sdl/window.h"

#include "engine/sdl/sdl_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

TEST(Window, FitToScreenKeepsTheShape) {
	struct Case {
		engine::PixelSize wanted, usable, expected;
	};
	const Case cases[] = {
			{{1280, 720}, {1920, 1080}, {1280, 720}},   // fits
			{{1280, 720}, {1280, 720}, {1280, 720}},    // fits exactly
			{{1280, 720}, {1024, 768}, {1024, 576}},    // too wide
			{{1280, 720}, {1366, 600}, {1066, 600}},    // too tall (rounded down)
			{{1280, 720}, {0, 0}, {1280, 720}},         // screen unknown
			{{0, 0}, {1600, 900}, {1600, 900}},         // no wish: the whole screen
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.wanted.width << "x" << c.wanted.height << " in " << c.usable.width
										<< "x" << c.usable.height);
		engine::PixelSize got = engine::Window::fit_to_screen(c.wanted, c.usable);
		EXPECT_EQ(got.width, c.expected.width);
		EXPECT_EQ(got.height, c.expected.height);
	}
}

// The base picture scaled into any output with its shape kept and centred,
// and points of the output mapped back to base coordinates.
TEST(Window, LetterboxScalesTheBaseIntoAnyOutputAndMapsPointsBack) {
	struct Case {
		engine::PixelSize output;
		int x, y, width, height;
	};
	const Case cases[] = {
			{{1920, 1080}, 0, 0, 1920, 1080},  // the base size itself
			{{1280, 720}, 0, 0, 1280, 720},    // the default window: two thirds
			{{960, 540}, 0, 0, 960, 540},
			{{3840, 2160}, 0, 0, 3840, 2160},  // larger than the base
			{{1000, 800}, 0, 118, 1000, 563},  // taller: bars above and below
			{{2560, 1080}, 320, 0, 1920, 1080}, // wider: bars left and right
			{{1024, 768}, 0, 96, 1024, 576},
	};
	const engine::PixelSize base{1920, 1080};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.output.width << "x" << c.output.height);
		const engine::Window::Letterbox box = engine::Window::letterbox(base, c.output);
		EXPECT_EQ(box.x, c.x);
		EXPECT_EQ(box.y, c.y);
		EXPECT_EQ(box.width, c.width);
		EXPECT_EQ(box.height, c.height);
		EXPECT_NEAR(box.scale, static_cast<double>(c.width) / base.width, 1e-3);
		// Corners and centre of the picture land on the base's.
		const struct {
			double x, y;
			float base_x, base_y;
		} points[] = {{static_cast<double>(c.x), static_cast<double>(c.y), 0.0f, 0.0f},
				{c.x + c.width / 2.0, c.y + c.height / 2.0, 960.0f, 540.0f},
				{static_cast<double>(c.x + c.width), static_cast<double>(c.y + c.height), 1920.0f, 1080.0f}};
		for (const auto& p : points) {
			float bx = 0.0f, by = 0.0f;
			engine::Window::output_to_base(box, p.x, p.y, bx, by);
			EXPECT_NEAR(bx, p.base_x, 2.0f);
			EXPECT_NEAR(by, p.base_y, 2.0f);
		}
		// A point on a bar is outside the base.
		if (c.x > 0 || c.y > 0) {
			float bx = 0.0f, by = 0.0f;
			engine::Window::output_to_base(box, 0.0, 0.0, bx, by);
			EXPECT_TRUE(bx < 0.0f || by < 0.0f);
		}
	}
	const engine::Window::Letterbox none = engine::Window::letterbox(base, {0, 0});
	EXPECT_EQ(none.width, 0);
	EXPECT_EQ(none.height, 0);
}

TEST(Window, RefusesToOpenHeadless) {
	engine::SdlContext sdl({.headless = true});
	EXPECT_EQ(engine::Window::open({}), nullptr);
}

TEST(Window, OpensOnTheDummyDriverWithBaseSizeCoordinates) {
	const char* driver = std::getenv("SDL_VIDEODRIVER");
	if (!driver || std::string_view(driver) != "dummy") {
		GTEST_SKIP() << "opens a real window unless SDL_VIDEODRIVER=dummy";
	}
	engine::SdlContext sdl({.headless = false, .audio = false, .gamepads = false});
	ASSERT_TRUE(sdl.has_video());
	auto window = engine::Window::open({});
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->base_size(), (engine::PixelSize{1920, 1080}));
	EXPECT_GT(window->size().width, 0);
	window->clear({1, 2, 3, 255});
	window->present();
}
