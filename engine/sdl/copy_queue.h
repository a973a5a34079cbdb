#pragma once

#include "engine/sdl/software_blitter.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Copies SoftwareBlitter has worked out but not drawn yet, for one
// renderer's target. Drawing them splits the target into bands of rows and
// draws each band on a worker thread; every band puts every copy that
// reaches it, in the order they came, so the pixels are those of drawing the
// copies one after another whatever the number of threads. Everything a copy
// needs is read when it is added: drawing calls nothing of SDL.
class CopyQueue {
public:
	// One rectangle of target pixels and where its source pixels lie (or the colour it is filled with).
	struct Copy {
		const std::uint32_t* source = nullptr; // shown at the rectangle's top-left corner
		std::ptrdiff_t source_step = 0; // pixels from one target row's source to the next (negative: flipped)
		bool reversed = false; // the source row is read leftwards (flipped horizontally)
		bool opaque_target = false;
		SoftwareBlitter::Kind kind = SoftwareBlitter::Kind::COPY;
		SDL_Color mod{255, 255, 255, 255};
		// SET: the rectangle set to `value`; BLEND: `mod` blended over it as
		// SDL's blended fill blends (its own rounding). Neither has a source.
		enum class Fill { NONE, SET, BLEND };
		Fill fill = Fill::NONE;
		std::uint32_t value = 0;
		SDL_Rect rect{}; // within the target
		unsigned char* target = nullptr; // the target's first pixel
		int pitch = 0; // bytes a target row
	};

	// `pixels` stays alive until the copy is drawn (its texture may go first).
	void add(const Copy& copy, const std::shared_ptr<const std::vector<std::uint32_t>>& pixels);
	// Draws every copy, on the worker threads when there is enough to share, and forgets them.
	void draw();

	// Rows a band holds; a band is the smallest piece of work a thread takes.
	static constexpr int BAND_ROWS = 16;

private:
	// Every copy's rows within [first_row, end_row).
	void _draw_rows(int first_row, int end_row) const;

	std::vector<Copy> _copies;
	std::vector<std::shared_ptr<const std::vector<std::uint32_t>>> _kept;
	std::size_t _pixel_count = 0;
	int _top = 0;
	int _bottom = 0;
};

} // namespace engine
