#pragma once

#include "engine/core/generated_texture.h"
#include "engine/core/math.h"

#include <optional>
#include <string>

namespace engine {

// A two-colour gradient picture (a backdrop, a bar's sheen): `from` at the
// top (or left) edge to `to` at the bottom (or right), in even steps, each
// pixel taking the colour at its centre. Shown through its texture path:
//   sprite.texture = TextureRef(GradientTexture{top, bottom}.path());
class GradientTexture {
public:
	enum class Fill { VERTICAL, HORIZONTAL };
	static constexpr int MAX_SIZE = 4096;

	Color from{0.0, 0.0, 0.0, 1.0};
	Color to{1.0, 1.0, 1.0, 1.0};
	int width = 64;  // pixels, 1 to MAX_SIZE
	int height = 64; // pixels, 1 to MAX_SIZE
	Fill fill = Fill::VERTICAL;

	// "generated:gradient?fill=vertical&from=rrggbbaa&height=H&to=rrggbbaa&width=W".
	std::string path() const;
	// Missing keys keep the defaults above; nothing for an unreadable value
	// or a size outside 1 to MAX_SIZE.
	static std::optional<GradientTexture> from_path(const GeneratedTexturePath& parts);

	// The colour of the pixel at column x, row y.
	Color pixel(int x, int y) const;
	GeneratedImage image() const;
};

} // namespace engine
