/*
 * Measures text and breaks it into lines, with or without a font. wrap_text splits at newlines and
 * hands each paragraph to a greedy word wrap, which cuts words that are too wide between UTF-8
 * characters.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/ui_font.h"

namespace engine {

// The index must be inside the text. A character cut off by the end counts as one byte, so loops
// that step by this length never pass the end.
std::size_t utf8_char_length(std::string_view text, std::size_t index) {
	auto byte = static_cast<unsigned char>(text[index]);
	std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
	return index + length <= text.size() ? length : 1;
}

double text_width(const UiFont* font, int size, std::string_view text) {
	if (font) {
		return font->measure(text, size).x;
	}
	double count = 0;
	for (std::size_t i = 0; i < text.size(); i += utf8_char_length(text, i)) {
		++count;
	}
	// Without a font each character is half the size wide: 10 characters at size 16 give 80.
	return count * size * 0.5;
}

namespace {
void wrap_paragraph(const UiFont* font, int size, std::string_view paragraph, double max_width,
		std::vector<std::string>& lines) {
	std::string line;
	std::size_t i = 0;
	while (i < paragraph.size()) {
		std::size_t space = paragraph.find(' ', i);
		std::size_t end = space == std::string_view::npos ? paragraph.size() : space;
		std::string_view word = paragraph.substr(i, end - i);
		std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
		if (line.empty() || text_width(font, size, candidate) <= max_width) {
			line = std::move(candidate);
		} else {
			lines.push_back(std::move(line));
			line = std::string(word);
		}
		// A single word wider than the line is split between characters.
		while (text_width(font, size, line) > max_width && line.size() > 1) {
			std::size_t cut = 0, next = 0;
			while (next < line.size()) {
				std::size_t step = utf8_char_length(line, next);
				// The first character is accepted even if it is too wide, so each cut makes
				// progress.
				if (cut > 0 && text_width(font, size, std::string_view(line).substr(0, next + step)) > max_width) {
					break;
				}
				next += step;
				cut = next;
			}
			if (cut >= line.size()) {
				break;
			}
			lines.push_back(line.substr(0, cut));
			line = line.substr(cut);
		}
		// Skips one space only; a second one yields an empty word, which keeps double spaces
		// inside a line.
		i = end == paragraph.size() ? end : end + 1;
	}
	// An empty paragraph still adds one empty line.
	lines.push_back(std::move(line));
}
} // namespace

std::vector<std::string> wrap_text(const UiFont* font, int size, std::string_view text, double max_width) {
	std::vector<std::string> lines;
	std::size_t start = 0;
	while (true) {
		std::size_t newline = text.find('\n', start);
		std::string_view paragraph =
				text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
		if (max_width > 0.0) {
			wrap_paragraph(font, size, paragraph, max_width, lines);
		} else {
			lines.emplace_back(paragraph);
		}
		if (newline == std::string_view::npos) {
			break;
		}
		start = newline + 1;
	}
	return lines;
}

} // namespace engine
