/*
 * Reads and writes colours as hex text. from_html and html_is_valid share parse_html, so they
 * accept the same texts; `out` is set only once every digit has been read.
 */
#include "engine/core/math.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {

int hex_digit(char c) {
	if (c >= '0' && c <= '9') {
		return c - '0';
	}
	if (c >= 'a' && c <= 'f') {
		return c - 'a' + 10;
	}
	if (c >= 'A' && c <= 'F') {
		return c - 'A' + 10;
	}
	return -1;
}

bool parse_html(std::string_view html, Color& out) {
	if (!html.empty() && html.front() == '#') {
		html.remove_prefix(1);
	}
	int digits[8];
	// This also keeps the loop below within `digits`.
	if (html.size() != 3 && html.size() != 4 && html.size() != 6 && html.size() != 8) {
		return false;
	}
	for (std::size_t i = 0; i < html.size(); ++i) {
		digits[i] = hex_digit(html[i]);
		if (digits[i] < 0) {
			return false;
		}
	}
	auto channel = [&](std::size_t i) -> double {
		if (html.size() <= 4) {
			// A short form doubles its digit, and d * 16 + d is d * 17: "8" gives 136, the same as
			// "88".
			return (digits[i] * 17) / 255.0;
		}
		return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0;
	};
	bool alpha = html.size() == 4 || html.size() == 8;
	out = Color(channel(0), channel(1), channel(2), alpha ? channel(3) : 1.0);
	return true;
}

} // namespace

Color Color::from_html(std::string_view html, Color fallback) {
	Color result;
	return parse_html(html, result) ? result : fallback;
}

bool Color::html_is_valid(std::string_view html) {
	Color ignored;
	return parse_html(html, ignored);
}

// The 8-bit getters clamp, so each channel takes exactly two digits and the buffer holds them all.
std::string Color::to_html(bool with_alpha) const {
	char buffer[16];
	if (with_alpha) {
		std::snprintf(buffer, sizeof(buffer), "%02x%02x%02x%02x", r8(), g8(), b8(), a8());
	} else {
		std::snprintf(buffer, sizeof(buffer), "%02x%02x%02x", r8(), g8(), b8());
	}
	return buffer;
}

} // namespace engine
