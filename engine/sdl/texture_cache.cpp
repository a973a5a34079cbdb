/*
 * Loads pictures by path, uploads them and makes altered copies (recoloured, outlined, turned,
 * scaled) on demand, keeping them for reuse. get() finds or adds a slot, and the other methods
 * take the Entry it gives and work from the slot's ARGB8888 surface, not from the texture.
 * scaled() starts from an SDL_Texture instead and finds its surface through _pixels_of, which
 * knows the loaded pictures and their mirrored copies. What is handed out lasts at most until
 * clear(); trim() may drop derived copies sooner, and the single faded and stretched copies are
 * replaced when another alpha or size is asked for.
 */
#include "engine/sdl/texture_cache.h"

#include "engine/core/generated_texture.h"
#include "engine/core/log.h"
#include "engine/core/resource_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>
#include <utility>

namespace engine {

// One image with everything made from it. Slots are held by unique_ptr, so an Entry keeps its
// address while _slots grows; _entries and the references given by get() rely on that.
struct TextureCache::Slot {
	Entry entry;
	SurfacePtr surface{nullptr, SDL_FreeSurface}; // ARGB8888, kept for the pixel passes
	// Keyed by desaturation in percent and hue shift in whole degrees.
	std::map<std::pair<int, int>, Texture> recoloured;
	// Part of the image, colours, band count and width in quarter pixels.
	using OutlineKey = std::tuple<int, int, int, int, std::array<std::uint32_t, 5>, int, int>;
	// The int beside each texture is its padding: how far the outline picture reaches past the
	// part on every side.
	std::map<OutlineKey, std::pair<Texture, int>> outlines;
	Texture mirrored[3]; // left-right, top-bottom, both
	// Kept alive because _pixels_of holds bare pointers to them for scaled().
	SurfacePtr mirrored_pixels[3]{{nullptr, SDL_FreeSurface}, {nullptr, SDL_FreeSurface}, {nullptr, SDL_FreeSurface}};
	// Part of the image, mirroring (bit 0: left-right, bit 1: top-bottom), step and steps.
	using TurnKey = std::tuple<int, int, int, int, int, int, int>;
	std::map<TurnKey, Texture> turned;
	// Only the last size asked for.
	Texture stretched;
};

namespace {
// Derived copies kept per image by trim(); past this (colours that keep
// changing) the image's copies are dropped and made again as needed.
constexpr std::size_t MAX_DERIVED = 32;
// Turned copies kept per image: every step of a few parts.
constexpr std::size_t MAX_TURNED = 1024;
// Scaled copies kept in all: past this, no more are made until trim() drops them.
constexpr std::size_t MAX_SCALED = 4096;

void free_surface(SDL_Surface* surface) { SDL_FreeSurface(surface); }

// Only the file name counts, after its last dot: "hero.idle" has an extension, so _load_surface()
// tries no .png or .svg for it.
bool has_extension(const std::string& path) { return std::filesystem::path(path).has_extension(); }

// Calls `visit(Rgba8&)` on every pixel of an ARGB8888 surface.
template <class Visit>
void for_each_pixel(SDL_Surface* surface, Visit visit) {
	if (SDL_MUSTLOCK(surface)) {
		SDL_LockSurface(surface);
	}
	for (int y = 0; y < surface->h; ++y) {
		// The pitch is in bytes and may exceed the row's pixels, so the row is found in bytes
		// before the cast.
		auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
		for (int x = 0; x < surface->w; ++x) {
			// ARGB8888 holds alpha in the top byte and blue in the lowest: 0x80FF0010 is alpha
			// 128, red 255, green 0, blue 16.
			Uint32 p = row[x];
			Rgba8 c{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
					static_cast<std::uint8_t>(p >> 24)};
			visit(c);
			row[x] = (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | Uint32(c.b);
		}
	}
	if (SDL_MUSTLOCK(surface)) {
		SDL_UnlockSurface(surface);
	}
}
} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string content_dir)
		: _renderer(renderer), _content_dir(std::move(content_dir)) {}

TextureCache::~TextureCache() = default;

// With three slots taken from number 0, _first_slot becomes 3: a TextureRef still holding 2 falls
// below it, and get() looks its path up again.
void TextureCache::clear() {
	// Slots handed out before stay invalid: numbering goes on from here.
	_first_slot += static_cast<std::uint32_t>(_slots.size());
	// Scaled copies are keyed by texture address and _pixels_of points into the slots' surfaces,
	// so both go with the slots. Otherwise a new texture at an old address would match pictures of
	// the old one.
	_scaled.clear();
	_pixels_of.clear();
	_slots.clear();
	_by_path.clear();
	_entries.clear();
}

// Destroys textures that outline(), turned(), recoloured() and scaled() have handed out, so call
// it only when none of those is still in use. Between calls the per-image maps may grow past their
// limits.
void TextureCache::trim() {
	for (auto& slot : _slots) {
		if (slot->outlines.size() > MAX_DERIVED) {
			slot->outlines.clear();
		}
		if (slot->recoloured.size() > MAX_DERIVED) {
			slot->recoloured.clear();
		}
		if (slot->turned.size() > MAX_TURNED) {
			slot->turned.clear();
		}
	}
	// Unlike the limits above this compares with >=: scaled() stops adding at exactly MAX_SCALED,
	// so a plain > would never be true and no new size could be made again.
	if (_scaled.size() >= MAX_SCALED) {
		_scaled.clear();
	}
}

int TextureCache::missing_count() const {
	return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [](const Entry* e) { return e->missing; }));
}

TextureCache::SurfacePtr TextureCache::_load_surface(const std::string& path, std::string& resolved,
		std::string& error) const {
	if (is_generated_texture(path)) {
		return _generated_surface(path, resolved, error);
	}
	std::vector<std::string> names;
	if (has_extension(path)) {
		names.push_back(path);
	} else {
		names.push_back(path + ".png");
		names.push_back(path + ".svg");
	}
	// The first name that loads wins, so a .png goes before an .svg of the same name. A candidate
	// that fails leaves its reason in `error`, and the last one is what _add() logs.
	for (const std::string& name : names) {
		std::filesystem::path candidate(name);
		if (!_content_dir.empty()) {
			// Game textures come from the content folder and nowhere else.
			std::optional<std::filesystem::path> inside = ResourceLoader::resolve_in(_content_dir, name, &error);
			// A name that does not resolve ends the whole search; the next name is not tried.
			if (!inside) {
				return SurfacePtr(nullptr, free_surface);
			}
			candidate = *inside;
		}
		std::error_code ec;
		if (!std::filesystem::is_regular_file(candidate, ec)) {
			error = "no such file";
			continue;
		}
		SDL_Surface* loaded = IMG_Load(candidate.string().c_str());
		if (!loaded) {
			error = IMG_GetError();
			continue;
		}
		// Image files decode to various formats, while the pixel passes here read every surface as
		// 32-bit ARGB8888.
		SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
		SDL_FreeSurface(loaded);
		if (!converted) {
			error = SDL_GetError();
			continue;
		}
		resolved = candidate.string();
		return SurfacePtr(converted, free_surface);
	}
	return SurfacePtr(nullptr, free_surface);
}

TextureCache::SurfacePtr TextureCache::_generated_surface(const std::string& path, std::string& resolved,
		std::string& error) const {
	std::optional<GeneratedImage> image = generate_texture(path, &error);
	if (!image) {
		return SurfacePtr(nullptr, free_surface);
	}
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_ARGB8888);
	if (!surface) {
		error = SDL_GetError();
		return SurfacePtr(nullptr, free_surface);
	}
	int x = 0, y = 0;
	// The counters rely on for_each_pixel() going row by row, left to right. The pixel passed in
	// is overwritten unread.
	for_each_pixel(surface, [&](Rgba8& c) {
		Color colour = image->at(x, y);
		c = {colour.r8(), colour.g8(), colour.b8(), colour.a8()};
		if (++x == image->width) {
			x = 0;
			++y;
		}
	});
	resolved = path;
	return SurfacePtr(surface, free_surface);
}

TextureCache::SurfacePtr TextureCache::_placeholder_surface() const {
	SDL_Surface* surface =
			SDL_CreateRGBSurfaceWithFormat(0, PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
	if (!surface) {
		log_error(std::string("TextureCache: cannot make the placeholder: ") + SDL_GetError());
		return SurfacePtr(nullptr, free_surface);
	}
	int x = 0, y = 0;
	for_each_pixel(surface, [&](Rgba8& c) {
		// Whole-number division gives the square's column and row; an even sum is magenta, so
		// neighbouring squares differ.
		bool magenta = ((x / PLACEHOLDER_CHECK) + (y / PLACEHOLDER_CHECK)) % 2 == 0;
		c = magenta ? Rgba8{255, 0, 255, 255} : Rgba8{0, 0, 0, 255};
		if (++x == PLACEHOLDER_SIZE) {
			x = 0;
			++y;
		}
	});
	return SurfacePtr(surface, free_surface);
}

// Adds a slot even when loading fails. The placeholder then stands under that path, so the file is
// not tried, nor the warning logged, again until clear().
std::uint32_t TextureCache::_add(const std::string& path) {
	auto slot = std::make_unique<Slot>();
	slot->entry.path = path;
	std::string error = "empty path";
	if (!path.empty()) {
		slot->surface = _load_surface(path, slot->entry.resolved, error);
	}
	if (!slot->surface) {
		log_warning("TextureCache: cannot load texture '" + path + "' (" + error + "); drawing a placeholder");
		slot->entry.missing = true;
		slot->surface = _placeholder_surface();
	}
	if (slot->surface) {
		slot->entry.texture = Texture::from_surface(_renderer, slot->surface.get());
		if (slot->entry.texture) {
			// Lets scaled() get from the SDL texture back to the pixels. The slot owns both, so
			// the pair stays valid until clear().
			_pixels_of[slot->entry.texture.sdl_texture()] = slot->surface.get();
		}
		slot->entry.size = {slot->surface->w, slot->surface->h};
	}
	auto index = static_cast<std::uint32_t>(_slots.size());
	slot->entry.index = index;
	_entries.push_back(&slot->entry);
	_slots.push_back(std::move(slot));
	// _by_path and Entry::index count from the start of _slots, while the number returned for a
	// TextureRef has _first_slot added. Mixing the two goes unnoticed until the first clear().
	_by_path.emplace(path, index);
	return _first_slot + index;
}

TextureCache::Entry& TextureCache::get(const TextureRef& ref) {
	// The path is checked too: a cache made where a destroyed one lived
	// would otherwise take the old cache's slots for its own.
	std::uint32_t slot = ref._cache_slot();
	if (ref._cache_owner() == this && slot >= _first_slot && slot - _first_slot < _slots.size()) {
		Entry& entry = _slots[slot - _first_slot]->entry;
		if (entry.path == ref.path()) {
			return entry;
		}
	}
	// Reached by a ref not seen before, one last used with another cache, or one from before
	// clear(). The slot is then stored in the ref, so its next get() needs no map lookup.
	auto it = _by_path.find(ref.path());
	slot = it != _by_path.end() ? _first_slot + it->second : _add(ref.path());
	ref._set_cache_slot(this, slot);
	return _slots[slot - _first_slot]->entry;
}

const Texture& TextureCache::silhouette(Entry& entry) {
	if (!entry.silhouette) {
		// The index alone is not enough: comparing addresses makes sure the entry is the one
		// living in this slot, not a copy or another cache's. The methods below check the same.
		Slot* slot = entry.index < _slots.size() ? _slots[entry.index].get() : nullptr;
		if (slot && &slot->entry == &entry && slot->surface) {
			SurfacePtr copy(SDL_DuplicateSurface(slot->surface.get()), free_surface);
			if (copy) {
				// White times a colour modulation is that colour, so one silhouette serves every
				// tint. The alpha keeps the shape.
				for_each_pixel(copy.get(), [](Rgba8& c) { c = {255, 255, 255, c.a}; });
				entry.silhouette = Texture::from_surface(_renderer, copy.get());
			}
		}
	}
	return entry.silhouette;
}

const Texture& TextureCache::faded(Entry& entry, std::uint8_t alpha) {
	if (entry.faded && entry.faded_alpha == alpha) {
		return entry.faded;
	}
	// One faded copy is kept per image: another alpha destroys it, so a reference from an earlier
	// call then shows the new fade. If the copy cannot be made, the texture returned is empty.
	entry.faded = Texture();
	Slot* slot = entry.index < _slots.size() ? _slots[entry.index].get() : nullptr;
	if (slot && &slot->entry == &entry && slot->surface) {
		SurfacePtr copy(SDL_DuplicateSurface(slot->surface.get()), free_surface);
		if (copy) {
			const unsigned scale = alpha;
			// Adding 127 rounds to the nearest: alpha 255 at 128 gives 32767 / 255 = 128, and
			// alpha 200 gives 25727 / 255 = 100.
			for_each_pixel(copy.get(), [scale](Rgba8& c) { c.a = static_cast<std::uint8_t>((c.a * scale + 127u) / 255u); });
			entry.faded = Texture::from_surface(_renderer, copy.get());
			entry.faded_alpha = alpha;
		}
	}
	return entry.faded;
}

// Falls back to the unmirrored texture when no mirrored one can be made. Nothing is kept then, so
// the next call tries again.
const Texture& TextureCache::mirrored(Entry& entry, bool flip_h, bool flip_v) {
	if (!flip_h && !flip_v) {
		return entry.texture;
	}
	Slot* slot = entry.index < _slots.size() ? _slots[entry.index].get() : nullptr;
	if (!slot || &slot->entry != &entry || !slot->surface) {
		return entry.texture;
	}
	Texture& kept = slot->mirrored[flip_h && flip_v ? 2 : (flip_h ? 0 : 1)];
	if (kept) {
		return kept;
	}
	SDL_Surface* image = slot->surface.get();
	SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, image->w, image->h, 32, SDL_PIXELFORMAT_ARGB8888), free_surface);
	if (!copy) {
		return entry.texture;
	}
	if (SDL_MUSTLOCK(image)) {
		SDL_LockSurface(image);
	}
	for (int y = 0; y < image->h; ++y) {
		// Rows and columns are read from the far end: in an image 10 high, row 0 comes from row 9.
		const int from_y = flip_v ? image->h - 1 - y : y;
		const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + from_y * image->pitch);
		auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
		for (int x = 0; x < image->w; ++x) {
			to[x] = from[flip_h ? image->w - 1 - x : x];
		}
	}
	if (SDL_MUSTLOCK(image)) {
		SDL_UnlockSurface(image);
	}
	kept = Texture::from_surface(_renderer, copy.get());
	if (!kept) {
		return entry.texture;
	}
	// Registered so that scaled() also works on mirrored pictures. Moving the SurfacePtr below
	// does not move the surface, so the pointer stays right.
	_pixels_of[kept.sdl_texture()] = copy.get();
	slot->mirrored_pixels[flip_h && flip_v ? 2 : (flip_h ? 0 : 1)] = std::move(copy);
	return kept;
}

std::size_t TextureCache::ScaleKeyHash::operator()(const ScaleKey& key) const {
	std::size_t h = std::hash<const void*>()(key.texture);
	// Multiplying before each value is mixed in makes its position count, so a key with width and
	// height swapped does not simply hash alike.
	for (int v : {key.x, key.y, key.width, key.height, key.out_width, key.out_height, key.stretched ? 1 : 0}) {
		h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v));
	}
	return h;
}

SDL_Texture* TextureCache::scaled(SDL_Texture* texture, const SDL_Rect& source, int width, int height, bool stretched) {
	if (!texture || width <= 0 || height <= 0 || source.w <= 0 || source.h <= 0) {
		return nullptr;
	}
	const ScaleKey key{texture, source.x, source.y, source.w, source.h, width, height, stretched};
	// Looked up before the limit is checked, so copies already made are still served when the
	// cache is full.
	auto found = _scaled.find(key);
	if (found != _scaled.end()) {
		return found->second.sdl_texture();
	}
	auto pixels = _pixels_of.find(texture);
	// Only loaded and mirrored pictures are known here; for a faded, turned or outlined texture
	// the answer is null.
	if (pixels == _pixels_of.end() || _scaled.size() >= MAX_SCALED) {
		return nullptr;
	}
	SDL_Surface* image = pixels->second;
	if (source.x < 0 || source.y < 0 || source.x + source.w > image->w || source.y + source.h > image->h) {
		return nullptr;
	}
	SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), free_surface);
	if (!copy) {
		return nullptr;
	}
	// SDL samples a scaled copy in one of two ways: its stretcher (between
	// pictures of one format) or its general blitter (between formats).
	// The copy is made the same way, so it holds exactly the pixels SDL's
	// own scaling would.
	SurfacePtr between(stretched ? nullptr : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888),
			free_surface);
	if (!stretched && !between) {
		return nullptr;
	}
	SDL_BlendMode blend = SDL_BLENDMODE_NONE;
	SDL_GetSurfaceBlendMode(image, &blend);
	// The copy must take the alphas as they are; blended onto the blank surface, see-through
	// pixels would be changed. The image is shared by all the passes, so its own mode is put back,
	// even after a failed blit.
	SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
	SDL_Rect from = source;
	SDL_Rect whole{0, 0, width, height};
	bool ok = SDL_BlitScaled(image, &from, stretched ? copy.get() : between.get(), &whole) == 0;
	SDL_SetSurfaceBlendMode(image, blend);
	// The second, unscaled blit only brings the ABGR8888 pixels back to ARGB8888.
	if (ok && between) {
		SDL_SetSurfaceBlendMode(between.get(), SDL_BLENDMODE_NONE);
		ok = SDL_BlitSurface(between.get(), nullptr, copy.get(), nullptr) == 0;
	}
	if (!ok) {
		return nullptr;
	}
	Texture made = Texture::from_surface(_renderer, copy.get());
	if (!made) {
		return nullptr;
	}
	return _scaled.emplace(key, std::move(made)).first->second.sdl_texture();
}

const Texture* TextureCache::turned(
		Entry& entry, const PixelRect& source, bool flip_h, bool flip_v, int step, int steps) {
	Slot* slot = entry.index < _slots.size() ? _slots[entry.index].get() : nullptr;
	if (!slot || &slot->entry != &entry || !slot->surface || steps <= 0) {
		return nullptr;
	}
	SDL_Surface* image = slot->surface.get();
	// The part is cut at the image's edges, not shifted: x -8 with width 24 becomes x 0 with width
	// 16. The key is built from the cut part, so requests that differ only outside the image share
	// one copy.
	const int x0 = std::clamp(source.x, 0, image->w), y0 = std::clamp(source.y, 0, image->h);
	const int x1 = std::clamp(source.x + source.width, x0, image->w);
	const int y1 = std::clamp(source.y + source.height, y0, image->h);
	const int w = x1 - x0, h = y1 - y0;
	if (w <= 0 || h <= 0) {
		return nullptr;
	}
	// Brings any step into 0 to steps - 1, negative ones included: -1 of 8 becomes 7, the same
	// copy as step 7.
	step = ((step % steps) + steps) % steps;
	Slot::TurnKey key{x0, y0, w, h, (flip_h ? 1 : 0) | (flip_v ? 2 : 0), step, steps};
	auto found = slot->turned.find(key);
	if (found != slot->turned.end()) {
		return found->second ? &found->second : nullptr;
	}
	const double angle = 2.0 * 3.14159265358979323846 * step / steps;
	const double c = std::cos(angle), s = std::sin(angle);
	// Just big enough for the turned part; the same parity as the part keeps its centre on a pixel edge.
	int out_w = static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-9));
	int out_h = static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-9));
	// The difference may be negative, hence the test against 0 and not 1. A 3 by 2 part turned a
	// quarter needs 2 by 3, and becomes 3 by 4.
	out_w += (out_w - w) % 2 != 0 ? 1 : 0;
	out_h += (out_h - h) % 2 != 0 ? 1 : 0;
	Texture texture;
	SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_ARGB8888), free_surface);
	if (picture) {
		SDL_FillRect(picture.get(), nullptr, 0);
		if (SDL_MUSTLOCK(image)) {
			SDL_LockSurface(image);
		}
		for (int y = 0; y < out_h; ++y) {
			auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
			// Measured from the picture's centre to the pixel's centre: 4 pixels give -1.5, -0.5,
			// 0.5 and 1.5. At step 0 each pixel thus lands back on its own source pixel.
			const double dy = y + 0.5 - out_h / 2.0;
			for (int x = 0; x < out_w; ++x) {
				const double dx = x + 0.5 - out_w / 2.0;
				// Back through the turn (screen y points down: clockwise) to the part.
				double u = c * dx + s * dy, v = -s * dx + c * dy;
				// Flipped after turning back, so the result looks as if the part was mirrored
				// first and then turned.
				if (flip_h) {
					u = -u;
				}
				if (flip_v) {
					v = -v;
				}
				const int sx = static_cast<int>(std::floor(u + w / 2.0)), sy = static_cast<int>(std::floor(v + h / 2.0));
				if (sx < 0 || sx >= w || sy < 0 || sy >= h) {
					// Corners the turned part does not reach stay transparent from the fill above.
					continue;
				}
				row[x] = reinterpret_cast<const Uint32*>(
						static_cast<const Uint8*>(image->pixels) + (y0 + sy) * image->pitch)[x0 + sx];
			}
		}
		if (SDL_MUSTLOCK(image)) {
			SDL_UnlockSurface(image);
		}
		texture = Texture::from_surface(_renderer, picture.get());
	}
	// A failure is stored too, as an empty texture: later calls return null at once instead of
	// trying again.
	Texture& stored = slot->turned.emplace(key, std::move(texture)).first->second;
	return stored ? &stored : nullptr;
}

const Texture& TextureCache::stretched(Entry& entry, PixelSize size) {
	Slot* slot = entry.index < _slots.size() ? _slots[entry.index].get() : nullptr;
	if (!slot || &slot->entry != &entry || !slot->surface || size.width <= 0 || size.height <= 0) {
		return entry.texture;
	}
	if (slot->stretched && slot->stretched.size() == size) {
		return slot->stretched;
	}
	// Another size replaces the copy before. When the new one cannot be made, the caller gets the
	// original at its own size, so the result's size may differ from the one asked for.
	slot->stretched = Texture();
	SDL_Surface* image = slot->surface.get();
	SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888), free_surface);
	if (!copy) {
		return entry.texture;
	}
	SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
	SDL_GetSurfaceBlendMode(image, &mode);
	SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
	SDL_Rect whole{0, 0, size.width, size.height};
	const bool ok = SDL_BlitScaled(image, nullptr, copy.get(), &whole) == 0;
	SDL_SetSurfaceBlendMode(image, mode);
	if (!ok) {
		return entry.texture;
	}
	slot->stretched = Texture::from_surface(_renderer, copy.get());
	return slot->stretched ? slot->stretched : entry.texture;
}

// Draws coloured bands around the part's solid pixels, band 0 innermost. The picture is larger
// than the part by the returned padding on each side, so it belongs that far up and left of the
// part. The texture pointer is null when there is nothing to draw or the upload failed.
TextureCache::Outline TextureCache::outline(Entry& entry, const PixelRect& source, const std::array<Rgba8, 5>& colours,
		int band_count, double width) {
	if (entry.index >= _slots.size() || &_slots[entry.index]->entry != &entry || !_slots[entry.index]->surface ||
			band_count <= 0 || width <= 0.0) {
		return {};
	}
	Slot& slot = *_slots[entry.index];
	SDL_Surface* image = slot.surface.get();
	// The part asked for, kept inside the image.
	int x0 = std::clamp(source.x, 0, image->w), y0 = std::clamp(source.y, 0, image->h);
	int x1 = std::clamp(source.x + source.width, x0, image->w), y1 = std::clamp(source.y + source.height, y0, image->h);
	// Colours past band_count stay 0 in the key, so they do not cause needless extra copies.
	band_count = std::min(band_count, static_cast<int>(colours.size()));
	std::array<std::uint32_t, 5> packed{};
	for (int i = 0; i < band_count; ++i) {
		const Rgba8& c = colours[static_cast<std::size_t>(i)];
		packed[static_cast<std::size_t>(i)] = (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
	}
	// Rounding to quarters keeps nearly equal widths on one copy: 1.45 and 1.55 both give 6, a
	// band of 1.5 pixels.
	int quarters = static_cast<int>(std::lround(width * 4.0));
	Slot::OutlineKey key{x0, y0, x1, y1, packed, band_count, quarters};
	auto found = slot.outlines.find(key);
	if (found != slot.outlines.end()) {
		return {found->second.first ? &found->second.first : nullptr, found->second.second};
	}

	double band_width = quarters / 4.0;
	// Two bands of 1.5 pixels need 3 pixels; two of 1.25 need 2.5, rounded up to 3.
	int padding = static_cast<int>(std::ceil(band_width * band_count));
	int w = x1 - x0, h = y1 - y0;
	int out_w = w + 2 * padding, out_h = h + 2 * padding;
	// The source's alpha, with a margin of `padding` so every lookup lands inside.
	std::vector<std::uint8_t> solid(static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h), 0);
	if (SDL_MUSTLOCK(image)) {
		SDL_LockSurface(image);
	}
	for (int y = 0; y < h; ++y) {
		const auto* row =
				reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + (y0 + y) * image->pitch);
		for (int x = 0; x < w; ++x) {
			std::size_t at = static_cast<std::size_t>((y + padding) * out_w + x + padding);
			solid[at] = static_cast<std::uint8_t>(row[x0 + x] >> 24);
		}
	}
	if (SDL_MUSTLOCK(image)) {
		SDL_UnlockSurface(image);
	}
	Texture texture;
	SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, out_w), std::max(1, out_h), 32,
							   SDL_PIXELFORMAT_ARGB8888),
			free_surface);
	if (picture) {
		SDL_FillRect(picture.get(), nullptr, 0);
		double reach_squared = static_cast<double>(padding) * padding;
		for (int y = 0; y < out_h; ++y) {
			auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
			// Tries every offset within the padding for each pixel, 49 of them at padding 3, so
			// the cost grows with the square of the outline's width. This is why the results are
			// kept.
			for (int x = 0; x < out_w; ++x) {
				// Squared distance to the nearest opaque pixel within reach.
				double best = reach_squared + 1.0;
				// Starts above the reach, so finding nothing can be told from a pixel exactly at
				// the limit. A distance of 0 cannot be beaten, and ends the search after its row.
				for (int dy = -padding; dy <= padding && best > 0.0; ++dy) {
					int sy = y + dy;
					if (sy < 0 || sy >= out_h) {
						continue;
					}
					for (int dx = -padding; dx <= padding; ++dx) {
						int sx = x + dx;
						double d = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
						// Alpha 128 and up counts as body for measuring distance; fainter pixels
						// are treated as outside and can take a band themselves.
						bool opaque = sx >= 0 && sx < out_w && solid[static_cast<std::size_t>(sy * out_w + sx)] >= 128;
						if (d < best && opaque) {
							best = d;
						}
					}
				}
				if (best > reach_squared) {
					continue;
				}
				// Under the body's soft edges goes band 0, which they blend with; under its
				// opaque pixels nothing, so a faded body does not show the outline through.
				if (best <= 0.0 && solid[static_cast<std::size_t>(y * out_w + x)] == 255) {
					continue;
				}
				double distance = std::sqrt(best);
				// Each band includes its outer edge: with a width of 1.5, distance 1.5 is band 0,
				// while 2 and 3 are band 1. The small subtraction keeps rounding errors from
				// pushing an edge into the next band. Distances past the last band, possible as
				// the padding is rounded up, stay clear.
				int band = distance <= 0.0 ? 0 : static_cast<int>(std::ceil(distance / band_width - 1e-9)) - 1;
				if (band >= 0 && band < band_count) {
					row[x] = packed[static_cast<std::size_t>(band)];
				}
			}
		}
		texture = Texture::from_surface(_renderer, picture.get());
	}
	auto& stored = slot.outlines[key];
	stored = {std::move(texture), padding};
	return {stored.first ? &stored.first : nullptr, padding};
}

// Desaturates first, then turns the hue; alpha is left alone. A hue shift of 1 is a full turn.
Rgba8 TextureCache::recolour_pixel(Rgba8 pixel, double desaturation, double hue_shift) {
	double r = pixel.r / 255.0, g = pixel.g / 255.0, b = pixel.b / 255.0;
	double amount = std::clamp(desaturation, 0.0, 1.0);
	if (amount > 0.0) {
		// The weights add up to 1, so a grey pixel stays as it is.
		double grey = 0.299 * r + 0.587 * g + 0.114 * b;
		r += (grey - r) * amount;
		g += (grey - g) * amount;
		b += (grey - b) * amount;
	}
	// Keeps the fraction of a turn: -0.25 becomes 0.75, and whole turns leave the pixel alone.
	double turns = hue_shift - std::floor(hue_shift);
	if (turns > 0.0) {
		// Rotation about the grey axis of RGB space: keeps brightness, turns the hue.
		double angle = turns * 2.0 * 3.14159265358979323846;
		double c = std::cos(angle), s = std::sin(angle);
		// Each row of the matrix adds up to 1, so greys do not change. For a third of a turn c is
		// -0.5 and k and q are both 0.5, which takes pure red to pure green.
		double k = (1.0 - c) / 3.0, q = std::sqrt(1.0 / 3.0) * s;
		double nr = r * (c + k) + g * (k - q) + b * (k + q);
		double ng = r * (k + q) + g * (c + k) + b * (k - q);
		double nb = r * (k - q) + g * (k + q) + b * (c + k);
		r = nr;
		g = ng;
		b = nb;
	}
	// The turn can leave the 0 to 1 range: pure red turned by a sixth gives about 0.67, 0.67 and
	// -0.33, so the blue is cut to 0.
	auto to8 = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
	return {to8(r), to8(g), to8(b), pixel.a};
}

const Texture& TextureCache::recoloured(Entry& entry, double desaturation, double hue_shift) {
	if (entry.index >= _slots.size() || &_slots[entry.index]->entry != &entry) {
		return entry.texture;
	}
	Slot& slot = *_slots[entry.index];
	double turns = hue_shift - std::floor(hue_shift);
	// Rounding bounds how many copies changing values can make. A shift of 0.999 turns rounds to
	// 360 degrees, which the remainder makes 0, so it counts as unshifted.
	std::pair<int, int> key(static_cast<int>(std::lround(std::clamp(desaturation, 0.0, 1.0) * 100.0)),
			static_cast<int>(std::lround(turns * 360.0)) % 360);
	if (key == std::pair<int, int>(0, 0) || !slot.surface) {
		return entry.texture;
	}
	auto found = slot.recoloured.find(key);
	if (found != slot.recoloured.end()) {
		return found->second;
	}
	SurfacePtr copy(SDL_DuplicateSurface(slot.surface.get()), free_surface);
	Texture texture;
	if (copy) {
		// Worked from the rounded key, not the arguments, so the copy does not depend on which of
		// the values sharing a key came first.
		double d = key.first / 100.0, h = key.second / 360.0;
		for_each_pixel(copy.get(), [&](Rgba8& c) { c = recolour_pixel(c, d, h); });
		texture = Texture::from_surface(_renderer, copy.get());
	}
	// Adding to a std::map leaves its other elements in place, so references given out earlier
	// stay valid until the map is cleared.
	return slot.recoloured.emplace(key, std::move(texture)).first->second;
}

} // namespace engine
