/*
 * Holds SoftwareBlitter to SDL's own software renderer, pixel for pixel. compare() draws one copy
 * onto two targets with the same random background, one through each path, and two tests feed it
 * grids of cases. The others check single rows, the pixels kept for uploaded textures, and whole
 * batches of quads. A renderer has to be registered with set_target() before the blitter may draw
 * on it, and set_enabled() is a switch shared by the whole process. Random seeds are fixed, so a
 * failing case can be run again.
 */
#include "engine/sdl/software_blitter.h"

#include "engine/sdl/renderer_batch.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/texture.h"
#include "engine/sdl/texture_pixels.h"

#include "tests/engine/sdl/random_surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
using engine::SoftwareBlitter;
using engine::Texture;

using engine_test::Surface;
using engine_test::random_picture;

// A software renderer on a surface of `format`, that SoftwareBlitter may draw on or not.
struct Target {
	Surface surface{nullptr, SDL_FreeSurface};
	SDL_Renderer* renderer = nullptr;
	bool reachable = false;
	Target(int width, int height, Uint32 format, bool reach) : reachable(reach) {
		surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
		// The renderer draws straight into the surface's memory, which lets pixel() read results
		// without a read-back, and means the surface has to outlive it.
		renderer = SDL_CreateSoftwareRenderer(surface.get());
		if (reachable) {
			SoftwareBlitter::set_target(renderer, surface.get());
		}
	}
	// Order matters: the blitter forgets the renderer while the pointer is still valid, then the
	// renderer goes, and the surface is freed last, as a member, after this body.
	~Target() {
		if (reachable) {
			SoftwareBlitter::forget_target(renderer);
		}
		SDL_DestroyRenderer(renderer);
	}
	// A copy would destroy the same renderer twice.
	Target(const Target&) = delete;
	Target& operator=(const Target&) = delete;
	std::uint32_t pixel(int x, int y) const {
		std::uint32_t p;
		// The pitch is in bytes and may be wider than the row. Queued SDL drawing must be flushed
		// first, or this reads the old picture.
		std::memcpy(&p, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
		return p;
	}
};

// Puts the same value at the same place in both, so blending starts from equal backgrounds. Both
// must have 32-bit pixels, and b must be at least as large as a.
void fill_random(std::mt19937& random, SDL_Surface* a, SDL_Surface* b) {
	for (int y = 0; y < a->h; ++y) {
		for (int x = 0; x < a->w; ++x) {
			const auto p = static_cast<std::uint32_t>(random());
			std::memcpy(static_cast<Uint8*>(a->pixels) + y * a->pitch + x * 4, &p, 4);
			std::memcpy(static_cast<Uint8*>(b->pixels) + y * b->pitch + x * 4, &p, 4);
		}
	}
}

struct Case {
	// An SDL_RendererFlip value from 0 to 3: none, horizontal, vertical, both.
	int flip;
	bool tinted;
	bool faded;
	bool copied_over; // blend none
	int clip;         // 0 none, 1 clip rectangle, 2 viewport and clip rectangle
	int place;        // 0 inside, 1 over the top-left edge, 2 over the bottom-right edge
	bool part;        // a part of the picture, not all of it
};

std::string describe(const Case& c, Uint32 picture_format, Uint32 target_format, int width, int height) {
	return std::string(SDL_GetPixelFormatName(picture_format)) + " onto " + SDL_GetPixelFormatName(target_format) +
		   " " + std::to_string(width) + "x" + std::to_string(height) + " flip " + std::to_string(c.flip) +
		   " tinted " + std::to_string(c.tinted) + " faded " + std::to_string(c.faded) + " over " +
		   std::to_string(c.copied_over) + " clip " + std::to_string(c.clip) + " place " + std::to_string(c.place) +
		   " part " + std::to_string(c.part);
}

// Draws one copy through SDL and through SoftwareBlitter onto the same
// random background; every pixel must match (the unused top byte of an
// XRGB8888 target aside). Returns how many cases the blitter drew.
int compare(std::mt19937& random, const Case& c, Uint32 picture_format, Uint32 target_format, int width, int height,
		int screen_w, int screen_h) {
	// Same size and format; the one difference is that the second is registered with the blitter.
	Target sdl_side(screen_w, screen_h, target_format, false);
	Target ours(screen_w, screen_h, target_format, true);
	fill_random(random, sdl_side.surface.get(), ours.surface.get());
	Surface source = random_picture(random, width, height, picture_format);
	// An SDL texture belongs to the renderer that made it, so each side uploads the picture for
	// itself.
	Texture for_sdl = Texture::from_surface(sdl_side.renderer, source.get());
	Texture for_ours = Texture::from_surface(ours.renderer, source.get());
	std::uniform_int_distribution<int> byte(0, 255);
	SDL_Color mod{255, 255, 255, 255};
	if (c.tinted) {
		mod.r = static_cast<Uint8>(byte(random));
		mod.g = static_cast<Uint8>(byte(random));
		mod.b = static_cast<Uint8>(byte(random));
	}
	if (c.faded) {
		// The remainder is 0 to 254, so a faded case can't turn out fully opaque.
		mod.a = static_cast<Uint8>(byte(random) % 255);
	}
	SDL_Rect src{0, 0, width, height};
	if (c.part) {
		// A 20x12 picture gives an 11x7 part at (5, 4). Even the smallest, 2x2, leaves 2x1, so the
		// part is not empty.
		src = {width / 4, height / 3, width - width / 4 - width / 5, height - height / 3 - 1};
	}
	// The same size as the source, since a stretched copy is left to SDL. The fractions added
	// below test that both sides round positions alike.
	SDL_FRect dst{0, 0, static_cast<float>(src.w), static_cast<float>(src.h)};
	if (c.place == 0) {
		dst.x = 3.6f;
		dst.y = 2.2f;
	} else if (c.place == 1) {
		// About half the width hangs over the left edge and a third of the height over the top: an
		// 11x7 part goes to (-5.7, -1.6).
		dst.x = static_cast<float>(-src.w / 2) - 0.7f;
		dst.y = static_cast<float>(-src.h / 3) + 0.4f;
	} else {
		dst.x = static_cast<float>(screen_w - src.w / 2);
		dst.y = static_cast<float>(screen_h - src.h / 3) + 0.5f;
	}
	const SDL_BlendMode blend = c.copied_over ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
	const auto flip = static_cast<SDL_RendererFlip>(c.flip);
	for (Target* side : {&sdl_side, &ours}) {
		if (c.clip == 2) {
			const SDL_Rect viewport{5, 4, screen_w - 9, screen_h - 7};
			SDL_RenderSetViewport(side->renderer, &viewport);
		}
		if (c.clip >= 1) {
			// SDL measures the clip rectangle from the viewport's corner, so with the viewport at
			// (5, 4) its corner falls on target pixel (7, 7).
			const SDL_Rect clip{2, 3, screen_w / 2 + 3, screen_h - 9};
			SDL_RenderSetClipRect(side->renderer, &clip);
		}
	}
	SDL_Texture* texture = for_sdl.sdl_texture();
	SDL_SetTextureBlendMode(texture, blend);
	SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
	SDL_SetTextureAlphaMod(texture, mod.a);
	if (flip == SDL_FLIP_NONE) {
		SDL_RenderCopyF(sdl_side.renderer, texture, &src, &dst);
	} else {
		SDL_RenderCopyExF(sdl_side.renderer, texture, &src, &dst, 0.0, nullptr, flip);
	}
	// SDL queues its drawing; without the flush the comparison would read the bare background.
	SDL_RenderFlush(sdl_side.renderer);
	SoftwareBlitter blitter(ours.renderer);
	// Tint, fade and blend are passed in, not set on the texture. No flush follows a copy that was
	// drawn, so its pixels must be in the surface on return.
	const bool drawn = blitter.copy(for_ours.sdl_texture(), src, dst, flip, mod, blend);
	// A refused copy is drawn by SDL here, so the pixels have to match either way and the return
	// value alone tells who drew.
	if (!drawn) {
		SDL_Texture* other = for_ours.sdl_texture();
		SDL_SetTextureBlendMode(other, blend);
		SDL_SetTextureColorMod(other, mod.r, mod.g, mod.b);
		SDL_SetTextureAlphaMod(other, mod.a);
		SDL_RenderCopyExF(ours.renderer, other, &src, &dst, 0.0, nullptr, flip);
		SDL_RenderFlush(ours.renderer);
	}
	const std::uint32_t compared = target_format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
	int wrong = 0;
	for (int y = 0; y < screen_h; ++y) {
		for (int x = 0; x < screen_w; ++x) {
			const std::uint32_t expected = sdl_side.pixel(x, y) & compared, got = ours.pixel(x, y) & compared;
			// wrong grows on a mismatch alone, and messages stop after three, so one bad case
			// can't flood the log. The run goes on to the next case.
			if (expected != got && ++wrong <= 3) {
				ADD_FAILURE() << describe(c, picture_format, target_format, width, height) << ": at (" << x << ", "
							  << y << ") SDL " << std::hex << expected << ", ours " << got;
			}
		}
	}
	return drawn ? 1 : 0;
}

// Gives 4 x 5 x 3 x 3 x 2 = 360 cases, with each flip and look pair equally often; the expected
// count of drawn copies relies on that.
std::vector<Case> every_case() {
	std::vector<Case> cases;
	for (int flip = 0; flip < 4; ++flip) {
		for (int look = 0; look < 5; ++look) {
			for (int clip = 0; clip < 3; ++clip) {
				for (int place = 0; place < 3; ++place) {
					for (int part = 0; part < 2; ++part) {
						// Looks: plain, tinted, faded, both, tinted and copied over (blend none).
						cases.push_back({flip, look == 1 || look == 3 || look == 4, look == 2 || look == 3, look == 4, clip, place,
								part == 1});
					}
				}
			}
		}
	}
	return cases;
}
} // namespace

TEST(SoftwareBlitterTest, DrawsTheSamePixelsAsSdlForEveryKindOfCopy) {
	engine::SdlContext sdl{{.headless = true}};
	std::mt19937 random(2026);
	const Uint32 picture_formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888};
	const Uint32 target_formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};
	// Over four format pairs there are 1440 cases. Of each 20 flip and look pairs, 3 are flipped
	// and copied over, so 216 go to SDL and 1224 are drawn by the blitter.
	int drawn = 0, cases = 0;
	for (const Case& c : every_case()) {
		for (Uint32 picture_format : picture_formats) {
			for (Uint32 target_format : target_formats) {
				std::uniform_int_distribution<int> size(2, 37);
				drawn += compare(random, c, picture_format, target_format, size(random), size(random), 61, 47);
				++cases;
			}
		}
	}
	// Only a flipped copy that is not blended is left to SDL.
	EXPECT_EQ(drawn, cases - cases / 20 * 3);
}

TEST(SoftwareBlitterTest, LargePicturesSkipTheirClearBandsAndStillMatch) {
	engine::SdlContext sdl{{.headless = true}};
	std::mt19937 random(7);
	int drawn = 0;
	for (int flip = 0; flip < 4; ++flip) {
		for (int look = 0; look < 3; ++look) {
			// No case here is copied over, so none may be refused: 4 flips by 3 looks must give
			// 12. Place and part follow from the flip, which varies them without more runs of
			// these large pictures.
			const Case c{flip, look == 1, look == 2, false, 1, flip % 3, flip >= 2};
			drawn += compare(random, c, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, 300, 240, 320, 250);
		}
	}
	EXPECT_EQ(drawn, 12);
}

TEST(SoftwareBlitterTest, RowsMatchOnePixelAtATimeForEveryLength) {
	// The eight- and four-pixel steps and the one-pixel tail agree, each against SDL's rounding worked out per pixel.
	std::mt19937 random(11);
	const SoftwareBlitter::Kind kinds[] = {SoftwareBlitter::Kind::BLEND_ARGB, SoftwareBlitter::Kind::BLEND_ABGR,
			SoftwareBlitter::Kind::BLEND_MODULATED, SoftwareBlitter::Kind::COPY};
	for (SoftwareBlitter::Kind kind : kinds) {
		// Up to 21 = 8 + 8 + 4 + 1, so the longest row goes through both wide steps and the tail;
		// 0 checks an empty row.
		for (int count = 0; count <= 21; ++count) {
			std::vector<std::uint32_t> source(static_cast<std::size_t>(count)), target(source.size());
			for (std::size_t i = 0; i < source.size(); ++i) {
				// Clear, solid and random alpha take turns, so a wide step meets all three kinds
				// at once and can't treat its pixels as one.
				const std::uint32_t alpha = i % 3 == 0 ? 0u : i % 3 == 1 ? 255u : random() & 255u;
				source[i] = (random() & 0x00FFFFFFu) | (alpha << 24);
				target[i] = static_cast<std::uint32_t>(random());
			}
			const SDL_Color mod{200, 13, 255, static_cast<Uint8>(kind == SoftwareBlitter::Kind::COPY ? 255 : 77)};
			// Both start from the same target, because blending reads what is already there.
			std::vector<std::uint32_t> whole = target, single = target;
			SoftwareBlitter::put_row(kind, source.data(), whole.data(), count, mod, false);
			for (int i = 0; i < count; ++i) {
				SoftwareBlitter::put_row(kind, source.data() + i, single.data() + i, 1, mod, false);
			}
			EXPECT_EQ(whole, single) << "kind " << static_cast<int>(kind) << ", " << count << " pixels";
		}
	}
}

TEST(SoftwareBlitterTest, KeepsPixelsOnlyForSoftwareUploadsAndCountsThem) {
	engine::SdlContext sdl{{.headless = true}};
	std::mt19937 random(3);
	// The count covers the whole process, so the test looks at the change from here, not at the
	// total.
	const std::size_t before = engine::TexturePixels::kept_bytes();
	Target target(16, 16, SDL_PIXELFORMAT_ARGB8888, true);
	Surface source = random_picture(random, 10, 7, SDL_PIXELFORMAT_ABGR8888);
	{
		Texture texture = Texture::from_surface(target.renderer, source.get());
		ASSERT_NE(texture.pixels(), nullptr);
		EXPECT_EQ(texture.pixels()->pixels().size(), 70u);
		// 10 x 7 = 70 pixels of 4 bytes each. The block's end destroys the texture, and the count
		// must then fall back.
		EXPECT_EQ(engine::TexturePixels::kept_bytes(), before + 280);
		// Kept straight, as ARGB8888.
		Uint8 r, g, b, a;
		std::uint32_t first;
		std::memcpy(&first, source->pixels, 4);
		SDL_GetRGBA(first, source->format, &r, &g, &b, &a);
		EXPECT_EQ(texture.pixels()->pixels()[0],
				(std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
	}
	EXPECT_EQ(engine::TexturePixels::kept_bytes(), before);
	// Scaled output is left to SDL.
	Texture texture = Texture::from_surface(target.renderer, source.get());
	SoftwareBlitter blitter(target.renderer);
	// The blitter already exists when the scale changes, so it has to look at the scale on each
	// copy. The same call is taken again once the scale is back to 1.
	SDL_RenderSetScale(target.renderer, 2.0f, 2.0f);
	EXPECT_FALSE(blitter.copy(texture.sdl_texture(), {0, 0, 10, 7}, {0, 0, 10, 7}, SDL_FLIP_NONE,
			{255, 255, 255, 255}, SDL_BLENDMODE_BLEND));
	SDL_RenderSetScale(target.renderer, 1.0f, 1.0f);
	EXPECT_TRUE(blitter.copy(texture.sdl_texture(), {0, 0, 10, 7}, {0, 0, 10, 7}, SDL_FLIP_NONE, {255, 255, 255, 255},
			SDL_BLENDMODE_BLEND));
	// A stretched copy, too.
	EXPECT_FALSE(blitter.copy(texture.sdl_texture(), {0, 0, 10, 7}, {0, 0, 12, 7}, SDL_FLIP_NONE,
			{255, 255, 255, 255}, SDL_BLENDMODE_BLEND));
}

namespace {
// Turns SoftwareBlitter off for its life.
struct BlitterOff {
	BlitterOff() { SoftwareBlitter::set_enabled(false); }
	// Turns it on whatever it was before, so these must not be nested: the inner one's end would
	// switch the blitter on for the outer one.
	~BlitterOff() { SoftwareBlitter::set_enabled(true); }
};

struct QuadCase {
	const char* name;
	// Likewise top > bottom turns the picture upside down.
	double left, top, right, bottom; // screen corners, left > right mirrors
	// Fractions of the 32x24 picture. Quads keep its pixel size, as copy() refuses stretched ones:
	// 0.25 to 0.75 is 16x12 pixels, drawn from (10, 50) to (26, 62).
	double u0, v0, u1, v1;
	SDL_Color colour;
	bool opaque_picture;
};
} // namespace

// A batch of upright quads (what sprites, shots and tiles are) looks the
// same drawn by SoftwareBlitter and by SDL: mirrored, tinted, see-through,
// copied over, parts of pictures, over the edges and clipped.
TEST(SoftwareBlitterTest, BatchedQuadsLookTheSameAsWhenSdlDrawsThem) {
	engine::SdlContext sdl{{.headless = true}};
	const QuadCase cases[] = {
			{"plain", 4.3, 6.8, 36.3, 30.8, 0, 0, 1, 1, {255, 255, 255, 255}, false},
			{"mirrored", 50.5, 10, 18.5, 34, 0, 0, 1, 1, {255, 255, 255, 255}, false},
			{"upside down", 20, 70, 52, 46, 0, 0, 1, 1, {255, 255, 255, 255}, false},
			{"turned over", 90.2, 60.1, 58.2, 36.1, 0, 0, 1, 1, {255, 255, 255, 255}, false},
			{"tinted", 40, 40, 72, 64, 0, 0, 1, 1, {250, 90, 30, 255}, false},
			{"see-through", 60, 5, 92, 29, 0, 0, 1, 1, {255, 255, 255, 100}, false},
			{"tinted, see-through, mirrored", 92, 50, 60, 74, 0, 0, 1, 1, {30, 220, 160, 180}, false},
			{"a part", 10, 50, 26, 62, 0.25, 0.25, 0.75, 0.75, {255, 255, 255, 255}, false},
			{"a mirrored part", 26, 80, 10, 92, 0.5, 0.5, 1, 1, {255, 255, 255, 255}, false},
			{"over the left and top", -12.5, -7.1, 19.5, 16.9, 0, 0, 1, 1, {255, 255, 255, 255}, false},
			{"over the right and bottom", 80.4, 85.6, 112.4, 109.6, 0, 0, 1, 1, {200, 200, 255, 220}, false},
			{"copied over", 30, 20, 62, 44, 0, 0, 1, 1, {255, 255, 255, 255}, true},
			{"copied over, tinted", 5, 75, 37, 99, 0, 0, 1, 1, {100, 150, 200, 255}, true},
			{"copied over, mirrored", 70, 30, 38, 54, 0, 0, 1, 1, {255, 255, 255, 255}, true},
	};
	std::mt19937 random(5);
	Surface see_through = random_picture(random, 32, 24, SDL_PIXELFORMAT_ABGR8888);
	Surface solid(SDL_CreateRGBSurfaceWithFormat(0, 32, 24, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
	for (int y = 0; y < 24; ++y) {
		for (int x = 0; x < 32; ++x) {
			// Full alpha in every pixel makes this the picture for the copied over cases.
			const auto p = static_cast<std::uint32_t>(random()) | 0xFF000000u;
			std::memcpy(static_cast<Uint8*>(solid->pixels) + y * solid->pitch + x * 4, &p, 4);
		}
	}
	for (int clipped = 0; clipped < 2; ++clipped) {
		for (const QuadCase& c : cases) {
			SCOPED_TRACE(std::string(c.name) + (clipped ? ", clipped" : ""));
			// Both targets are registered here, unlike in compare(); the switch below decides
			// which side SDL draws.
			Target drawn[2] = {{100, 100, SDL_PIXELFORMAT_ARGB8888, true}, {100, 100, SDL_PIXELFORMAT_ARGB8888, true}};
			fill_random(random, drawn[0].surface.get(), drawn[1].surface.get());
			for (int side = 0; side < 2; ++side) {
				// Declared first in the loop body, so it is destroyed last: the upload, the batch
				// and both flushes of side 1 all run with the blitter off.
				std::unique_ptr<BlitterOff> off = side == 1 ? std::make_unique<BlitterOff>() : nullptr;
				SDL_Renderer* renderer = drawn[side].renderer;
				if (clipped) {
					const SDL_Rect clip{15, 12, 60, 70};
					SDL_RenderSetClipRect(renderer, &clip);
				}
				Texture picture = Texture::from_surface(renderer, c.opaque_picture ? solid.get() : see_through.get());
				engine::GeometryBatch batch(renderer);
				// Clockwise from the top left, and uv below uses the same order. Swapping left and
				// right while uv stays put is what mirrors the picture.
				const engine::Vector2 corners[4] = {
						{c.left, c.top}, {c.right, c.top}, {c.right, c.bottom}, {c.left, c.bottom}};
				const engine::Vector2 uv[4] = {{c.u0, c.v0}, {c.u1, c.v0}, {c.u1, c.v1}, {c.u0, c.v1}};
				batch.quad(picture.sdl_texture(), corners, uv, c.colour, picture.is_opaque());
				batch.flush();
				// batch.flush() hands over the quads, but what goes through SDL still waits in the
				// renderer's own queue until this.
				SDL_RenderFlush(renderer);
			}
			int wrong = 0;
			for (int y = 0; y < 100; ++y) {
				for (int x = 0; x < 100; ++x) {
					if (drawn[0].pixel(x, y) != drawn[1].pixel(x, y) && ++wrong <= 3) {
						ADD_FAILURE() << "at (" << x << ", " << y << ") ours " << std::hex << drawn[0].pixel(x, y)
									  << ", SDL " << drawn[1].pixel(x, y);
					}
				}
			}
		}
	}
}
