#pragma once

#include "engine/core/generated_texture.h"
#include "engine/core/math.h"

#include <optional>
#include <string>

namespace engine {

// A radial darkening picture for a full-screen overlay: clear inside
// `inner`, `color` at the corners, easing in between (distances are shares
// of the way from the centre to a corner, so a stretched picture stays an
// even ellipse). How dark the overlay looks follows one number, the
// "multiplier" of damage and low-health looks: lower darkens more.
class VignetteTexture {
public:
	static constexpr int MAX_SIZE = 4096;

	Color color{0.0, 0.0, 0.0, 1.0};
	int width = 256;
	int height = 256;
	double inner = 0.45; // share of the centre-to-corner distance left clear
	double outer = 1.0;  // where the colour is full

	// "generated:vignette?color=rrggbbaa&height=H&inner=I&outer=O&width=W".
	std::string path() const;
	// Missing keys keep the defaults; nothing for an unreadable value, a size
	// outside 1 to MAX_SIZE, or `outer` not beyond `inner`.
	static std::optional<VignetteTexture> from_path(const GeneratedTexturePath& parts);

	Color pixel(int x, int y) const;
	GeneratedImage image() const;

	// The overlay's opacity for a multiplier: 1 − multiplier, held between 0
	// and 1 (1 or more shows nothing, 0 the full picture).
	static double opacity_for_multiplier(double multiplier);
};

} // namespace engine
