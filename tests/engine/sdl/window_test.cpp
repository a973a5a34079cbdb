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
