/*
 * Turns a vignette's settings into a path and back, and computes its pixels from them. from_path
 * checks the ranges that pixel relies on; fields set directly must keep both sizes positive and
 * outer beyond inner, as pixel divides by them.
 */
#include "engine/core/vignette_texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::string VignetteTexture::path() const {
	GeneratedTexturePath parts;
	parts.kind = "vignette";
	parts.values["color"] = color.to_html();
	parts.values["width"] = std::to_string(width);
	parts.values["height"] = std::to_string(height);
	// std::to_string writes six decimals, so 0.45 becomes 0.450000 and finer differences are lost
	// in the path.
	parts.values["inner"] = std::to_string(inner);
	parts.values["outer"] = std::to_string(outer);
	return parts.to_path();
}

std::optional<VignetteTexture> VignetteTexture::from_path(const GeneratedTexturePath& parts) {
	VignetteTexture vignette;
	bool ok = true;
	vignette.color = parts.get_color("color", vignette.color, ok);
	vignette.width = parts.get_int("width", vignette.width, ok);
	vignette.height = parts.get_int("height", vignette.height, ok);
	vignette.inner = parts.get_real("inner", vignette.inner, ok);
	vignette.outer = parts.get_real("outer", vignette.outer, ok);
	bool sized = vignette.width >= 1 && vignette.width <= MAX_SIZE && vignette.height >= 1 &&
				 vignette.height <= MAX_SIZE;
	// Negating the comparison also rejects NaN, which a plain outer <= inner would let through.
	if (!ok || !sized || !(vignette.outer > vignette.inner)) {
		return std::nullopt;
	}
	return vignette;
}

Color VignetteTexture::pixel(int x, int y) const {
	// -1..1 across each axis, so the corner lies at sqrt(2).
	double u = ((x + 0.5) / width - 0.5) * 2.0;
	double v = ((y + 0.5) / height - 0.5) * 2.0;
	double distance = std::sqrt(u * u + v * v) / std::sqrt(2.0);
	// With the defaults, a distance of 0.5875 gives t = 0.25, which the smoothstep below eases to
	// 0.15625.
	double t = std::clamp((distance - inner) / (outer - inner), 0.0, 1.0);
	double eased = t * t * (3.0 - 2.0 * t);
	return color.with_alpha(color.a * eased);
}

GeneratedImage VignetteTexture::image() const {
	GeneratedImage image{width, height, {}};
	image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			image.pixels.push_back(pixel(x, y));
		}
	}
	return image;
}

double VignetteTexture::opacity_for_multiplier(double multiplier) { return std::clamp(1.0 - multiplier, 0.0, 1.0); }

} // namespace engine
