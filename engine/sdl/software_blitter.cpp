#include "engine/sdl/software_blitter.h"

#include "engine/sdl/copy_queue.h"
#include "engine/sdl/texture_pixels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace engine {

// What the blitters of one renderer share: the surface it draws on (when
// made on one, see set_target) and the copies waiting.
struct SoftwareBlitter::Target {
	CopyQueue queue;
	SDL_Surface* surface = nullptr;
	bool forgotten = false; // set_target or forget_target has been called since: ask again
};

namespace {
std::atomic<bool> enabled{true};

// Every renderer a blitter was made for, a handful at most.
std::mutex targets_mutex;
std::vector<std::pair<SDL_Renderer*, std::shared_ptr<SoftwareBlitter::Target>>>& targets() {
	static std::vector<std::pair<SDL_Renderer*, std::shared_ptr<SoftwareBlitter::Target>>> list;
	return list;
}

// The renderer's entry, made when `make` and there is none.
std::shared_ptr<SoftwareBlitter::Target> find_target(SDL_Renderer* renderer, bool make) {
	std::lock_guard lock(targets_mutex);
	for (const auto& [owner, target] : targets()) {
		if (owner == renderer) {
			return target;
		}
	}
	if (!make) {
		return nullptr;
	}
	auto target = std::make_shared<SoftwareBlitter::Target>();
	targets().emplace_back(renderer, target);
	return target;
}

inline std::uint32_t div255(std::uint32_t x) { return x / 255; }

// One pixel as SDL's blitter for `kind` puts it (see SoftwareBlitter::Kind).
inline std::uint32_t put_pixel(SoftwareBlitter::Kind kind, std::uint32_t s, std::uint32_t d, SDL_Color mod,
		bool opaque_target) {
	using Kind = SoftwareBlitter::Kind;
	const std::uint32_t a = s >> 24;
	switch (kind) {
	case Kind::BLEND_ARGB:
	case Kind::BLEND_ABGR: {
		if (a == 0) {
			return d;
		}
		if (a == 255) {
			return s;
		}
		std::uint32_t out = 0;
		for (int shift = 0; shift < 24; shift += 8) {
			const std::uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
			const std::uint32_t c = kind == Kind::BLEND_ARGB ? ((sc * a) >> 8) + ((dc * (255 - a)) >> 8)
															 : (sc * a + dc * (256 - a)) >> 8;
			out |= c << shift;
		}
		const std::uint32_t da = d >> 24;
		const std::uint32_t alpha =
				kind == Kind::BLEND_ARGB ? ((255 * a) >> 8) + ((da * (255 - a)) >> 8) : (256 * a + da * (255 - a)) >> 8;
		return out | (alpha << 24);
	}
	case Kind::BLEND_MODULATED: {
		const std::uint32_t sa = div255(a * mod.a);
		const std::uint32_t m[3] = {mod.b, mod.g, mod.r};
		std::uint32_t out = 0;
		for (int lane = 0; lane < 3; ++lane) {
			const int shift = lane * 8;
			const std::uint32_t sc = div255(div255(((s >> shift) & 255) * m[lane]) * sa);
			out |= (sc + div255((255 - sa) * ((d >> shift) & 255))) << shift;
		}
		if (!opaque_target) {
			out |= (sa + div255((255 - sa) * (d >> 24))) << 24;
		}
		return out;
	}
	case Kind::COPY:
	default: {
		std::uint32_t out = (div255(((s >> 16) & 255) * mod.r) << 16) | (div255(((s >> 8) & 255) * mod.g) << 8) |
							div255((s & 255) * mod.b);
		if (!opaque_target) {
			out |= div255(a * mod.a) << 24;
		}
		return out;
	}
	}
}

#ifdef __SSE2__
// x / 255 for every 16-bit lane x <= 65280, exactly.
inline __m128i div255_epu16(__m128i x) {
	return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i alpha_lanes(__m128i pixels16) {
	return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels (unpacked to 16 bits a channel) blended.
inline __m128i blend_argb16(__m128i s, __m128i d) {
	const __m128i alpha_lane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
	const __m128i a = alpha_lanes(s);
	const __m128i s_full = _mm_or_si128(s, alpha_lane); // the alpha lane blends 255 in
	const __m128i from_source = _mm_srli_epi16(_mm_mullo_epi16(s_full, a), 8);
	const __m128i from_target = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8);
	return _mm_add_epi16(from_source, from_target);
}

inline __m128i blend_abgr16(__m128i s, __m128i d) {
	const __m128i alpha_lane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
	const __m128i a = alpha_lanes(s);
	// Colour: (s a + d (256 - a)) / 256; alpha: (256 a + d (255 - a)) / 256.
	const __m128i s_lanes = _mm_or_si128(_mm_andnot_si128(alpha_lane, s), _mm_set_epi16(256, 0, 0, 0, 256, 0, 0, 0));
	const __m128i rest = _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(256), a), _mm_srli_epi16(alpha_lane, 7));
	return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s_lanes, a), _mm_mullo_epi16(d, rest)), 8);
}

inline __m128i blend_modulated16(__m128i s, __m128i d, __m128i mod) {
	const __m128i alpha_lane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
	const __m128i t = div255_epu16(_mm_mullo_epi16(s, mod)); // modulated colour, alpha
	const __m128i sa = alpha_lanes(t);
	const __m128i premultiplied = div255_epu16(_mm_mullo_epi16(t, _mm_or_si128(sa, alpha_lane)));
	const __m128i from_target = div255_epu16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), sa)));
	return _mm_add_epi16(premultiplied, from_target);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ENGINE_BLITTER_AVX2 1
// The same as the SSE2 steps, eight pixels at a time, for processors that have AVX2 (asked at run time).
#define AVX2_FN __attribute__((target("avx2"))) inline
AVX2_FN __m256i div255_avx2(__m256i x) {
	return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

AVX2_FN __m256i alpha_lanes_avx2(__m256i pixels16) {
	return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

AVX2_FN __m256i alpha_lane_avx2(short value) {
	return _mm256_set_epi16(value, 0, 0, 0, value, 0, 0, 0, value, 0, 0, 0, value, 0, 0, 0);
}

AVX2_FN __m256i blend_argb_avx2(__m256i s, __m256i d) {
	const __m256i a = alpha_lanes_avx2(s);
	const __m256i from_source = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_or_si256(s, alpha_lane_avx2(255)), a), 8);
	const __m256i from_target =
			_mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), 8);
	return _mm256_add_epi16(from_source, from_target);
}

AVX2_FN __m256i blend_abgr_avx2(__m256i s, __m256i d) {
	const __m256i a = alpha_lanes_avx2(s);
	const __m256i s_lanes = _mm256_or_si256(_mm256_andnot_si256(alpha_lane_avx2(255), s), alpha_lane_avx2(256));
	const __m256i rest = _mm256_sub_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), a), alpha_lane_avx2(1));
	return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s_lanes, a), _mm256_mullo_epi16(d, rest)), 8);
}

AVX2_FN __m256i blend_modulated_avx2(__m256i s, __m256i d, __m256i mod) {
	const __m256i t = div255_avx2(_mm256_mullo_epi16(s, mod));
	const __m256i sa = alpha_lanes_avx2(t);
	const __m256i premultiplied = div255_avx2(_mm256_mullo_epi16(t, _mm256_or_si256(sa, alpha_lane_avx2(255))));
	const __m256i from_target = div255_avx2(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), sa)));
	return _mm256_add_epi16(premultiplied, from_target);
}

// Puts pixels eight at a time; returns how many it put (a multiple of eight).
__attribute__((target("avx2"))) int put_row_avx2(SoftwareBlitter::Kind kind, const std::uint32_t* source,
		unsigned char* bytes, int count, SDL_Color mod, bool opaque_target) {
	using Kind = SoftwareBlitter::Kind;
	const __m256i zero = _mm256_setzero_si256();
	const __m256i alpha_mask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
	const __m256i colour_mask = _mm256_set1_epi32(0x00FFFFFF);
	const __m256i mod16 = _mm256_set_epi16(mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g,
			mod.b, mod.a, mod.r, mod.g, mod.b);
	const bool plain_copy = kind == Kind::COPY && mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
	const bool blend = kind == Kind::BLEND_ARGB || kind == Kind::BLEND_ABGR;
	int x = 0;
	for (; x + 8 <= count; x += 8) {
		const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
		auto* out = reinterpret_cast<__m256i*>(bytes + static_cast<std::ptrdiff_t>(x) * 4);
		if (plain_copy) {
			_mm256_storeu_si256(out, opaque_target ? _mm256_and_si256(s, colour_mask) : s);
			continue;
		}
		const __m256i alpha = _mm256_and_si256(s, alpha_mask);
		const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
		if (kind != Kind::COPY && _mm256_movemask_epi8(clear) == -1) {
			continue;
		}
		const __m256i full = _mm256_cmpeq_epi32(alpha, alpha_mask);
		if (blend && _mm256_movemask_epi8(full) == -1) {
			_mm256_storeu_si256(out, s);
			continue;
		}
		const __m256i d = _mm256_loadu_si256(out);
		const __m256i s_lo = _mm256_unpacklo_epi8(s, zero), s_hi = _mm256_unpackhi_epi8(s, zero);
		const __m256i d_lo = _mm256_unpacklo_epi8(d, zero), d_hi = _mm256_unpackhi_epi8(d, zero);
		__m256i result;
		switch (kind) {
		case Kind::BLEND_ARGB:
			result = _mm256_packus_epi16(blend_argb_avx2(s_lo, d_lo), blend_argb_avx2(s_hi, d_hi));
			break;
		case Kind::BLEND_ABGR:
			result = _mm256_packus_epi16(blend_abgr_avx2(s_lo, d_lo), blend_abgr_avx2(s_hi, d_hi));
			break;
		case Kind::BLEND_MODULATED:
			result = _mm256_packus_epi16(blend_modulated_avx2(s_lo, d_lo, mod16), blend_modulated_avx2(s_hi, d_hi, mod16));
			break;
		case Kind::COPY:
		default:
			result = _mm256_packus_epi16(
					div255_avx2(_mm256_mullo_epi16(s_lo, mod16)), div255_avx2(_mm256_mullo_epi16(s_hi, mod16)));
			break;
		}
		if (blend) {
			result = _mm256_blendv_epi8(result, d, clear);
			result = _mm256_blendv_epi8(result, s, full);
		} else if (opaque_target) {
			result = _mm256_and_si256(result, colour_mask);
		}
		_mm256_storeu_si256(out, result);
	}
	return x;
}
#undef AVX2_FN
#endif
} // namespace

void SoftwareBlitter::set_target(SDL_Renderer* renderer, SDL_Surface* surface) {
	forget_target(renderer);
	find_target(renderer, true)->surface = surface;
}

void SoftwareBlitter::forget_target(SDL_Renderer* renderer) {
	std::lock_guard lock(targets_mutex);
	auto& list = targets();
	const auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == renderer; });
	if (found == list.end()) {
		return;
	}
	found->second->queue.draw(); // the surface is still there
	found->second->forgotten = true;
	found->second->surface = nullptr;
	list.erase(found);
}

void SoftwareBlitter::set_enabled(bool on) { enabled = on; }

bool SoftwareBlitter::is_software(SDL_Renderer* renderer) {
	SDL_RendererInfo info;
	return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SoftwareBlitter::SoftwareBlitter(SDL_Renderer* renderer) : _renderer(renderer) {}

SoftwareBlitter::~SoftwareBlitter() {
	if (_shared && !_shared->forgotten) {
		_shared->queue.draw(); // copies still waiting land as they would have
	}
}

SoftwareBlitter::Target& SoftwareBlitter::_target() {
	if (!_shared || _shared->forgotten) {
		_shared = find_target(_renderer, true);
	}
	return *_shared;
}

void SoftwareBlitter::draw_queued() {
	if (_shared && !_shared->forgotten) {
		_shared->queue.draw();
	}
}

void SoftwareBlitter::draw_queued(SDL_Renderer* renderer) {
	if (const auto target = find_target(renderer, false)) {
		target->queue.draw();
	}
}

SDL_Surface* SoftwareBlitter::_target_surface() {
	if (SDL_Surface* surface = _target().surface) {
		return surface;
	}
	SDL_Window* window = SDL_RenderGetWindow(_renderer);
	return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool SoftwareBlitter::_place(Place& place) {
	if (SDL_GetRenderTarget(_renderer)) {
		return false;
	}
	float scale_x = 1.0f, scale_y = 1.0f;
	SDL_RenderGetScale(_renderer, &scale_x, &scale_y);
	int logical_w = 0, logical_h = 0;
	SDL_RenderGetLogicalSize(_renderer, &logical_w, &logical_h);
	if (scale_x != 1.0f || scale_y != 1.0f || logical_w != 0 || logical_h != 0) {
		return false;
	}
	SDL_Surface* surface = _target_surface();
	if (!surface || !surface->pixels || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4) {
		return false;
	}
	const Uint32 target_format = surface->format->format;
	if (target_format != SDL_PIXELFORMAT_ARGB8888 && target_format != SDL_PIXELFORMAT_RGB888) {
		return false;
	}
	place.surface = surface;
	SDL_RenderGetViewport(_renderer, &place.viewport);
	place.area = SDL_Rect{0, 0, surface->w, surface->h};
	place.empty = !SDL_IntersectRect(&place.area, &place.viewport, &place.area);
	if (!place.empty && SDL_RenderIsClipEnabled(_renderer)) {
		SDL_Rect clip{};
		SDL_RenderGetClipRect(_renderer, &clip);
		clip.x += place.viewport.x;
		clip.y += place.viewport.y;
		place.empty = !SDL_IntersectRect(&place.area, &clip, &place.area);
	}
	return true;
}

bool SoftwareBlitter::fill_viewport(SDL_Color colour) {
	Place place;
	if (!enabled || !_place(place)) {
		return false;
	}
	_fill(place, place.area, colour, SDL_BLENDMODE_NONE);
	return true;
}

bool SoftwareBlitter::fill(const SDL_FRect& rect, SDL_Color colour, SDL_BlendMode blend) {
	Place place;
	if (!enabled || (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND) || !_place(place)) {
		return false;
	}
	// The whole pixels SDL's software renderer fills: the corner rounded toward zero, at least one pixel across.
	const SDL_Rect to{static_cast<int>(rect.x) + place.viewport.x, static_cast<int>(rect.y) + place.viewport.y,
			std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
	SDL_Rect shown{};
	if (!place.empty && SDL_IntersectRect(&to, &place.area, &shown)) {
		_fill(place, shown, colour, blend);
	}
	return true;
}

void SoftwareBlitter::_fill(const Place& place, const SDL_Rect& rect, SDL_Color colour, SDL_BlendMode blend) {
	if (place.empty) {
		return;
	}
	SDL_RenderFlush(_renderer); // what SDL queued lands first
	CopyQueue::Copy fill;
	fill.fill = blend == SDL_BLENDMODE_NONE ? CopyQueue::Copy::Fill::SET : CopyQueue::Copy::Fill::BLEND;
	fill.value = SDL_MapRGBA(place.surface->format, colour.r, colour.g, colour.b, colour.a);
	fill.mod = colour;
	fill.opaque_target = place.surface->format->format == SDL_PIXELFORMAT_RGB888;
	fill.rect = rect;
	fill.target = static_cast<unsigned char*>(place.surface->pixels);
	fill.pitch = place.surface->pitch;
	CopyQueue& queue = _target().queue;
	queue.add(fill, nullptr);
	if (!_deferred) {
		queue.draw();
	}
}

void SoftwareBlitter::put_row(Kind kind, const std::uint32_t* source, void* target, int count, SDL_Color mod,
		bool opaque_target) {
	auto* bytes = static_cast<unsigned char*>(target);
	int x = 0;
#ifdef ENGINE_BLITTER_AVX2
	static const bool avx2 = __builtin_cpu_supports("avx2");
	if (avx2 && count >= 8) {
		x = put_row_avx2(kind, source, bytes, count, mod, opaque_target);
	}
#endif
#ifdef __SSE2__
	const __m128i zero = _mm_setzero_si128();
	const __m128i alpha_mask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
	const __m128i colour_mask = _mm_set1_epi32(0x00FFFFFF);
	const __m128i mod16 = _mm_set_epi16(mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b);
	const bool plain_copy = kind == Kind::COPY && mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
	const bool blend = kind == Kind::BLEND_ARGB || kind == Kind::BLEND_ABGR;
	for (; x + 4 <= count; x += 4) {
		const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
		auto* out = reinterpret_cast<__m128i*>(bytes + static_cast<std::ptrdiff_t>(x) * 4);
		const __m128i alpha = _mm_and_si128(s, alpha_mask);
		const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
		if (kind != Kind::COPY && _mm_movemask_epi8(clear) == 0xFFFF) {
			continue; // nothing shows
		}
		if (plain_copy) {
			_mm_storeu_si128(out, opaque_target ? _mm_and_si128(s, colour_mask) : s);
			continue;
		}
		const __m128i full = _mm_cmpeq_epi32(alpha, alpha_mask);
		if (blend && _mm_movemask_epi8(full) == 0xFFFF) {
			_mm_storeu_si128(out, s); // all opaque: copied
			continue;
		}
		const __m128i d = _mm_loadu_si128(out);
		const __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
		const __m128i d_lo = _mm_unpacklo_epi8(d, zero), d_hi = _mm_unpackhi_epi8(d, zero);
		__m128i result;
		switch (kind) {
		case Kind::BLEND_ARGB:
			result = _mm_packus_epi16(blend_argb16(s_lo, d_lo), blend_argb16(s_hi, d_hi));
			break;
		case Kind::BLEND_ABGR:
			result = _mm_packus_epi16(blend_abgr16(s_lo, d_lo), blend_abgr16(s_hi, d_hi));
			break;
		case Kind::BLEND_MODULATED:
			result = _mm_packus_epi16(blend_modulated16(s_lo, d_lo, mod16), blend_modulated16(s_hi, d_hi, mod16));
			break;
		case Kind::COPY:
		default:
			result = _mm_packus_epi16(
					div255_epu16(_mm_mullo_epi16(s_lo, mod16)), div255_epu16(_mm_mullo_epi16(s_hi, mod16)));
			break;
		}
		if (blend) {
			// SDL leaves the target under a clear pixel and copies an opaque one.
			result = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, result));
			result = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, result));
		} else if (opaque_target) {
			result = _mm_and_si128(result, colour_mask);
		}
		_mm_storeu_si128(out, result);
	}
#endif
	for (; x < count; ++x) {
		unsigned char* at = bytes + static_cast<std::ptrdiff_t>(x) * 4;
		std::uint32_t below;
		std::memcpy(&below, at, 4);
		const std::uint32_t put = put_pixel(kind, source[x], below, mod, opaque_target);
		std::memcpy(at, &put, 4);
	}
}

bool SoftwareBlitter::copy_texture(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target,
		SDL_RendererFlip flip, SDL_Color mod, bool opaque) {
	SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
	if (SDL_GetTextureBlendMode(texture, &blend) != 0) {
		return false;
	}
	if (opaque && mod.a == 255 && flip == SDL_FLIP_NONE && blend == SDL_BLENDMODE_BLEND) {
		blend = SDL_BLENDMODE_NONE;
	}
	return copy(texture, source, target, flip, mod, blend);
}

bool SoftwareBlitter::copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, SDL_RendererFlip flip,
		SDL_Color mod, SDL_BlendMode blend) {
	const TexturePixels* picture = TexturePixels::of(texture);
	if (!enabled || !picture || picture->pixels().empty() ||
			(picture->texture_format() != SDL_PIXELFORMAT_ARGB8888 &&
					picture->texture_format() != SDL_PIXELFORMAT_ABGR8888)) {
		return false;
	}
	if (source.x < 0 || source.y < 0 || source.w <= 0 || source.h <= 0 || source.x + source.w > picture->width() ||
			source.y + source.h > picture->height()) {
		return false;
	}
	if (!(std::abs(target.x) < 1e7f && std::abs(target.y) < 1e7f) || static_cast<int>(target.w) != source.w ||
			static_cast<int>(target.h) != source.h) {
		return false; // scaled (or beyond any screen)
	}
	const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
	Kind kind;
	if (blend == SDL_BLENDMODE_NONE) {
		if (flip != SDL_FLIP_NONE || mod.a != 255) {
			return false; // SDL masks these through a picture of its own
		}
		kind = Kind::COPY;
	} else if (blend == SDL_BLENDMODE_BLEND) {
		// A flipped part of a picture is first copied out by SDL into an ARGB8888 one.
		const bool whole = source.x == 0 && source.y == 0 && source.w == picture->width() && source.h == picture->height();
		const bool abgr = picture->texture_format() == SDL_PIXELFORMAT_ABGR8888 && (flip == SDL_FLIP_NONE || whole);
		kind = modulated ? Kind::BLEND_MODULATED : abgr ? Kind::BLEND_ABGR : Kind::BLEND_ARGB;
	} else {
		return false;
	}
	Place place;
	if (!_place(place)) {
		return false;
	}
	if (place.empty) {
		return true;
	}
	SDL_Surface* surface = place.surface;
	const SDL_Rect& viewport = place.viewport;
	const SDL_Rect& area = place.area;
	const bool opaque_target = surface->format->format == SDL_PIXELFORMAT_RGB888;
	SDL_RenderFlush(_renderer); // what SDL queued lands first
	const int left = static_cast<int>(target.x) + viewport.x, top = static_cast<int>(target.y) + viewport.y;
	const bool flip_h = (flip & SDL_FLIP_HORIZONTAL) != 0, flip_v = (flip & SDL_FLIP_VERTICAL) != 0;
	_parts.clear();
	if (kind == Kind::COPY) {
		_parts.push_back(source);
	} else {
		picture->coverage().parts_within(source, _parts); // a clear pixel leaves the target as it is
	}
	CopyQueue& queue = _target().queue;
	CopyQueue::Copy out;
	out.kind = kind;
	out.mod = mod;
	out.opaque_target = opaque_target;
	out.reversed = flip_h;
	out.target = static_cast<unsigned char*>(surface->pixels);
	out.pitch = surface->pitch;
	const std::ptrdiff_t width = picture->width();
	out.source_step = flip_v ? -width : width;
	const std::uint32_t* pixels = picture->pixels().data();
	for (const SDL_Rect& part : _parts) {
		// The part's place on the target: mirrored within the copy when flipped.
		const int part_x = flip_h ? source.x + source.w - (part.x + part.w) : part.x - source.x;
		const int part_y = flip_v ? source.y + source.h - (part.y + part.h) : part.y - source.y;
		const SDL_Rect to{left + part_x, top + part_y, part.w, part.h};
		if (!SDL_IntersectRect(&to, &area, &out.rect)) {
			continue;
		}
		// Target (x, y) shows source column part.x + (x - to.x) (flipped: part.x + part.w - 1 - (x - to.x)),
		// row part.y + (y - to.y) (flipped: part.y + part.h - 1 - (y - to.y)).
		const int dx = out.rect.x - to.x, dy = out.rect.y - to.y;
		const int source_x = flip_h ? part.x + part.w - 1 - dx : part.x + dx;
		const int source_y = flip_v ? part.y + part.h - 1 - dy : part.y + dy;
		out.source = pixels + static_cast<std::ptrdiff_t>(source_y) * width + source_x;
		queue.add(out, picture->shared_pixels());
	}
	if (!_deferred) {
		queue.draw();
	}
	return true;
}

} // namespace engine
