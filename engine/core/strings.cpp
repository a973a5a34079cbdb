/*
 * Case changes and splitting return new strings, while trim returns a view into the caller's
 * characters, usable only as long as those last.
 */
#include "engine/core/strings.h"

namespace engine::strings {

namespace {
// Plain range checks, so the locale plays no part.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

std::string to_lower(std::string_view text) {
	std::string result(text);
	for (char& c : result) {
		c = lower_ascii(c);
	}
	return result;
}

std::string to_upper(std::string_view text) {
	std::string result(text);
	for (char& c : result) {
		c = upper_ascii(c);
	}
	return result;
}

std::vector<std::string> split(std::string_view text, char separator) {
	std::vector<std::string> parts;
	std::size_t start = 0;
	while (true) {
		const std::size_t end = text.find(separator, start);
		if (end == std::string_view::npos) {
			// What follows the last separator, empty when the text ends with one: "a," gives "a"
			// and "".
			parts.emplace_back(text.substr(start));
			return parts;
		}
		parts.emplace_back(text.substr(start, end - start));
		start = end + 1;
	}
}

std::vector<std::string> split_lines(std::string_view text) {
	std::vector<std::string> lines;
	std::size_t start = 0;
	while (start < text.size()) {
		std::size_t end = text.find('\n', start);
		if (end == std::string_view::npos) {
			// An unterminated last line: start then passes the size and the loop ends.
			end = text.size();
		}
		std::string_view line = text.substr(start, end - start);
		if (!line.empty() && line.back() == '\r') {
			line.remove_suffix(1);
		}
		lines.emplace_back(line);
		start = end + 1;
	}
	return lines;
}

std::string_view trim(std::string_view text) {
	const std::size_t first = text.find_first_not_of(" \t");
	// Nothing but blanks: without this return, substr would be given npos as its start and throw.
	if (first == std::string_view::npos) {
		return {};
	}
	const std::size_t last = text.find_last_not_of(" \t");
	return text.substr(first, last - first + 1);
}

} // namespace engine::strings
