/*
 * Makes textures from a description held in the path itself: a prefix, a kind, then key=value
 * pairs after a question mark. GeneratedTexturePath::parse splits the path into text parts, and
 * the kind picks the texture class that reads its settings from them. generate_texture goes on to
 * make the image, while generated_texture_size stops at the width and height. The typed getters
 * turn the stored text into numbers and colours. A new kind needs a branch in both functions.
 */
#include "engine/core/generated_texture.h"

#include "engine/core/gradient_texture.h"
#include "engine/core/vignette_texture.h"

#include <charconv>
#include <cstdlib>

namespace engine {

bool is_generated_texture(std::string_view path) { return path.starts_with(GeneratedTexturePath::PREFIX); }

std::optional<GeneratedImage> generate_texture(std::string_view path, std::string* error) {
	auto fail = [error](std::string why) -> std::optional<GeneratedImage> {
		if (error) {
			*error = std::move(why);
		}
		return std::nullopt;
	};
	std::optional<GeneratedTexturePath> parts = GeneratedTexturePath::parse(path);
	if (!parts) {
		return fail("not a generated texture");
	}
	if (parts->kind == "gradient") {
		std::optional<GradientTexture> gradient = GradientTexture::from_path(*parts);
		return gradient ? std::optional(gradient->image()) : fail("unreadable gradient");
	}
	if (parts->kind == "vignette") {
		std::optional<VignetteTexture> vignette = VignetteTexture::from_path(*parts);
		return vignette ? std::optional(vignette->image()) : fail("unreadable vignette");
	}
	return fail("unknown generated texture kind '" + parts->kind + "'");
}

std::optional<Vector2> generated_texture_size(std::string_view path) {
	std::optional<GeneratedTexturePath> parts = GeneratedTexturePath::parse(path);
	if (!parts) {
		return std::nullopt;
	}
	// Works for both texture types, as it needs only a width and a height; image() is not called
	// on this route.
	auto size_of = [](const auto& texture) { return Vector2(texture.width, texture.height); };
	if (parts->kind == "gradient") {
		std::optional<GradientTexture> gradient = GradientTexture::from_path(*parts);
		return gradient ? std::optional(size_of(*gradient)) : std::nullopt;
	}
	if (parts->kind == "vignette") {
		std::optional<VignetteTexture> vignette = VignetteTexture::from_path(*parts);
		return vignette ? std::optional(size_of(*vignette)) : std::nullopt;
	}
	return std::nullopt;
}

std::optional<GeneratedTexturePath> GeneratedTexturePath::parse(std::string_view path) {
	if (!path.starts_with(PREFIX)) {
		return std::nullopt;
	}
	path.remove_prefix(PREFIX.size());
	GeneratedTexturePath parts;
	std::size_t question = path.find('?');
	// Without a question mark the position is npos, and substr then takes the whole rest as the
	// kind.
	parts.kind = std::string(path.substr(0, question));
	if (question == std::string_view::npos) {
		return parts;
	}
	std::string_view rest = path.substr(question + 1);
	while (!rest.empty()) {
		std::size_t amp = rest.find('&');
		std::string_view pair = rest.substr(0, amp);
		rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
		// Skips the gap left by a doubled or leading separator, so "a=1&&b=2" still gives two
		// values.
		if (pair.empty()) {
			continue;
		}
		std::size_t equals = pair.find('=');
		std::string key(pair.substr(0, equals));
		std::string value(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
		// A repeated key keeps its last value. A key without an equals sign gets empty text, which
		// get_int and get_real refuse.
		parts.values[key] = value;
	}
	return parts;
}

// Nothing is escaped, so parse() reads the same parts back only if the kind holds no '?', keys no
// '=' or '&', and values no '&'.
std::string GeneratedTexturePath::to_path() const {
	std::string path = std::string(PREFIX) + kind;
	char separator = '?';
	for (const auto& [key, value] : values) {
		path += separator;
		path += key + "=" + value;
		separator = '&';
	}
	return path;
}

// The getters only ever set `ok` to false, so a caller can set it true once, read several values
// and check at the end. A missing key gives the fallback and leaves `ok` alone.
int GeneratedTexturePath::get_int(std::string_view key, int fallback, bool& ok) const {
	auto found = values.find(key);
	if (found == values.end()) {
		return fallback;
	}
	int value = 0;
	const std::string& text = found->second;
	auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
	// The number must fill the whole text: "12px" stops at the 'p' and is refused, as is a value
	// too large for int.
	if (ec != std::errc() || end != text.data() + text.size()) {
		ok = false;
		return fallback;
	}
	return value;
}

double GeneratedTexturePath::get_real(std::string_view key, double fallback, bool& ok) const {
	auto found = values.find(key);
	if (found == values.end()) {
		return fallback;
	}
	const std::string& text = found->second;
	char* end = nullptr;
	double value = std::strtod(text.c_str(), &end);
	// Empty text needs its own test, since strtod then stops at the start, which is also the end.
	if (text.empty() || end != text.c_str() + text.size()) {
		ok = false;
		return fallback;
	}
	return value;
}

Color GeneratedTexturePath::get_color(std::string_view key, Color fallback, bool& ok) const {
	auto found = values.find(key);
	if (found == values.end()) {
		return fallback;
	}
	// Checked first because from_html would hand back the fallback without clearing `ok`.
	if (!Color::html_is_valid(found->second)) {
		ok = false;
		return fallback;
	}
	return Color::from_html(found->second, fallback);
}

} // namespace engine
