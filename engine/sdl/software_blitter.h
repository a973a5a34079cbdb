#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Unscaled textured copies drawn straight into the pixels of the surface
// SDL's software renderer draws on, giving the very pixels SDL's own
// blitters give for the same copy (their rounding included) at a fraction
// of their cost: pixels that do not show are skipped per row span, flipped
// copies need no new picture, and rows are blended four pixels at a time.
// Copies it cannot draw the same way (scaled output, a render target, an
// unknown pixel format, a texture without kept pixels) are left to SDL.
//
// Every blitter of one renderer shares one CopyQueue. A deferred blitter
// only adds its copies to it; they are drawn, on the worker threads, by the
// next copy of a blitter that is not deferred or by draw_queued(), which
// must come before anything else draws on the target (SDL included) or
// reads it.
class SoftwareBlitter {
public:
	// The surface a software renderer made with SDL_CreateSoftwareRenderer
	// draws on (a window's renderer finds its window's own). Forget it
	// before the surface goes.
	static void set_target(SDL_Renderer* renderer, SDL_Surface* surface);
	static void forget_target(SDL_Renderer* renderer);

	// On by default; off, every copy is left to SDL (to compare the two).
	static void set_enabled(bool enabled);
	// Whether `renderer` draws in software, where this blitter can take its copies.
	static bool is_software(SDL_Renderer* renderer);

	explicit SoftwareBlitter(SDL_Renderer* renderer);
	~SoftwareBlitter();
	SoftwareBlitter(const SoftwareBlitter&) = delete;
	SoftwareBlitter& operator=(const SoftwareBlitter&) = delete;

	// Deferred, copies wait in the renderer's queue; off by default.
	void set_deferred(bool deferred) { _deferred = deferred; }
	// Draws the copies waiting for this renderer (call before SDL draws on it or its pixels are read).
	void draw_queued();
	static void draw_queued(SDL_Renderer* renderer);

	// Copies `source` of `texture` to `target` (its size that of `source`,
	// in the renderer's coordinates, put where SDL puts it), flipped as
	// asked, each pixel's colour times `mod`, with `blend`
	// (SDL_BLENDMODE_BLEND or SDL_BLENDMODE_NONE), clipped to the
	// viewport and clip rectangle. What SDL queued is drawn first. False,
	// with nothing drawn, when SDL has to draw it.
	bool copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, SDL_RendererFlip flip,
			SDL_Color mod, SDL_BlendMode blend);
	// The same with the texture's own blend mode. A picture that is all
	// opaque (`opaque`), drawn unflipped and not see-through, is copied over
	// instead of blended: the same pixels, faster.
	bool copy_texture(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, SDL_RendererFlip flip,
			SDL_Color mod, bool opaque);

	// The viewport, within the clip rectangle, set to `colour` as SDL's
	// opaque fill sets it. False, with nothing drawn, when SDL has to.
	bool fill_viewport(SDL_Color colour);
	// `rect` (in the renderer's coordinates) filled with `colour` as
	// SDL_RenderFillRectF fills it with `blend` (SDL_BLENDMODE_NONE or
	// SDL_BLENDMODE_BLEND), within the viewport and clip rectangle. False,
	// with nothing drawn, when SDL has to.
	bool fill(const SDL_FRect& rect, SDL_Color colour, SDL_BlendMode blend);

	// How a row of pixels is put on the target (SDL picks its blitter by
	// the copy's settings and formats; each rounds its own way).
	enum class Kind {
		BLEND_ARGB, // blended, unmodulated, from an ARGB8888 source
		BLEND_ABGR, // blended, unmodulated, from an ABGR8888 source
		BLEND_MODULATED,
		COPY, // not blended, modulated or not
	};
	// `count` pixels of `source` onto the 32-bit pixels at `target`; `opaque_target`: its top byte is unused (XRGB8888).
	static void put_row(Kind kind, const std::uint32_t* source, void* target, int count, SDL_Color mod,
			bool opaque_target);

	struct Target;

private:
	// Where SDL's software renderer lets a draw land on the target: the viewport within the clip rectangle.
	struct Place {
		SDL_Surface* surface = nullptr;
		SDL_Rect viewport{};
		SDL_Rect area{};
		bool empty = false; // nothing of it shows
	};
	// False when SDL has to draw (a render target, scaled output, a target of another kind).
	bool _place(Place& place);
	// Queues `rect` (on the target, within the place) filled; what SDL queued lands first.
	void _fill(const Place& place, const SDL_Rect& rect, SDL_Color colour, SDL_BlendMode blend);
	SDL_Surface* _target_surface();
	Target& _target();
	SDL_Renderer* _renderer;
	std::shared_ptr<Target> _shared;
	bool _deferred = false;
	std::vector<SDL_Rect> _parts;
};

} // namespace engine
