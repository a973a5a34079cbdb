/*
 * Draws text from a real font file into a surface in memory and checks the resulting pixels, the
 * measured sizes and the caching of both textures and sizes. The fixture builds surface, renderer
 * and font in that order, and tears them down in reverse because each depends on the one before.
 * Tests get textures from render_text as plain pointers that the font keeps owning, so equal
 * pointers show that a cached texture was reused. A missing font file is tested apart from the
 * fixture, whose setup requires a font.
 */
#include "engine/sdl/font.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_context.h"
#include "tests/support/test_paths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// count_pixels sorts pixels by exact equality with these three colours, so they must differ from
// each other. They are opaque and the surface stores 8 bits per channel, so a fully covered pixel
// reads back unchanged.
constexpr engine::Rgba8 BACKGROUND{10, 20, 40, 255};
constexpr engine::Rgba8 FILL{250, 200, 60, 255};
constexpr engine::Rgba8 OUTLINE{0, 0, 0, 255};
constexpr int WIDTH = 640;
constexpr int HEIGHT = 240;

struct PixelCount {
	int fill = 0;
	int outline = 0;
	int other = 0; // neither background, fill nor outline: anti-aliased edges
	// The box starts inside out, so the first inked pixel replaces all four limits. If nothing was
	// drawn it stays that way, with min_x 640 and max_x -1.
	int min_x = WIDTH, max_x = -1, min_y = HEIGHT, max_y = -1; // box of everything not background
};

// A font drawing into an off-screen software renderer, no window or display needed.
class FontOffscreen : public ::testing::Test {
protected:
	void SetUp() override {
		surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
		ASSERT_NE(surface, nullptr) << SDL_GetError();
		renderer = SDL_CreateSoftwareRenderer(surface);
		ASSERT_NE(renderer, nullptr) << SDL_GetError();
		font = engine::Font::load(test::content_dir() + "/fonts/DejaVuSans-Bold.ttf", 96);
		ASSERT_NE(font, nullptr);
	}
	void TearDown() override {
		font.reset(); // its textures belong to the renderer
		// GoogleTest runs TearDown even after an ASSERT in SetUp has failed, so either pointer can
		// still be null here. The renderer goes before the surface it draws into.
		if (renderer) {
			SDL_DestroyRenderer(renderer);
		}
		if (surface) {
			SDL_FreeSurface(surface);
		}
	}

	void clear() {
		SDL_SetRenderDrawColor(renderer, BACKGROUND.r, BACKGROUND.g, BACKGROUND.b, BACKGROUND.a);
		SDL_RenderClear(renderer);
	}

	PixelCount count_pixels() {
		// SDL may queue drawing commands. Without the flush, the surface read below could lack the
		// latest drawing.
		SDL_RenderFlush(renderer);
		PixelCount count;
		const SDL_PixelFormat* format = surface->format;
		for (int y = 0; y < HEIGHT; ++y) {
			// Rows lie pitch bytes apart, which may be more than WIDTH * 4, so the step is taken
			// on a byte pointer before the cast to pixels.
			const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
			for (int x = 0; x < WIDTH; ++x) {
				engine::Rgba8 c;
				SDL_GetRGBA(row[x], format, &c.r, &c.g, &c.b, &c.a);
				if (c == BACKGROUND) {
					continue;
				}
				(c == FILL ? count.fill : c == OUTLINE ? count.outline : count.other)++;
				count.min_x = std::min(count.min_x, x);
				count.max_x = std::max(count.max_x, x);
				count.min_y = std::min(count.min_y, y);
				count.max_y = std::max(count.max_y, y);
			}
		}
		return count;
	}

	// Leaves the picture in the test output folder for a person to look at.
	void save(const std::string& name) {
		std::string dir = test::output_dir();
		// A picture that cannot be written does not fail the test, as the checks read the surface
		// and not the file.
		if (engine::files::make_dirs(dir).ok()) {
			IMG_SavePNG(surface, (dir + "/" + name).c_str());
		}
	}

	// Declared first, so it is built before the other members and destroyed after them. SDL is
	// thus still running when TearDown releases the font, renderer and surface.
	engine::SdlContext sdl{{.headless = true}};
	SDL_Surface* surface = nullptr;
	SDL_Renderer* renderer = nullptr;
	std::unique_ptr<engine::Font> font;
};
} // namespace

TEST_F(FontOffscreen, DrawsOutlinedTitleCentred) {
	ASSERT_TRUE(sdl.has_fonts());
	clear();
	const engine::Texture* title = font->render_text(renderer, "ARENA", FILL, 6, OUTLINE);
	ASSERT_NE(title, nullptr);
	title->draw_centred(renderer, WIDTH / 2, HEIGHT / 2);
	PixelCount count = count_pixels();
	save("font_outlined_title.png");

	// These counts also back up the centre checks below: an empty canvas would give (640 - 1) / 2
	// = 319.5, close enough to 320 to pass there.
	EXPECT_GT(count.fill, 2000) << "the letters' insides";
	EXPECT_GT(count.outline, 1000) << "the ring around them";
	// The ink sits in the middle of the canvas (the font's line box adds some room above and below).
	EXPECT_NEAR((count.min_x + count.max_x) / 2.0, WIDTH / 2.0, 4.0);
	EXPECT_NEAR((count.min_y + count.max_y) / 2.0, HEIGHT / 2.0, 16.0);
}

TEST_F(FontOffscreen, TextureSizeMatchesMeasure) {
	for (int outline : {0, 3}) {
		SCOPED_TRACE(outline);
		const engine::Texture* texture = font->render_text(renderer, "Press Escape", FILL, outline, OUTLINE);
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(texture->size(), font->measure("Press Escape", outline));
	}
	EXPECT_LT(font->measure("A").width, font->measure("ARENA").width);
	// Empty text takes no width but still has the height of a line, so a layout can reserve room
	// for it.
	EXPECT_EQ(font->measure("").width, 0);
	EXPECT_EQ(font->measure("").height, font->line_height());
}

// Remembered sizes stay those of their own text and outline, also once the
// list of them has filled and started over.
TEST_F(FontOffscreen, RememberedSizesMatchFreshMeasures) {
	// The same text with and without a ring needs two remembered sizes. Asking again in both forms
	// shows that neither overwrites the other.
	const engine::PixelSize plain = font->measure("Wave 12"), ringed = font->measure("Wave 12", 3);
	EXPECT_GT(ringed.width, plain.width);
	EXPECT_EQ(font->measure("Wave 12"), plain);
	EXPECT_EQ(font->measure("Wave 12", 3), ringed);
	std::vector<std::pair<std::string, engine::PixelSize>> seen;
	// Each text is different, and 40 more are measured than the cache size. The run of W varies
	// the widths, so a size returned for the wrong text is likely to show: i = 9 gives 9 % 7 + 1 =
	// 3 letters, "WWW9".
	for (std::size_t i = 0; i < engine::Font::MEASURE_CACHE_SIZE + 40; ++i) {
		std::string text = std::string(i % 7 + 1, 'W') + std::to_string(i);
		seen.emplace_back(text, font->measure(text));
	}
	for (const auto& [text, size] : seen) {
		ASSERT_EQ(font->measure(text), size) << text;
	}
	EXPECT_EQ(font->measure("Wave 12", 3), ringed);
	EXPECT_EQ(font->measure("Wave 12"), plain);
}

TEST_F(FontOffscreen, CachesByTextAndColours) {
	const engine::Texture* first = font->render_text(renderer, "ARENA", FILL);
	ASSERT_NE(first, nullptr);
	// An outline colour means nothing without an outline.
	EXPECT_EQ(font->render_text(renderer, "ARENA", FILL, 0, {1, 2, 3, 255}), first);
	EXPECT_EQ(font->cached_count(), 1);

	EXPECT_NE(font->render_text(renderer, "ARENA", OUTLINE), first);
	EXPECT_NE(font->render_text(renderer, "ARENA", FILL, 2, OUTLINE), nullptr);
	EXPECT_NE(font->render_text(renderer, "ARENA", FILL, 2, FILL), nullptr);
	EXPECT_NE(font->render_text(renderer, "arena", FILL), nullptr);
	// The first texture plus four variants: another fill colour, a ring of 2 in OUTLINE, the same
	// ring in FILL, and lower case. Once there is a ring, its colour is part of the key.
	EXPECT_EQ(font->cached_count(), 5);

	// Twice as many new lines as the cache holds push older textures out, so `first` may no longer
	// be valid after this loop and is not used again.
	for (int i = 0; i < engine::Font::CACHE_SIZE * 2; ++i) {
		ASSERT_NE(font->render_text(renderer, "line " + std::to_string(i), FILL), nullptr);
	}
	EXPECT_EQ(font->cached_count(), engine::Font::CACHE_SIZE);
	EXPECT_EQ(font->render_text(renderer, "", FILL), nullptr);
}

TEST(Font, MissingFileIsLoggedAndGivesNoFont) {
	engine::SdlContext sdl({.headless = true});
	engine::LogCapture log;
	EXPECT_EQ(engine::Font::load(test::content_dir() + "/fonts/NoSuchFont.ttf", 20), nullptr);
	EXPECT_TRUE(log.contains("Font: cannot open")) << (log.lines().empty() ? "" : log.lines().front());
}
