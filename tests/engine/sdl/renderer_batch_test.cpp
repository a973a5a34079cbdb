#include "engine/sdl/renderer_batch.h"

#include "engine/core/texture_ref.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/texture_cache.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
using engine::Rgba8;
using engine::Vector2;

constexpr int SIZE = 96;

struct ScaledCase {
	const char* name;
	double left, top, right, bottom; // screen corners
	double u0, v0, u1, v1;           // texture coordinates
	SDL_Color colour;
	bool opaque;
};

// A scaled upright copy looks the same whether SDL
// scales the picture or a copy scaled in advance is copied unscaled: on
// screen, partly off it, a part of the picture, mirrored pictures,
// tinted and see-through.
TEST(GeometryBatchTest, CopiesScaledInAdvanceMatchTheBlittersOwnScaling) {
	engine::SdlContext sdl{{.headless = true}};
	auto target = engine::Offscreen::create({SIZE, SIZE});
	ASSERT_NE(target, nullptr);
	auto cache = std::make_unique<engine::TextureCache>(target->renderer(), test::content_dir());
	auto& entry = cache->get(engine::TextureRef("art/test/hero.png"));
	ASSERT_FALSE(entry.missing);
	const engine::Texture& mirrored = cache->mirrored(entry, true, false);
	ASSERT_NE(&mirrored, &entry.texture);

	const ScaledCase cases[] = {
			{"larger", 10.3, 7.6, 80.9, 70.2, 0, 0, 1, 1, {255, 255, 255, 255}, false},
			{"smaller", 5, 5, 37.5, 29.4, 0, 0, 1, 1, {255, 255, 255, 255}, false},
			{"off the left and top", -20.5, -11.2, 50.1, 60.7, 0, 0, 1, 1, {255, 255, 255, 255}, false},
			{"off the right and bottom", 60.2, 55.5, 130.4, 120.9, 0, 0, 1, 1, {255, 255, 255, 255}, false},
			{"a part", 12, 12, 83.3, 61.7, 0.25, 0.5, 0.75, 1, {255, 255, 255, 255}, false},
			{"tinted and see-through", 3.7, 9.1, 90.2, 77.3, 0, 0, 1, 1, {120, 200, 90, 140}, false},
			{"copied over", 3.7, 9.1, 90.2, 77.3, 0, 0, 1, 1, {255, 255, 255, 255}, true},
	};
	const engine::Texture* pictures[] = {&entry.texture, &mirrored};
	for (const engine::Texture* picture : pictures) {
		for (const ScaledCase& c : cases) {
			SCOPED_TRACE(c.name);
			const Vector2 corners[4] = {{c.left, c.top}, {c.right, c.top}, {c.right, c.bottom}, {c.left, c.bottom}};
			const Vector2 uv[4] = {{c.u0, c.v0}, {c.u1, c.v0}, {c.u1, c.v1}, {c.u0, c.v1}};
			std::vector<Rgba8> pixels[2];
			for (int pass = 0; pass < 2; ++pass) {
				target->clear(Rgba8{10, 20, 30, 255});
				engine::GeometryBatch batch(target->renderer());
				ASSERT_TRUE(batch.is_software());
				batch.set_scaled_copies(pass == 1 ? cache.get() : nullptr);
				batch.quad(picture->sdl_texture(), corners, uv, c.colour, c.opaque);
				batch.flush();
				for (int y = 0; y < SIZE; ++y) {
					for (int x = 0; x < SIZE; ++x) {
						pixels[pass].push_back(target->pixel(x, y));
					}
				}
			}
			// The same pixels sampled; see-through ones may blend a unit
			// apart (SDL's unscaled blend rounds its own way).
			int worst = 0;
			for (std::size_t i = 0; i < pixels[0].size(); ++i) {
				const Rgba8 a = pixels[0][i], b = pixels[1][i];
				worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
			}
			EXPECT_LE(worst, 2);
		}
	}
	// The copies were made, and kept once per picture, part and size.
	const SDL_Rect whole{0, 0, 48, 48};
	SDL_Texture* first = cache->scaled(entry.texture.sdl_texture(), whole, 70, 62, false);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(cache->scaled(entry.texture.sdl_texture(), whole, 70, 62, false), first);
	EXPECT_NE(cache->scaled(entry.texture.sdl_texture(), whole, 71, 62, false), first);
	// Not one of the cache's pictures, or a part outside it: none.
	EXPECT_EQ(cache->scaled(first, SDL_Rect{0, 0, 70, 62}, 35, 31, false), nullptr);
	EXPECT_EQ(cache->scaled(entry.texture.sdl_texture(), SDL_Rect{40, 0, 16, 16}, 32, 32, false), nullptr);
	cache.reset();
}

} // namespace
