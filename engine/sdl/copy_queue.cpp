#include "engine/sdl/copy_queue.h"

#include "engine/core/worker_pool.h"

#include <algorithm>

#ifdef __SSE2__
#include <xmmintrin.h>
#endif

namespace engine {

namespace {
// Below this many pixels the copies are drawn on the calling thread: waking the workers costs more.
constexpr std::size_t SHARED_PIXELS = 64 * 1024;
constexpr int PREFETCH_ROWS = 2;
// A flipped row is turned around this many pixels at a time.
constexpr int TURN_PIXELS = 256;

// `colour` blended over `count` pixels as SDL's blended fill does: the
// colour's channels times its alpha, each target channel times the rest,
// both rounded down, then added; an XRGB8888 target's top byte is cleared.
void blend_fill_row(std::uint32_t* row, int count, SDL_Color colour, bool opaque_target) {
	const unsigned a = colour.a, rest = 255u - a;
	const unsigned r = colour.r * a / 255u, g = colour.g * a / 255u, b = colour.b * a / 255u;
	for (int i = 0; i < count; ++i) {
		const std::uint32_t p = row[i];
		const std::uint32_t out_r = ((p >> 16) & 0xFFu) * rest / 255u + r;
		const std::uint32_t out_g = ((p >> 8) & 0xFFu) * rest / 255u + g;
		const std::uint32_t out_b = (p & 0xFFu) * rest / 255u + b;
		const std::uint32_t out_a = opaque_target ? 0u : (p >> 24) * rest / 255u + a;
		row[i] = (out_a << 24) | (out_r << 16) | (out_g << 8) | out_b;
	}
}
} // namespace

void CopyQueue::add(const Copy& copy, const std::shared_ptr<const std::vector<std::uint32_t>>& pixels) {
	if (copy.rect.w <= 0 || copy.rect.h <= 0) {
		return;
	}
	if (_copies.empty()) {
		_top = copy.rect.y;
		_bottom = copy.rect.y + copy.rect.h;
	} else {
		_top = std::min(_top, copy.rect.y);
		_bottom = std::max(_bottom, copy.rect.y + copy.rect.h);
	}
	_copies.push_back(copy);
	_pixel_count += static_cast<std::size_t>(copy.rect.w) * static_cast<std::size_t>(copy.rect.h);
	if (pixels && (_kept.empty() || _kept.back() != pixels)) {
		_kept.push_back(pixels);
	}
}

void CopyQueue::draw() {
	if (_copies.empty()) {
		return;
	}
	WorkerPool& pool = WorkerPool::shared();
	if (_pixel_count < SHARED_PIXELS || pool.thread_count() <= 1) {
		_draw_rows(_top, _bottom);
	} else {
		const int top = _top;
		const int bottom = _bottom;
		const auto bands = static_cast<std::size_t>((bottom - top + BAND_ROWS - 1) / BAND_ROWS);
		pool.for_ranges(bands, 1, [this, top, bottom](std::size_t begin, std::size_t end) {
			_draw_rows(top + static_cast<int>(begin) * BAND_ROWS, std::min(bottom, top + static_cast<int>(end) * BAND_ROWS));
		});
	}
	_copies.clear();
	_kept.clear();
	_pixel_count = 0;
}

void CopyQueue::_draw_rows(int first_row, int end_row) const {
	std::uint32_t turned[TURN_PIXELS];
	for (const Copy& copy : _copies) {
		const int from = std::max(first_row, copy.rect.y);
		const int to = std::min(end_row, copy.rect.y + copy.rect.h);
		for (int y = from; y < to; ++y) {
			unsigned char* row_start = copy.target + static_cast<std::ptrdiff_t>(y) * copy.pitch +
									   static_cast<std::ptrdiff_t>(copy.rect.x) * 4;
			if (copy.fill == Copy::Fill::SET) {
				auto* row = reinterpret_cast<std::uint32_t*>(row_start);
				std::fill(row, row + copy.rect.w, copy.value);
				continue;
			}
			if (copy.fill == Copy::Fill::BLEND) {
				blend_fill_row(reinterpret_cast<std::uint32_t*>(row_start), copy.rect.w, copy.mod, copy.opaque_target);
				continue;
			}
#ifdef __SSE2__
			// The target rows a few ahead are fetched while this one blends: a sprite's rows lie far apart.
			if (y + PREFETCH_ROWS < to) {
				const unsigned char* ahead = row_start + static_cast<std::ptrdiff_t>(PREFETCH_ROWS) * copy.pitch;
				for (int offset = 0; offset < copy.rect.w * 4; offset += 64) {
					_mm_prefetch(reinterpret_cast<const char*>(ahead + offset), _MM_HINT_T0);
				}
				_mm_prefetch(reinterpret_cast<const char*>(ahead + copy.rect.w * 4 - 1), _MM_HINT_T0);
			}
#endif
			const std::uint32_t* source = copy.source + static_cast<std::ptrdiff_t>(y - copy.rect.y) * copy.source_step;
			if (!copy.reversed) {
				SoftwareBlitter::put_row(copy.kind, source, row_start, copy.rect.w, copy.mod, copy.opaque_target);
				continue;
			}
			for (int done = 0; done < copy.rect.w; done += TURN_PIXELS) {
				const int count = std::min(TURN_PIXELS, copy.rect.w - done);
				for (int i = 0; i < count; ++i) {
					turned[i] = source[-(done + i)];
				}
				SoftwareBlitter::put_row(copy.kind, turned, row_start + static_cast<std::ptrdiff_t>(done) * 4, count,
						copy.mod, copy.opaque_target);
			}
		}
	}
}

} // namespace engine
