#pragma once

#include "engine/core/texture_ref.h"
#include "engine/sdl/rgba8.h"
#include "engine/sdl/texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Loads the images that TextureRefs name (PNG or SVG, through SDL_image),
// once each, for one SDL renderer, and keeps the derived copies the material
// effects need: a white silhouette, recoloured copies for desaturation
// and hue shift, and outline images. A path that cannot be loaded is logged once and stands for
// a magenta and black checker of PLACEHOLDER_SIZE pixels.
//
// Paths are relative to the content folder (absolute ones are taken as they
// are); a path without an extension tries ".png", then ".svg"; a
// "generated:" path is made from its description. Destroy the
// cache before its renderer.
class TextureCache {
public:
	struct PixelRect {
		int x = 0, y = 0, width = 0, height = 0;
	};
	static constexpr int PLACEHOLDER_SIZE = 64;
	static constexpr int PLACEHOLDER_CHECK = 8; // pixels per checker square

	struct Entry {
		std::string path;     // as asked for
		std::string resolved; // the file read, empty when missing
		Texture texture;
		Texture silhouette; // made on first use
		Texture faded;      // the last see-through copy asked for, and its opacity
		std::uint8_t faded_alpha = 255;
		bool missing = false;
		PixelSize size;
		std::uint32_t index = 0; // the cache's own bookkeeping
	};

	TextureCache(SDL_Renderer* renderer, std::string content_dir);
	~TextureCache();
	TextureCache(const TextureCache&) = delete;
	TextureCache& operator=(const TextureCache&) = delete;

	// The entry for `ref`, loading it on first use; never null (a missing
	// image gives the placeholder). An empty ref is missing too.
	Entry& get(const TextureRef& ref);
	// White where the image is opaque, with its alpha: tint it to any colour.
	const Texture& silhouette(Entry& entry);
	// The image with every pixel's opacity times alpha / 255, so a software
	// renderer blends it without its slow per-copy opacity. One copy per
	// image is kept: asking for another opacity replaces it.
	const Texture& faded(Entry& entry, std::uint8_t alpha);
	// The image mirrored left to right and/or top to bottom (not both
	// false), made on first use: a software renderer copies a mirrored
	// picture several times faster from it than by flipping each copy.
	const Texture& mirrored(Entry& entry, bool flip_h, bool flip_v);
	// The image stretched to `size` (nearest pixel, as a stretched copy
	// samples it), so a large stretched picture (a backdrop) is copied
	// unscaled. One size per image is kept: asking for another replaces it.
	const Texture& stretched(Entry& entry, PixelSize size);
	// (A part of) the image, mirrored as asked, then turned clockwise by
	// `step` / `steps` of a turn about its centre (nearest pixel), in a
	// picture just big enough to hold it. A software renderer copies this
	// upright far faster than it fills turned triangles. Kept per image,
	// part, mirroring and step.
	const Texture* turned(Entry& entry, const PixelRect& source, bool flip_h, bool flip_v, int step, int steps);
	// The outline bands around (a part of) an image, without the image: band
	// i holds the pixels within (i + 1) x `width` of an opaque pixel (alpha
	// 128 or more) and not nearer bands, in `colours[i]` (transparent
	// colours leave their band empty). The picture is `padding` pixels
	// larger than `source` on every side. Kept per image, part and colours.
	struct Outline {
		const Texture* texture = nullptr; // null when nothing could be made
		int padding = 0;
	};
	Outline outline(Entry& entry, const PixelRect& source, const std::array<Rgba8, 5>& colours, int band_count,
			double width);
	// A copy with `desaturation` (0..1) and `hue_shift` (turns) applied, kept
	// for the same values rounded to a hundredth and a degree.
	const Texture& recoloured(Entry& entry, double desaturation, double hue_shift);

	// The pixels `source` of `texture` (one of this cache's images or their
	// mirrored copies) stretched to `width` x `height` with the blitter's
	// nearest-pixel sampling, so a software renderer copies a scaled
	// picture unscaled. Kept per texture, part and size; null for a texture
	// this cache has no pixels of, or once too many copies are kept (trim()
	// drops them all then). `stretched`: sampled as SDL's stretcher does
	// (a copy SDL clips at the screen's edge), else as its blitter does.
	SDL_Texture* scaled(SDL_Texture* texture, const SDL_Rect& source, int width, int height, bool stretched);

	// Drops the derived copies of images that have piled up more than a few
	// dozen (colours that keep changing). Textures handed out before may
	// die: call it between frames, with nothing of this cache still queued.
	void trim();
	// Forgets everything (the next use loads again and logs again).
	void clear();
	int entry_count() const { return static_cast<int>(_entries.size()); }
	int missing_count() const;
	const std::string& content_dir() const { return _content_dir; }
	SDL_Renderer* renderer() const { return _renderer; }

	// One pixel pass, exposed for tests: desaturate, then rotate the hue.
	static Rgba8 recolour_pixel(Rgba8 pixel, double desaturation, double hue_shift);

private:
	struct Slot;
	using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
	SurfacePtr _load_surface(const std::string& path, std::string& resolved, std::string& error) const;
	// The picture of a "generated:" path (see generated_texture.h).
	SurfacePtr _generated_surface(const std::string& path, std::string& resolved, std::string& error) const;
	SurfacePtr _placeholder_surface() const;
	std::uint32_t _add(const std::string& path);

	SDL_Renderer* _renderer;
	std::string _content_dir;
	std::vector<std::unique_ptr<Slot>> _slots;
	std::unordered_map<std::string, std::uint32_t> _by_path;
	std::vector<Entry*> _entries; // same order as _slots
	std::uint32_t _first_slot = 0; // the slot number of _slots[0]
	struct ScaleKey {
		SDL_Texture* texture;
		int x, y, width, height, out_width, out_height;
		bool stretched;
		bool operator==(const ScaleKey&) const = default;
	};
	struct ScaleKeyHash {
		std::size_t operator()(const ScaleKey& key) const;
	};
	std::unordered_map<SDL_Texture*, SDL_Surface*> _pixels_of; // images and mirrored copies
	std::unordered_map<ScaleKey, Texture, ScaleKeyHash> _scaled;
};

} // namespace engine
