#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text operations shared by the engine and the game: case, splitting and
// trimming. Case changes touch ASCII letters only, so the UTF-8 bytes of
// other scripts pass through unchanged and keys compare the same everywhere.
namespace engine::strings {

std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

// The parts between separators, empty ones included: "a,,b" gives "a", "",
// "b", and "" gives one empty part.
std::vector<std::string> split(std::string_view text, char separator);
// The lines of a text without their line ends ("\n", or "\r\n"); a final
// line end starts no line, so "a\nb\n" gives "a", "b" and "" gives none.
std::vector<std::string> split_lines(std::string_view text);
// Without leading and trailing spaces and tabs.
std::string_view trim(std::string_view text);

} // namespace engine::strings
