#pragma once

#include "engine/core/math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pictures made from a description instead of read from a file. They are
// named by a texture path of the form "generated:KIND?key=value&key=value",
// so anything that shows a TextureRef (sprites, texture rects) can show them
// and a scene file can name one; the drawing back end makes the pixels on
// first use. The kinds are "gradient" (GradientTexture) and "vignette"
// (VignetteTexture).
struct GeneratedImage {
	int width = 0;
	int height = 0;
	std::vector<Color> pixels; // row by row, width x height

	Color at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// True for a path of the generated form (whatever its kind).
bool is_generated_texture(std::string_view path);
// The picture a generated path describes; nothing (and why, in `error`)
// for an unknown kind or an unreadable value.
std::optional<GeneratedImage> generate_texture(std::string_view path, std::string* error = nullptr);
// The size in pixels of the picture a generated path describes, without
// making it; nothing when `generate_texture` would make nothing.
std::optional<Vector2> generated_texture_size(std::string_view path);

// The parts of a generated path: its kind and its key=value pairs (later
// keys win). Nothing when the path is not of the generated form.
struct GeneratedTexturePath {
	static constexpr std::string_view PREFIX = "generated:";
	std::string kind;
	std::map<std::string, std::string, std::less<>> values;

	static std::optional<GeneratedTexturePath> parse(std::string_view path);
	std::string to_path() const;
	// A value read as a whole number, a real or a colour ("rrggbb[aa]");
	// `fallback` when absent, false in `ok` when present but unreadable.
	int get_int(std::string_view key, int fallback, bool& ok) const;
	double get_real(std::string_view key, double fallback, bool& ok) const;
	Color get_color(std::string_view key, Color fallback, bool& ok) const;
};

} // namespace engine
