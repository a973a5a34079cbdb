#pragma once

#include <cstdint>

namespace engine {

// An 8-bit-per-channel colour as SDL draws it; alpha 255 is opaque.
struct Rgba8 {
	std::uint8_t r = 0;
	std::uint8_t g = 0;
	std::uint8_t b = 0;
	std::uint8_t a = 255;

	friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Whole-pixel width and height.
struct PixelSize {
	int width = 0;
	int height = 0;

	friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

} // namespace engine
