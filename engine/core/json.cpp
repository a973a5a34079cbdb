/*
 * Reads JSON text into a Variant and writes a Variant back as JSON. For reading, parse_json lets
 * nlohmann's event parser drive a VariantBuilder, which keeps a stack of the containers still open
 * and ends with a single root value. When parsing fails, the message is trimmed and the byte
 * offset is turned into a line and column. For writing, both to_json overloads go through
 * write_json, where a JsonWriter walks the value recursively, appends to one string and logs a
 * warning at the end if some values had to be replaced.
 */
#include "engine/core/json.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Builds the Variant straight from the parser's events, so objects keep file
// order and no intermediate tree is made.
class VariantBuilder {
public:
	using number_integer_t = Json::number_integer_t;
	using number_unsigned_t = Json::number_unsigned_t;
	using number_float_t = Json::number_float_t;
	using string_t = Json::string_t;
	using binary_t = Json::binary_t;

	bool null() { return _add(Variant()); }
	bool boolean(bool value) { return _add(Variant(value)); }
	// Whole numbers become doubles like all others, so they are exact only up to 2^53 in size;
	// beyond that they round to the nearest double.
	bool number_integer(number_integer_t value) { return _add(Variant(static_cast<double>(value))); }
	bool number_unsigned(number_unsigned_t value) { return _add(Variant(static_cast<double>(value))); }
	bool number_float(number_float_t value, const string_t&) { return _add(Variant(value)); }
	bool string(string_t& value) { return _add(Variant(std::move(value))); }
	bool binary(binary_t&) { return _add(Variant()); } // not produced by the text reader
	bool start_object(std::size_t) { return _open(Variant(VariantMap())); }
	// The key arrives before its value and waits in the frame until _add uses it. Each frame has
	// its own, so the keys of a nested object do not overwrite the one its parent is waiting to
	// fill.
	bool key(string_t& value) {
		_stack.back().key = std::move(value);
		return true;
	}
	bool end_object() { return _close(); }
	bool start_array(std::size_t) { return _open(Variant(VariantList())); }
	bool end_array() { return _close(); }
	bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
		_error_position = position;
		_error = error.what();
		return false;
	}

	bool too_deep() const { return _too_deep; }
	std::size_t error_position() const { return _error_position; }
	const std::string& error() const { return _error; }
	Variant take_root() { return std::move(_root); }

private:
	struct Frame {
		Variant container;
		std::string key;
	};

	bool _add(Variant value) {
		// With no container open, the value is the whole document.
		if (_stack.empty()) {
			_root = std::move(value);
		} else if (Frame& top = _stack.back(); top.container.is_list()) {
			top.container.as_list().push_back(std::move(value));
		} else {
			top.container.as_map().set(top.key, std::move(value));
		}
		return true;
	}

	bool _open(Variant container) {
		// Checked before the push, so exactly JSON_MAX_DEPTH levels are accepted and the next one
		// is refused. Returning false stops the parser without a parse_error call, so the flag is
		// how parse_json tells this case from a syntax error.
		if (_stack.size() >= static_cast<std::size_t>(JSON_MAX_DEPTH)) {
			_too_deep = true;
			return false;
		}
		_stack.push_back({std::move(container), {}});
		return true;
	}

	bool _close() {
		// The container must leave the stack before _add runs, so that _add sees its parent on
		// top, or an empty stack when this was the root.
		Variant done = std::move(_stack.back().container);
		_stack.pop_back();
		return _add(std::move(done));
	}

	std::vector<Frame> _stack;
	Variant _root;
	std::string _error;
	std::size_t _error_position = 0;
	bool _too_deep = false;
};

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 3, column 0: syntax error ...".
// Its own position counts differently from ours, so only the description is kept.
std::string describe_parse_error(std::string_view message) {
	if (message.starts_with('[')) {
		if (std::size_t end = message.find("] "); end != std::string_view::npos) {
			message.remove_prefix(end + 2);
		}
	}
	if (message.starts_with("parse error")) {
		if (std::size_t end = message.find(": "); end != std::string_view::npos) {
			message.remove_prefix(end + 2);
		}
	}
	return std::string(message);
}

// Byte offset of the bracket that opens one level more than `max_depth`. Only called on text that parsed
// cleanly up to that bracket, so a plain scan that steps over strings finds the same one the parser did.
std::size_t offset_of_depth(std::string_view text, int max_depth) {
	int depth = 0;
	bool in_string = false;
	for (std::size_t i = 0; i < text.size(); ++i) {
		char c = text[i];
		if (in_string) {
			if (c == '\\') {
				// Steps over the escaped character, so an escaped quote does not end the string.
				++i;
			} else if (c == '"') {
				in_string = false;
			}
		} else if (c == '"') {
			in_string = true;
		} else if (c == '[' || c == '{') {
			// For "[[1]]" with max_depth 1, the first bracket makes depth 1 and the second makes
			// 2, so the answer is offset 1.
			if (++depth > max_depth) {
				return i;
			}
		} else if (c == ']' || c == '}') {
			--depth;
		}
	}
	return text.size();
}

// 1-based line and column of byte `offset`; the column counts UTF-8 characters, not bytes.
void locate(std::string_view text, std::size_t offset, int& line, int& column) {
	offset = std::min(offset, text.size());
	line = 1;
	column = 1;
	for (std::size_t i = 0; i < offset; ++i) {
		unsigned char c = static_cast<unsigned char>(text[i]);
		if (c == '\n') {
			++line;
			column = 1;
		} else if ((c & 0xC0) != 0x80) {
			++column;
		}
	}
}

// Used for one document: finish moves the text out. The indent is only a view, so the caller's
// string must live until writing is done.
class JsonWriter {
public:
	JsonWriter(std::string_view indent, bool pretty, bool sort_keys)
			: _indent(indent), _pretty(pretty), _sort_keys(sort_keys) {}

	void write(const Variant& value, int depth) {
		switch (value.type()) {
		case Variant::Type::NIL:
		case Variant::Type::OBJECT: _out += "null"; break;
		case Variant::Type::BOOL: _out += value.as_bool() ? "true" : "false"; break;
		case Variant::Type::INT: _out += std::to_string(value.as_int()); break;
		case Variant::Type::REAL: _write_real(value.as_real()); break;
		case Variant::Type::STRING: _write_string(value.as_string()); break;
		case Variant::Type::LIST: _write_list(value.as_list(), depth); break;
		case Variant::Type::MAP: _write_map(value.as_map(), depth); break;
		}
	}

	std::string finish() {
		// Replaced values are counted while writing and reported here, giving at most one warning
		// of each kind per document.
		if (_non_finite > 0) {
			log_warning("Json: " + std::to_string(_non_finite) + " non-finite number(s) written as null");
		}
		if (_bad_strings > 0) {
			log_warning("Json: " + std::to_string(_bad_strings) +
						" string(s) with invalid UTF-8 written with replacement characters");
		}
		return std::move(_out);
	}

private:
	void _write_real(double value) {
		// JSON has no form for NaN or infinity.
		if (!std::isfinite(value)) {
			++_non_finite;
			_out += "null";
			return;
		}
		// Shortest text that reads back to the same double; a whole value keeps ".0" to stay visibly real.
		char buffer[32];
		// The shortest form of a double takes at most 24 characters, so the buffer cannot run out
		// and the error code needs no check. 3.0 gives "3" and gets ".0" added, while 0.5 and
		// 1e+22 stay as they are.
		auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
		std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
		_out += text;
		if (text.find_first_of(".e") == std::string_view::npos) {
			_out += ".0";
		}
	}

	void _write_string(const std::string& text) {
		// nlohmann's escaping matches what its reader accepts; the strict pass finds invalid UTF-8.
		try {
			// dump returns its text only on success, so a throw leaves nothing half-written in
			// _out before the second attempt.
			_out += Json(text).dump(-1, ' ', false, Json::error_handler_t::strict);
		} catch (const Json::exception&) {
			++_bad_strings;
			_out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
		}
	}

	void _write_list(const VariantList& list, int depth) {
		if (list.empty()) {
			_out += "[]";
			return;
		}
		_out += '[';
		for (std::size_t i = 0; i < list.size(); ++i) {
			// The comma goes before every element but the first, ahead of the line break, so lines
			// end in commas and none trails the last element.
			_out += i == 0 ? "" : ",";
			_new_line(depth + 1);
			write(list[i], depth + 1);
		}
		_new_line(depth);
		_out += ']';
	}

	void _write_map(const VariantMap& map, int depth) {
		if (map.empty()) {
			_out += "{}";
			return;
		}
		// Pointers avoid copying the values and let the keys be sorted without touching the map,
		// which otherwise is written in its own order.
		std::vector<const VariantMap::Entry*> entries;
		entries.reserve(map.size());
		for (const VariantMap::Entry& entry : map) {
			entries.push_back(&entry);
		}
		if (_sort_keys) {
			std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
		}
		_out += '{';
		for (std::size_t i = 0; i < entries.size(); ++i) {
			_out += i == 0 ? "" : ",";
			_new_line(depth + 1);
			_write_string(entries[i]->first);
			_out += _pretty ? ": " : ":";
			write(entries[i]->second, depth + 1);
		}
		_new_line(depth);
		_out += '}';
	}

	void _new_line(int depth) {
		if (!_pretty) {
			return;
		}
		_out += '\n';
		for (int i = 0; i < depth; ++i) {
			_out += _indent;
		}
	}

	std::string _out;
	std::string_view _indent;
	bool _pretty;
	bool _sort_keys;
	int _non_finite = 0;
	int _bad_strings = 0;
};

std::string write_json(const Variant& value, std::string_view indent, bool pretty, bool sort_keys) {
	JsonWriter writer(indent, pretty, sort_keys);
	writer.write(value, 0);
	return writer.finish();
}

} // namespace

JsonParseResult parse_json(std::string_view text) {
	JsonParseResult result;
	VariantBuilder builder;
	bool parsed = false;
	try {
		// The two flags make the parser demand that nothing but whitespace follows the value, and
		// treat comments as errors.
		parsed = Json::sax_parse(text.data(), text.data() + text.size(), &builder, nlohmann::json::input_format_t::json,
				true, false);
	} catch (const Json::exception& error) {
		// The reader reports through parse_error and shouldn't throw; keep the promise regardless.
		result.error = describe_parse_error(error.what());
		return result;
	}
	if (parsed) {
		result.ok = true;
		result.value = builder.take_root();
		return result;
	}
	std::size_t offset = 0;
	if (builder.too_deep()) {
		result.error = "nesting deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels";
		offset = offset_of_depth(text, JSON_MAX_DEPTH);
	} else {
		// The guard keeps an unsigned position of 0 from wrapping round to a huge offset.
		result.error = describe_parse_error(builder.error());
		// The parser counts the offending character as read.
		offset = builder.error_position() > 0 ? builder.error_position() - 1 : 0;
	}
	locate(text, offset, result.line, result.column);
	return result;
}

std::string to_json(const Variant& value, int indent, bool sort_keys) {
	// Only a negative indent gives compact output; 0 still breaks lines, just without leading
	// spaces. In the overload taking text, an empty indent means compact.
	if (indent < 0) {
		return write_json(value, {}, false, sort_keys);
	}
	std::string spaces(static_cast<std::size_t>(indent), ' ');
	return write_json(value, spaces, true, sort_keys);
}

std::string to_json(const Variant& value, std::string_view indent, bool sort_keys) {
	return write_json(value, indent, !indent.empty(), sort_keys);
}

} // namespace engine
