#pragma once

#include "engine/core/variant.h"

#include <string>
#include <string_view>

namespace engine {

// Deepest nesting of arrays and objects parse_json accepts.
inline constexpr int JSON_MAX_DEPTH = 512;

// What parse_json found. On a syntax error `value` is null, `error` says what
// was wrong (without a position), and line/column (1-based, the column
// counted in characters) point at the offending character, or just past the
// end when the text stopped too soon.
struct JsonParseResult {
	bool ok = false;
	Variant value;
	std::string error;
	int line = 0;
	int column = 0;
};

// Reads one JSON value (strict: no comments, no trailing commas, nothing
// after the value but white space). Every number comes back as a real, as
// saves expect; objects become maps in file order (a repeated key keeps its
// first place and its last value); arrays become lists. Nesting deeper than
// JSON_MAX_DEPTH is refused so hostile files can't exhaust the stack.
JsonParseResult parse_json(std::string_view text);

// Writes a value as JSON. `indent` below 0 writes it compact on one line,
// otherwise one level per `indent` spaces. Whole numbers are written as
// integers, reals so they read back equal (3.0 stays "3.0"). Keys are sorted
// bytewise at every level when `sort_keys`, else kept in map order. Values
// JSON can't hold become null: non-finite reals (with a warning in the log)
// and object references. Strings keep their UTF-8; invalid UTF-8 is replaced
// with U+FFFD, with a warning. There is no final newline.
std::string to_json(const Variant& value, int indent = -1, bool sort_keys = true);
// Same, one `indent` per level ("\t", "  "); an empty string is compact.
std::string to_json(const Variant& value, std::string_view indent, bool sort_keys = true);

} // namespace engine
