// The window's frame-rate cap and screenshots, and pictures written as PNG.
#include "engine/core/log.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/window.h"
#include "tests/support/test_paths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
using Clock = engine::Window::Clock;
using std::chrono::milliseconds;

// Times are offsets from a fixed start, so nothing sleeps. A cap of 100 makes 10 ms slots: at 3
// and at 9 ms the frame is due at 10, at 25 ms that slot has passed and it is due at once, and a
// cap of 0 gives back the current time.
TEST(WindowFrameCap, NextFrameKeepsTheRhythmAndDropsLateFrames) {
	const Clock::time_point start{};
	struct Case {
		const char* name;
		milliseconds now;
		int max_fps;
		milliseconds expected;
	};
	const Case cases[] = {
			{"early frame waits for its slot", milliseconds(3), 100, milliseconds(10)},
			{"slot kept even when the frame took a while", milliseconds(9), 100, milliseconds(10)},
			{"late frame starts a new rhythm", milliseconds(25), 100, milliseconds(25)},
			{"no cap: no wait", milliseconds(3), 0, milliseconds(3)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Clock::time_point due = engine::Window::next_frame_due(start, start + c.now, c.max_fps);
		EXPECT_EQ(std::chrono::duration_cast<milliseconds>(due - start), c.expected);
	}
}

// Converts to ARGB8888 first, so callers can expect 0xAARRGGBB whatever format the file loaded as.
// The pitch is in bytes, hence the division by 4. x and y must lie inside the picture, and the
// caller still owns its surface.
Uint32 read_pixel(SDL_Surface* surface, int x, int y) {
	SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
	Uint32 value = static_cast<const Uint32*>(converted->pixels)[y * converted->pitch / 4 + x];
	SDL_FreeSurface(converted);
	return value;
}

TEST(OffscreenPng, WritesThePictureAndMakesItsFolder) {
	engine::SdlContext sdl({.headless = true});
	auto picture = engine::Offscreen::create({8, 4});
	ASSERT_NE(picture, nullptr);
	picture->clear({10, 200, 30, 255});
	std::string path = test::output_dir() + "/renderer/new_folder/flat.png";
	// A picture left by an earlier run could otherwise be the one loaded below; having none to
	// remove is fine.
	std::remove(path.c_str());
	ASSERT_TRUE(picture->save_png(path));
	SDL_Surface* back = IMG_Load(path.c_str());
	ASSERT_NE(back, nullptr) << IMG_GetError();
	EXPECT_EQ(back->w, 8);
	EXPECT_EQ(read_pixel(back, 7, 3), 0xff0ac81eu);
	SDL_FreeSurface(back);
	engine::LogCapture log;
	EXPECT_EQ(engine::Offscreen::create({0, 4}), nullptr);
	EXPECT_TRUE(log.contains("Offscreen: a picture needs a positive size"));
}

TEST(WindowScreenshot, CapturesTheBackBufferOnTheDummyDriver) {
	const char* driver = std::getenv("SDL_VIDEODRIVER");
	if (!driver || std::string_view(driver) != "dummy") {
		GTEST_SKIP() << "opens a real window unless SDL_VIDEODRIVER=dummy";
	}
	engine::SdlContext sdl({.headless = false, .audio = false, .gamepads = false});
	auto window = engine::Window::open({.size = {320, 180}, .vsync = false, .max_fps = 1000});
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->max_fps(), 1000);
	window->clear({200, 100, 50, 255});
	std::string path = test::output_dir() + "/renderer/screenshot.png";
	// Saved before present(), because SDL leaves the back buffer undefined once it has been
	// presented.
	ASSERT_TRUE(window->save_screenshot(path));
	window->present();
	SDL_Surface* back = IMG_Load(path.c_str());
	ASSERT_NE(back, nullptr) << IMG_GetError();
	EXPECT_EQ(read_pixel(back, back->w / 2, back->h / 2), 0xffc86432u);
	SDL_FreeSurface(back);
	float x = 0, y = 0;
	engine::PixelSize size = window->size();
	// The middle of a 320x180 window, (160, 90), lands on (960, 540): six base units to a window
	// pixel, so the tolerance of 4 is less than one pixel.
	window->window_to_base(size.width / 2, size.height / 2, x, y);
	EXPECT_NEAR(x, 960.0f, 4.0f);
	EXPECT_NEAR(y, 540.0f, 4.0f);
	// A negative cap is stored as 0, the value that means no wait.
	window->set_max_fps(-5);
	EXPECT_EQ(window->max_fps(), 0);
}

} // namespace
