#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UiFont;

// Breaks `text` into lines: at every "\n", and, when `max_width` is above 0,
// between words so that each line fits (a word longer than a line is split
// between characters). Spaces at a break are dropped. Measured with `font`
// at `size`; a null font counts every character as half the size wide.
std::vector<std::string> wrap_text(const UiFont* font, int size, std::string_view text, double max_width);

// Width of `text` in `font` at `size` (see wrap_text for a null font).
double text_width(const UiFont* font, int size, std::string_view text);

// Length in bytes of the UTF-8 character starting at `text[index]` (1 for a stray byte).
std::size_t utf8_char_length(std::string_view text, std::size_t index);

} // namespace engine
