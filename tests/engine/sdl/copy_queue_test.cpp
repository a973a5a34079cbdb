/*
 * Draws one scene of overlapping copies and fills three ways, by SDL itself and through the
 * blitter's queue with one thread and with eight, and demands the same pixels from each. The scene
 * comes from a fixed random seed, so each way must draw the same numbers in the same order. Thread
 * count, blitter switch and target are static settings, made before anything is drawn. A second
 * test destroys a texture between queuing its copy and drawing the queue.
 */
#include "engine/sdl/copy_queue.h"

#include "engine/core/worker_pool.h"
#include "engine/sdl/renderer_batch.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/software_blitter.h"
#include "engine/sdl/texture.h"

#include "tests/engine/sdl/random_surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {
using engine::SoftwareBlitter;
using engine::Texture;
using engine::Vector2;
using engine::WorkerPool;

using engine_test::Surface;
using engine_test::random_picture;

constexpr int WIDTH = 320;
constexpr int HEIGHT = 260;

// One scene of copies, drawn on a fresh target of `format`: every copy kind
// the blitter takes, most crossing band edges and each other, fills opaque
// and see-through at fractional places among them, a clip rectangle and a
// viewport partway, and the viewport filled. `how`: 0 all drawn by SDL, 1
// queued with one thread, 2 queued with eight.
std::vector<std::uint32_t> draw_scene(int how, Uint32 format) {
	WorkerPool::set_shared_thread_count(how == 2 ? 8 : 1);
	SoftwareBlitter::set_enabled(how != 0);
	Surface target(SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, format), SDL_FreeSurface);
	SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
	// Ties the renderer to the surface behind it so the blitter can write pixels directly. The tie
	// is undone by forget_target before the renderer is destroyed.
	SoftwareBlitter::set_target(renderer, target.get());
	// Seeded afresh on each call. Nothing that depends on `how` may take a number from it, or the
	// scenes drift apart and the comparison means nothing.
	std::mt19937 random(2026);
	std::vector<Surface> sources;
	sources.push_back(random_picture(random, 90, 70, SDL_PIXELFORMAT_ARGB8888));
	sources.push_back(random_picture(random, 57, 101, SDL_PIXELFORMAT_ABGR8888));
	std::vector<Texture> textures;
	for (const Surface& source : sources) {
		textures.push_back(Texture::from_surface(renderer, source.get()));
	}
	Surface backdrop(SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
	SDL_FillRect(backdrop.get(), nullptr, SDL_MapRGBA(backdrop->format, 40, 90, 140, 255));
	Texture floor = Texture::from_surface(renderer, backdrop.get());
	{
		engine::GeometryBatch batch(renderer);
		SoftwareBlitter blitter(renderer);
		blitter.set_deferred(true);
		const auto quad = [&](SDL_Texture* texture, double x, double y, double w, double h, bool flip_h, bool flip_v,
								  SDL_Color colour, bool opaque) {
			const Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
			// A flip swaps the texture coordinates and leaves the corners alone, so the batch has
			// to recognise mirrored quads from their coordinates.
			const double u0 = flip_h ? 1 : 0, u1 = flip_h ? 0 : 1, v0 = flip_v ? 1 : 0, v1 = flip_v ? 0 : 1;
			const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
			batch.quad(texture, corners, uv, colour, opaque);
		};
		// Covers the whole target first, so that see-through copies blend over a known colour.
		quad(floor.sdl_texture(), 0, 0, WIDTH, HEIGHT, false, false, {255, 255, 255, 255}, true);
		std::uniform_int_distribution<int> x_at(-60, WIDTH - 20), y_at(-60, HEIGHT - 20), byte(0, 255), coin(0, 1);
		for (int i = 0; i < 120; ++i) {
			if (i == 40) {
				const Vector2 corners[4] = {{30, 20}, {200, 20}, {200, 150}, {30, 150}};
				const Vector2 uv[4] = {};
				// No texture means a plain fill. Its colour is the 0xC81E1E the test looks for,
				// and the 80 rounds that follow lay copies over parts of it.
				batch.quad(nullptr, corners, uv, {200, 30, 30, 255});
			}
			if (i % 9 == 1) {
				// A fill with fractional corners, some crossing the target's (or the viewport's) edge, some under a pixel across.
				std::uniform_real_distribution<double> at(-40.0, WIDTH - 10.0), size(0.2, 90.0);
				const double x = at(random), y = at(random) * HEIGHT / WIDTH, w = size(random), h = size(random);
				const Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
				const Vector2 uv[4] = {};
				const auto alpha = static_cast<Uint8>(coin(random) ? 255 : byte(random));
				// The calls inside braces are evaluated from left to right, so the colour bytes
				// come out of the generator in a fixed order.
				batch.quad(nullptr, corners, uv,
						{static_cast<Uint8>(byte(random)), static_cast<Uint8>(byte(random)),
								static_cast<Uint8>(byte(random)), alpha});
			}
			if (i == 70) {
				// What the batch still holds was placed for the old viewport, so it has to go out
				// before the viewport and clip change.
				batch.flush();
				// SDL takes the clip relative to the viewport: on the target it starts at (13 + 7,
				// 21 + 5) = (20, 26) and ends before (200, 176). Later positions are relative to
				// the viewport too.
				const SDL_Rect viewport{13, 21, 250, 200}, clip{7, 5, 180, 150};
				SDL_RenderSetViewport(renderer, &viewport);
				SDL_RenderSetClipRect(renderer, &clip);
				batch.fill_viewport({20, 160, 90, 255}); // within the clip, under what follows
				SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
			}
			const Texture& texture = textures[static_cast<std::size_t>(i) % textures.size()];
			// Every third copy is tinted. Setting the lowest bit keeps alpha from being 0, so a
			// tinted copy is never wholly invisible.
			const SDL_Color colour = i % 3 == 0 ? SDL_Color{static_cast<Uint8>(byte(random)),
													 static_cast<Uint8>(byte(random)), 255, static_cast<Uint8>(byte(random) | 1)}
												: SDL_Color{255, 255, 255, 255};
			const double x = x_at(random), y = y_at(random);
			if (i % 5 == 4) {
				// Through a blitter of its own, sharing the renderer's queue.
				const SDL_Rect source{0, 0, texture.size().width, texture.size().height};
				const SDL_FRect to{static_cast<float>(x), static_cast<float>(y), static_cast<float>(source.w),
						static_cast<float>(source.h)};
				const auto flip = coin(random) ? SDL_FLIP_HORIZONTAL : SDL_FLIP_VERTICAL;
				if (!blitter.copy_texture(texture.sdl_texture(), source, to, flip, colour, false)) {
					// The blitter may turn a copy down only when it is switched off; in the queued
					// runs a refusal is a failure, not a quiet fall back to SDL.
					EXPECT_EQ(how, 0);
					SDL_SetTextureColorMod(texture.sdl_texture(), colour.r, colour.g, colour.b);
					SDL_SetTextureAlphaMod(texture.sdl_texture(), colour.a);
					SDL_RenderCopyExF(renderer, texture.sdl_texture(), &source, &to, 0.0, nullptr, flip);
					// Colour and alpha mods stay with the texture, so they are put back to neutral
					// for the next copy that uses it.
					SDL_SetTextureColorMod(texture.sdl_texture(), 255, 255, 255);
					SDL_SetTextureAlphaMod(texture.sdl_texture(), 255);
				}
				continue;
			}
			quad(texture.sdl_texture(), x, y, texture.size().width, texture.size().height, coin(random) == 1,
					coin(random) == 1, colour, false);
		}
		batch.flush();
	}
	// SDL may hold back render commands of its own; they must reach the surface before its pixels
	// are read.
	SDL_RenderFlush(renderer);
	std::vector<std::uint32_t> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT);
	for (int y = 0; y < HEIGHT; ++y) {
		// Copied row by row because a surface's pitch may be larger than its width in bytes.
		std::memcpy(pixels.data() + static_cast<std::size_t>(y) * WIDTH,
				static_cast<const Uint8*>(target->pixels) + y * target->pitch, WIDTH * 4);
	}
	SoftwareBlitter::forget_target(renderer);
	textures.clear();
	SDL_DestroyRenderer(renderer);
	SoftwareBlitter::set_enabled(true);
	return pixels;
}

TEST(CopyQueueTest, QueuedCopiesLandAsIfDrawnOneAfterAnotherOnAnyNumberOfThreads) {
	engine::SdlContext sdl{{.headless = true}};
	for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
	SCOPED_TRACE(SDL_GetPixelFormatName(format));
	const std::vector<std::uint32_t> by_sdl = draw_scene(0, format);
	// The fill SDL drew shows, and later copies lie over parts of it.
	int filled = 0, covered = 0;
	for (int y = 21; y < 150; ++y) {
		for (int x = 31; x < 200; ++x) {
			// The top byte is masked off because one of the two formats has no alpha there. The
			// loops stay within the fill's rectangle, so a pixel that differs has been drawn over.
			++((by_sdl[static_cast<std::size_t>(y) * WIDTH + x] & 0xFFFFFFu) == 0xC81E1Eu ? filled : covered);
		}
	}
	// These counts guard the test itself: a scene in which the fill was wholly hidden, or never
	// covered, would say little about drawing order.
	EXPECT_GT(filled, 20);
	EXPECT_GT(covered, 100);
	// The viewport's fill shows within its clip rectangle alone.
	int green = 0, green_beyond = 0;
	for (std::size_t i = 0; i < by_sdl.size(); ++i) {
		if ((by_sdl[i] & 0xFFFFFFu) == 0x14A05Au) {
			const auto x = static_cast<int>(i % WIDTH), y = static_cast<int>(i / WIDTH);
			// The clip rectangle in target coordinates, as worked out from the viewport: 20 + 180
			// = 200 and 26 + 150 = 176.
			++(x >= 20 && x < 200 && y >= 26 && y < 176 ? green : green_beyond);
		}
	}
	EXPECT_GT(green, 100);
	EXPECT_EQ(green_beyond, 0);
	for (int how = 1; how <= 2; ++how) {
		SCOPED_TRACE(how == 1 ? "one thread" : "eight threads");
		const std::vector<std::uint32_t> queued = draw_scene(how, format);
		int wrong = 0;
		for (std::size_t i = 0; i < queued.size(); ++i) {
			// All 32 bits are compared. Each differing pixel is counted but only the first three
			// are printed, which keeps a failure readable.
			if (queued[i] != by_sdl[i] && ++wrong <= 3) {
				ADD_FAILURE() << "at (" << i % WIDTH << ", " << i / WIDTH << ") " << std::hex << queued[i]
							  << " instead of " << by_sdl[i];
			}
		}
		EXPECT_EQ(wrong, 0);
	}
	}
}

TEST(CopyQueueTest, APictureGoneBeforeItsCopyIsDrawnStillLands) {
	engine::SdlContext sdl{{.headless = true}};
	WorkerPool::set_shared_thread_count(4);
	Surface target(SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
	SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
	SoftwareBlitter::set_target(renderer, target.get());
	{
		SoftwareBlitter blitter(renderer);
		blitter.set_deferred(true);
		{
			Surface red(SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
			SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
			Texture texture = Texture::from_surface(renderer, red.get());
			// The blitter has to take the copy itself, or the checks below would prove nothing.
			// Texture and source surface are both gone at the end of this block, so the queue must
			// keep the pixels alive on its own.
			ASSERT_TRUE(blitter.copy_texture(
					texture.sdl_texture(), {0, 0, 400, 300}, {0, 0, 400, 300}, SDL_FLIP_NONE, {255, 255, 255, 255}, true));
		}
		// The pixel at (200, 150), the middle of the target. SDL creates surfaces filled with
		// zeros, so 0 shows that the copy is still waiting in the queue.
		EXPECT_EQ(static_cast<const std::uint32_t*>(target->pixels)[150 * 400 + 200], 0u); // not drawn yet
		SoftwareBlitter::draw_queued(renderer);
	}
	EXPECT_EQ(static_cast<const std::uint32_t*>(target->pixels)[150 * 400 + 200] & 0xFFFFFFu, 0xFF0000u);
	SoftwareBlitter::forget_target(renderer);
	SDL_DestroyRenderer(renderer);
}

} // namespace
