/*
 * Finds which parts of a picture hold anything that shows, so that a copy can skip the clear rest.
 * The constructor scans a surface's alpha once for a bounding box and, in large pictures, for runs
 * of showing columns in each band of BAND_ROWS rows. parts_within cuts a source rectangle down to
 * those runs, and copy_showing_parts draws the pieces in place of one copy. Pieces from one call
 * do not overlap, since blending a pixel twice would change its colour. When copy_showing_parts
 * answers false it has drawn nothing, and the copy is still to be made.
 */
#include "engine/sdl/pixel_coverage.h"

#include "engine/sdl/texture_pixels.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelCoverage::PixelCoverage(SDL_Surface* surface) {
	if (!surface || surface->w <= 0 || surface->h <= 0) {
		return;
	}
	_height = surface->h;
	const SDL_PixelFormat* format = surface->format;
	const Uint32 alpha = format->Amask;
	// The lock is tried last, so no lock is left held when an earlier test leads out. Rows are
	// read as Uint32, hence four bytes a pixel.
	if (alpha == 0 || format->BytesPerPixel != 4 || SDL_GetColorKey(surface, nullptr) == 0 ||
			(SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
		_bounds = {0, 0, surface->w, surface->h}; // what shows is not known here: all of it may
		return;
	}
	const int width = surface->w, height = surface->h;
	const bool banded = static_cast<long>(width) * height >= BANDED_PIXELS;
	const int bands = (height + BAND_ROWS - 1) / BAND_ROWS;
	// For a band: which columns hold a showing pixel in any of its rows.
	std::vector<char> shows(banded ? static_cast<std::size_t>(width) : 0);
	int left = width, right = 0, top = height, bottom = 0;
	if (banded) {
		_band_start.reserve(static_cast<std::size_t>(bands) + 1);
	}
	for (int band = 0; band < bands; ++band) {
		std::fill(shows.begin(), shows.end(), 0);
		const int first_row = band * BAND_ROWS, end_row = std::min(height, first_row + BAND_ROWS);
		for (int y = first_row; y < end_row; ++y) {
			const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
			int row_left = width, row_right = 0;
			for (int x = 0; x < width; ++x) {
				// Any alpha above 0 counts as showing. Right and bottom are one past the last: a
				// lone pixel at (5, 7) gives left 5, right 6, top 7, bottom 8.
				if (row[x] & alpha) {
					row_left = std::min(row_left, x);
					row_right = x + 1;
					if (banded) {
						shows[static_cast<std::size_t>(x)] = 1;
					}
				}
			}
			if (row_right > row_left) {
				left = std::min(left, row_left);
				right = std::max(right, row_right);
				top = std::min(top, y);
				bottom = y + 1;
			}
		}
		if (!banded) {
			continue;
		}
		// Band b owns the spans from _band_start[b] up to _band_start[b + 1]: bands with 2, 0 and
		// 1 spans give 0, 2, 2, 3, the last entry being added after the loop.
		_band_start.push_back(static_cast<int>(_spans.size()));
		// Runs of showing columns, joined across clear runs too short to be worth a copy of their own.
		int x = 0;
		while (x < width) {
			while (x < width && !shows[static_cast<std::size_t>(x)]) {
				++x;
			}
			if (x == width) {
				break;
			}
			const int first = x;
			int end = x;
			while (x < width) {
				if (shows[static_cast<std::size_t>(x)]) {
					end = ++x;
					continue;
				}
				int gap_end = x;
				while (gap_end < width && !shows[static_cast<std::size_t>(gap_end)]) {
					++gap_end;
				}
				// Say columns 3 to 9 and 12 to 20 show: if MIN_GAP is above 2 the gap is bridged
				// into one span {3, 21}, otherwise there are two, {3, 10} and {12, 21}.
				if (gap_end == width || gap_end - x >= MIN_GAP) {
					x = gap_end;
					break;
				}
				x = gap_end;
			}
			_spans.push_back({first, end});
		}
	}
	if (banded) {
		_band_start.push_back(static_cast<int>(_spans.size()));
	}
	if (SDL_MUSTLOCK(surface)) {
		SDL_UnlockSurface(surface);
	}
	if (right > left) {
		_bounds = {left, top, right - left, bottom - top};
	}
}

void PixelCoverage::parts_within(const SDL_Rect& source, std::vector<SDL_Rect>& out) const {
	SDL_Rect inside;
	if (!SDL_IntersectRect(&source, &_bounds, &inside)) {
		return;
	}
	if (_band_start.empty()) {
		out.push_back(inside);
		return;
	}
	// Without the - 1 a rectangle ending on a band's edge would reach into the next band, and at
	// the picture's bottom could read past _band_start.
	const int first_band = inside.y / BAND_ROWS, last_band = (inside.y + inside.h - 1) / BAND_ROWS;
	for (int band = first_band; band <= last_band; ++band) {
		const int top = std::max(inside.y, band * BAND_ROWS);
		const int bottom = std::min(inside.y + inside.h, std::min(_height, (band + 1) * BAND_ROWS));
		const auto begin = static_cast<std::size_t>(_band_start[static_cast<std::size_t>(band)]);
		const auto end = static_cast<std::size_t>(_band_start[static_cast<std::size_t>(band) + 1]);
		for (std::size_t i = begin; i < end; ++i) {
			const int first = std::max(inside.x, _spans[i].first);
			const int last = std::min(inside.x + inside.w, _spans[i].end);
			if (last > first && bottom > top) {
				// Rows of one band that run on from the band before over the same columns join it.
				if (!out.empty() && out.back().x == first && out.back().w == last - first &&
						out.back().y + out.back().h == top) {
					out.back().h += bottom - top;
				} else {
					out.push_back({first, top, last - first, bottom - top});
				}
			}
		}
	}
}

const PixelCoverage* PixelCoverage::of(SDL_Texture* texture) {
	const TexturePixels* pixels = TexturePixels::of(texture);
	return pixels ? &pixels->coverage() : nullptr;
}

bool PixelCoverage::copy_showing_parts(
		SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target) {
	const PixelCoverage* coverage = of(texture);
	SDL_BlendMode blend = SDL_BLENDMODE_NONE;
	// Under SDL_BLENDMODE_BLEND a clear pixel leaves the target as it was, so skipping it is not
	// seen; SDL_BLENDMODE_NONE would write it.
	if (!coverage || SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND) {
		return false;
	}
	// SDL copies to the whole pixels of the size asked for: unscaled when they match.
	if (static_cast<int>(target.w) != source.w || static_cast<int>(target.h) != source.h ||
			!(std::abs(target.x) < 1e7f && std::abs(target.y) < 1e7f)) {
		// The negated comparison also turns away NaN, and the limit keeps the position casts below
		// within an int.
		return false;
	}
	float scale_x = 1.0f, scale_y = 1.0f;
	SDL_RenderGetScale(renderer, &scale_x, &scale_y);
	if (scale_x != 1.0f || scale_y != 1.0f) {
		return false; // the parts would land on scaled output pixels
	}
	// Working room kept between calls, so copies allocate nothing.
	static thread_local std::vector<SDL_Rect> scratch;
	scratch.clear();
	coverage->parts_within(source, scratch);
	const int left = static_cast<int>(target.x), top = static_cast<int>(target.y);
	for (const SDL_Rect& part : scratch) {
		// A part at x 5 of a source starting at 2, drawn to target.x 10.6, goes to 10 + 5 - 2 =
		// 13.
		const SDL_FRect to{static_cast<float>(left + part.x - source.x), static_cast<float>(top + part.y - source.y),
				static_cast<float>(part.w), static_cast<float>(part.h)};
		SDL_RenderCopyF(renderer, texture, &part, &to);
	}
	// True also when no part was found: copying an all-clear source is done by drawing nothing.
	return true;
}

} // namespace engine
