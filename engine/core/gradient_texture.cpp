/*
 * Converts a two-colour gradient to and from its generated texture path and computes its pixels.
 * path and from_path share the same five keys, so a key added to one has to be added to the other
 * to survive the round trip.
 */
#include "engine/core/gradient_texture.h"

namespace engine {

std::string GradientTexture::path() const {
	GeneratedTexturePath parts;
	parts.kind = "gradient";
	parts.values["from"] = from.to_html();
	parts.values["to"] = to.to_html();
	parts.values["width"] = std::to_string(width);
	parts.values["height"] = std::to_string(height);
	parts.values["fill"] = fill == Fill::VERTICAL ? "vertical" : "horizontal";
	return parts.to_path();
}

std::optional<GradientTexture> GradientTexture::from_path(const GeneratedTexturePath& parts) {
	GradientTexture gradient;
	bool ok = true;
	gradient.from = parts.get_color("from", gradient.from, ok);
	gradient.to = parts.get_color("to", gradient.to, ok);
	gradient.width = parts.get_int("width", gradient.width, ok);
	gradient.height = parts.get_int("height", gradient.height, ok);
	if (auto fill = parts.values.find("fill"); fill != parts.values.end()) {
		if (fill->second == "vertical") {
			gradient.fill = Fill::VERTICAL;
		} else if (fill->second == "horizontal") {
			gradient.fill = Fill::HORIZONTAL;
		} else {
			ok = false;
		}
	}
	// Checked after the defaults are filled in, so a path naming only one side is still tested on
	// both.
	bool sized = gradient.width >= 1 && gradient.width <= MAX_SIZE && gradient.height >= 1 &&
				 gradient.height <= MAX_SIZE;
	if (!ok || !sized) {
		return std::nullopt;
	}
	return gradient;
}

Color GradientTexture::pixel(int x, int y) const {
	bool vertical = fill == Fill::VERTICAL;
	double along = vertical ? y : x;
	double length = vertical ? height : width;
	// The half step samples the pixel's centre: over a length of 4 the weights are 0.125, 0.375,
	// 0.625 and 0.875.
	return from.lerp(to, (along + 0.5) / length);
}

GeneratedImage GradientTexture::image() const {
	GeneratedImage image{width, height, {}};
	image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
	// Rows outside, columns inside, because GeneratedImage::at reads index y * width + x.
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			image.pixels.push_back(pixel(x, y));
		}
	}
	return image;
}

} // namespace engine
