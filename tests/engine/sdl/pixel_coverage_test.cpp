#include "engine/sdl/pixel_coverage.h"

#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer_batch.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {
using engine::PixelCoverage;
using engine::Rgba8;
using engine::Vector2;

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// A picture whose pixel (x, y) is `paint(x, y)`.
Surface picture(int width, int height, const std::function<Rgba8(int, int)>& paint) {
	Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
	for (int y = 0; y < height; ++y) {
		auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
		for (int x = 0; x < width; ++x) {
			const Rgba8 c = paint(x, y);
			row[x] = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
		}
	}
	return surface;
}

// Clear in an ellipse around the middle, darker towards the corners (a vignette).
Rgba8 ring(int x, int y, int width, int height) {
	const double u = (x + 0.5) / width * 2.0 - 1.0, v = (y + 0.5) / height * 2.0 - 1.0;
	const double d = std::sqrt(u * u + v * v) / std::sqrt(2.0);
	const double a = std::clamp((d - 0.45) / 0.55, 0.0, 1.0);
	return {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3), 90, static_cast<std::uint8_t>(a * 255)};
}

// A sprite with clear margins and a clear hole.
Rgba8 sprite(int x, int y) {
	const bool inside = x >= 5 && x < 27 && y >= 3 && y < 20 && !(x >= 12 && x < 16 && y >= 9 && y < 12);
	return inside ? Rgba8{static_cast<std::uint8_t>(40 + x * 6), 200, static_cast<std::uint8_t>(y * 9), static_cast<std::uint8_t>(x == 5 ? 255 : 60 + y * 8)}
				  : Rgba8{255, 255, 255, 0};
}

int alpha_at(SDL_Surface* surface, int x, int y) {
	Uint8 r, g, b, a;
	SDL_GetRGBA(static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x], surface->format, &r, &g, &b, &a);
	return a;
}

// Every showing pixel of `source` lies in exactly one part, and every part lies within `source`.
void expect_covers(SDL_Surface* surface, const PixelCoverage& coverage, const SDL_Rect& source) {
	std::vector<SDL_Rect> parts;
	coverage.parts_within(source, parts);
	std::vector<int> hits(static_cast<std::size_t>(surface->w * surface->h), 0);
	for (const SDL_Rect& part : parts) {
		ASSERT_GT(part.w, 0);
		ASSERT_GT(part.h, 0);
		ASSERT_GE(part.x, source.x);
		ASSERT_GE(part.y, source.y);
		ASSERT_LE(part.x + part.w, source.x + source.w);
		ASSERT_LE(part.y + part.h, source.y + source.h);
		for (int y = part.y; y < part.y + part.h; ++y) {
			for (int x = part.x; x < part.x + part.w; ++x) {
				++hits[static_cast<std::size_t>(y * surface->w + x)];
			}
		}
	}
	for (int y = source.y; y < source.y + source.h; ++y) {
		for (int x = source.x; x < source.x + source.w; ++x) {
			const int hit = hits[static_cast<std::size_t>(y * surface->w + x)];
			EXPECT_LE(hit, 1) << x << "," << y;
			if (alpha_at(surface, x, y) != 0) {
				EXPECT_EQ(hit, 1) << x << "," << y;
			}
		}
	}
}

TEST(PixelCoverageTest, FindsTheBoxAndBandsOfWhatShows) {
	engine::SdlContext sdl{{.headless = true}};
	// A small sprite: the box around what shows, clipped by the part asked for.
	Surface small = picture(32, 24, sprite);
	const PixelCoverage of_sprite(small.get());
	EXPECT_EQ(of_sprite.bounds().x, 5);
	EXPECT_EQ(of_sprite.bounds().y, 3);
	EXPECT_EQ(of_sprite.bounds().w, 22);
	EXPECT_EQ(of_sprite.bounds().h, 17);
	for (const SDL_Rect source : {SDL_Rect{0, 0, 32, 24}, SDL_Rect{10, 0, 8, 24}, SDL_Rect{0, 20, 32, 4}}) {
		expect_covers(small.get(), of_sprite, source);
	}

	// Nothing shows: no part at all.
	Surface clear = picture(40, 30, [](int, int) { return Rgba8{9, 9, 9, 0}; });
	const PixelCoverage of_clear(clear.get());
	EXPECT_EQ(of_clear.bounds().w, 0);
	std::vector<SDL_Rect> parts;
	of_clear.parts_within({0, 0, 40, 30}, parts);
	EXPECT_TRUE(parts.empty());

	// A large vignette: bands leave most of the clear middle out.
	constexpr int W = 480, H = 270;
	Surface large = picture(W, H, [](int x, int y) { return ring(x, y, W, H); });
	const PixelCoverage of_ring(large.get());
	for (const SDL_Rect source : {SDL_Rect{0, 0, W, H}, SDL_Rect{37, 21, 300, 200}, SDL_Rect{200, 100, 50, 50}}) {
		expect_covers(large.get(), of_ring, source);
	}
	of_ring.parts_within({0, 0, W, H}, parts);
	long area = 0;
	for (const SDL_Rect& part : parts) {
		area += static_cast<long>(part.w) * part.h;
	}
	EXPECT_LT(area, W * H * 4L / 5);

	// A picture without an alpha channel shows everywhere.
	Surface solid(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
	const PixelCoverage of_solid(solid.get());
	EXPECT_EQ(of_solid.bounds().w, 20);
	EXPECT_EQ(of_solid.bounds().h, 10);
}

struct CopyCase {
	const char* name;
	double left, top;     // where the copy goes; it is drawn unscaled
	SDL_Rect part;        // of the picture
	SDL_Color colour;
};

// Copying only the parts that show puts exactly the pixels on screen that
// SDL's copy of the whole picture does: placed on whole and between pixels,
// partly off screen, a part of the picture, tinted and see-through.
TEST(PixelCoverageTest, BlendedCopiesOfTheShowingPartsDrawTheWholePicture) {
	engine::SdlContext sdl{{.headless = true}};
	constexpr int SCREEN = 320;
	auto target = engine::Offscreen::create({SCREEN, SCREEN});
	ASSERT_NE(target, nullptr);
	SDL_Renderer* renderer = target->renderer();
	Surface small = picture(32, 24, sprite);
	Surface large = picture(300, 240, [](int x, int y) { return ring(x, y, 300, 240); });
	engine::Texture pictures[] = {engine::Texture::from_surface(renderer, small.get()),
			engine::Texture::from_surface(renderer, large.get())};
	const CopyCase cases[] = {
			{"on whole pixels", 20, 30, {0, 0, 0, 0}, {255, 255, 255, 255}},
			{"between pixels", 20.6, 30.3, {0, 0, 0, 0}, {255, 255, 255, 255}},
			{"off the left and top", -13.4, -7.8, {0, 0, 0, 0}, {255, 255, 255, 255}},
			{"off the right and bottom", 250.2, 290.7, {0, 0, 0, 0}, {255, 255, 255, 255}},
			{"a part", 40, 12, {3, 2, 21, 17}, {255, 255, 255, 255}},
			{"tinted and see-through", 9.5, 14.2, {0, 0, 0, 0}, {120, 200, 90, 140}},
	};
	for (const engine::Texture& texture : pictures) {
		ASSERT_TRUE(texture);
		ASSERT_EQ(PixelCoverage::of(texture.sdl_texture()), texture.coverage());
		for (const CopyCase& c : cases) {
			SCOPED_TRACE(c.name);
			const int w = texture.size().width, h = texture.size().height;
			SDL_Rect part = c.part.w > 0 ? c.part : SDL_Rect{0, 0, w, h};
			// SDL's own copy, the batch's, and the parts copied straight (as the interface draws texts).
			std::vector<Rgba8> pixels[3];
			for (int pass = 0; pass < 3; ++pass) {
				// A background with every pixel different, so a stray copy shows.
				SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
				for (int y = 0; y < SCREEN; y += 8) {
					for (int x = 0; x < SCREEN; x += 8) {
						SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(x), static_cast<Uint8>(y), static_cast<Uint8>(x ^ y), 255);
						const SDL_Rect cell{x, y, 8, 8};
						SDL_RenderFillRect(renderer, &cell);
					}
				}
				SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
				if (pass != 1) {
					SDL_SetTextureColorMod(texture.sdl_texture(), c.colour.r, c.colour.g, c.colour.b);
					SDL_SetTextureAlphaMod(texture.sdl_texture(), c.colour.a);
					const SDL_FRect dst{static_cast<float>(c.left), static_cast<float>(c.top), static_cast<float>(part.w),
							static_cast<float>(part.h)};
					if (pass == 0) {
						SDL_RenderCopyF(renderer, texture.sdl_texture(), &part, &dst);
					} else {
						EXPECT_TRUE(PixelCoverage::copy_showing_parts(renderer, texture.sdl_texture(), part, dst));
					}
					SDL_SetTextureColorMod(texture.sdl_texture(), 255, 255, 255);
					SDL_SetTextureAlphaMod(texture.sdl_texture(), 255);
				} else {
					engine::GeometryBatch batch(renderer);
					const Vector2 corners[4] = {{c.left, c.top}, {c.left + part.w, c.top},
							{c.left + part.w, c.top + part.h}, {c.left, c.top + part.h}};
					const double u0 = static_cast<double>(part.x) / w, v0 = static_cast<double>(part.y) / h;
					const double u1 = static_cast<double>(part.x + part.w) / w, v1 = static_cast<double>(part.y + part.h) / h;
					const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
					batch.quad(texture.sdl_texture(), corners, uv, c.colour);
					batch.flush();
				}
				for (int y = 0; y < SCREEN; ++y) {
					for (int x = 0; x < SCREEN; ++x) {
						pixels[pass].push_back(target->pixel(x, y));
					}
				}
			}
			for (int pass = 1; pass < 3; ++pass) {
				int differ = 0;
				for (std::size_t i = 0; i < pixels[0].size(); ++i) {
					const Rgba8 a = pixels[0][i], b = pixels[pass][i];
					differ += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a ? 1 : 0;
				}
				EXPECT_EQ(differ, 0) << "pass " << pass;
			}
		}
	}
	// Not for a scaled copy, a texture that is not blended, or one made elsewhere: nothing drawn.
	SDL_Texture* plain = pictures[0].sdl_texture();
	EXPECT_FALSE(PixelCoverage::copy_showing_parts(renderer, plain, {0, 0, 32, 24}, {0, 0, 64, 48}));
	SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_ADD);
	EXPECT_FALSE(PixelCoverage::copy_showing_parts(renderer, plain, {0, 0, 32, 24}, {0, 0, 32, 24}));
	SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_BLEND);
	SDL_Texture* raw = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
	ASSERT_NE(raw, nullptr);
	SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
	EXPECT_FALSE(PixelCoverage::copy_showing_parts(renderer, raw, {0, 0, 8, 8}, {0, 0, 8, 8}));
	SDL_DestroyTexture(raw);
}

} // namespace
