#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// Where a picture has pixels that show: the box around every pixel that is
// not fully see-through and, for a large picture, the spans of each band of
// rows that hold such pixels. A blended copy leaves the screen unchanged
// under a fully see-through pixel, so copying only these parts draws the
// same picture while the software blitter walks far fewer pixels (the
// clear middle of a vignette, the empty corners of a turned shot, the
// margins around a sprite). Found once, when the picture is uploaded.
class PixelCoverage {
public:
	// Band height in rows, and the narrowest clear run that splits a band's span.
	static constexpr int BAND_ROWS = 16;
	static constexpr int MIN_GAP = 64;
	// Pictures with at least this many pixels are cut into bands.
	static constexpr int BANDED_PIXELS = 256 * 256;

	// Of a surface with 32-bit pixels and an alpha channel; everything shows
	// for other surfaces.
	explicit PixelCoverage(SDL_Surface* surface);

	// The box around the pixels that show; empty (0 × 0) when none does.
	const SDL_Rect& bounds() const { return _bounds; }
	// Appends to `out` the parts of `source` that may hold showing pixels,
	// none overlapping. `out` is not cleared.
	void parts_within(const SDL_Rect& source, std::vector<SDL_Rect>& out) const;

	// Kept with an SDL texture, in its user data (see Texture).
	static const PixelCoverage* of(SDL_Texture* texture);

	// An unscaled blended copy of `source` to `target` (its size that of
	// `source`) as copies of only the parts that show, each put on the whole
	// pixel SDL would put it on. False, with nothing drawn, when that would
	// not draw the same: the texture's coverage is unknown, it is not
	// blended, or the renderer scales.
	static bool copy_showing_parts(
			SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target);

private:
	struct Span {
		int first; // column
		int end;   // one past the last column
	};
	SDL_Rect _bounds{0, 0, 0, 0};
	int _height = 0;
	// For a banded picture: band b's spans are _spans[_band_start[b] .. _band_start[b + 1]).
	std::vector<int> _band_start;
	std::vector<Span> _spans;
};

} // namespace engine
