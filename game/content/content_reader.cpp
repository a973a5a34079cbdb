/*
 * Gives typed access to the fields of one JSON object and reports mistakes with file and JSON
 * pointer. The getters go through _take, which notes the key as read, so that warn_unknown_keys
 * can name the leftovers once all reading is done. A wrong type is reported and the fallback
 * returned, so a caller can read every field and judge the result at the end. Readers for nested
 * objects share the parent's error counter, so a mistake deep inside also counts against the whole
 * entry.
 */
#include "game/content/content_reader.h"

#include "game/content/content_errors.h"

#include "engine/core/class_db.h"
#include "engine/core/resource.h"

#include <cmath>

namespace game {

// A top-level reader starts a new counter; the other constructor passes an existing one on to
// nested readers.
ContentReader::ContentReader(
		const engine::VariantMap& fields, std::string file, std::string pointer, ContentErrors& errors)
	: ContentReader(fields, std::move(file), std::move(pointer), errors, std::make_shared<int>(0)) {}

ContentReader::ContentReader(const engine::VariantMap& fields, std::string file, std::string pointer,
		ContentErrors& errors, std::shared_ptr<int> error_count)
	: _fields(&fields),
	  _file(std::move(file)),
	  _pointer(std::move(pointer)),
	  _errors(&errors),
	  _error_count(std::move(error_count)) {}

// An empty key means the object itself. At the top level, where the pointer is empty too, that is
// shown as "/".
std::string ContentReader::where(std::string_view key) const {
	const std::string pointer = key.empty() ? _pointer : engine::json_pointer_append(_pointer, key);
	return _file + ": " + (pointer.empty() ? std::string("/") : pointer);
}

void ContentReader::error(std::string_view key, std::string_view message) {
	++*_error_count;
	_errors->add_error(where(key) + ": " + std::string(message));
}

// Leaves the error counter alone, so a warning does not cost the entry its place.
void ContentReader::warning(std::string_view key, std::string_view message) {
	_errors->add_warning(where(key) + ": " + std::string(message));
}

const engine::Variant* ContentReader::_take(std::string_view key) {
	const engine::Variant* value = _fields->find(key);
	if (value) {
		// Noted before the type is checked, so a field of the wrong type is not reported a second
		// time as unknown.
		_read.emplace(key);
	}
	return value;
}

const engine::Variant* ContentReader::get_raw(std::string_view key) { return _take(key); }

void ContentReader::_wrong_type(std::string_view key, std::string_view expected, const engine::Variant& got) {
	std::string shown = got.to_string();
	if (shown.size() > 40) {
		// 37 characters plus three dots keep the shown value at 40.
		shown = shown.substr(0, 37) + "...";
	}
	error(key, "expected " + std::string(expected) + ", got " + std::string(engine::Variant::type_name(got.type())) +
					   " " + shown);
}

std::string ContentReader::get_string(std::string_view key, const std::string& fallback) {
	const engine::Variant* value = _take(key);
	if (!value) {
		return fallback;
	}
	if (!value->is_string()) {
		_wrong_type(key, "a text", *value);
		return fallback;
	}
	return value->as_string();
}

std::string ContentReader::require_string(std::string_view key) {
	// Only absence is reported here. A field that is present with the wrong type gets its single
	// error from the getter.
	if (!has(key)) {
		error(key, "missing required field");
		return "";
	}
	return get_string(key);
}

std::int64_t ContentReader::get_int(std::string_view key, std::int64_t fallback) {
	const engine::Variant* value = _take(key);
	if (!value) {
		return fallback;
	}
	if (value->is_int()) {
		return value->as_int();
	}
	// JSON numbers written as 3.0 are accepted as 3, while 3.5 is refused. Below 9.0e15 a double
	// still holds every whole number exactly, so the cast loses nothing.
	if (value->is_real() && std::isfinite(value->as_real()) && std::trunc(value->as_real()) == value->as_real() &&
			std::abs(value->as_real()) < 9.0e15) {
		return static_cast<std::int64_t>(value->as_real());
	}
	_wrong_type(key, "a whole number", *value);
	return fallback;
}

std::int64_t ContentReader::require_int(std::string_view key) {
	if (!has(key)) {
		error(key, "missing required field");
		return 0;
	}
	return get_int(key, 0);
}

double ContentReader::get_real(std::string_view key, double fallback) {
	const engine::Variant* value = _take(key);
	if (!value) {
		return fallback;
	}
	if (!value->is_number() || !std::isfinite(value->as_real())) {
		_wrong_type(key, "a number", *value);
		return fallback;
	}
	return value->as_real();
}

bool ContentReader::get_bool(std::string_view key, bool fallback) {
	const engine::Variant* value = _take(key);
	if (!value) {
		return fallback;
	}
	if (!value->is_bool()) {
		_wrong_type(key, "true or false", *value);
		return fallback;
	}
	return value->as_bool();
}

engine::Color ContentReader::get_color(std::string_view key, engine::Color fallback) {
	const engine::Variant* value = _take(key);
	if (!value) {
		return fallback;
	}
	engine::Color color;
	if (!engine::VariantCast<engine::Color>::from(*value, color)) {
		_wrong_type(key, "a colour (\"#rrggbb[aa]\" or [r, g, b(, a)])", *value);
		return fallback;
	}
	return color;
}

std::vector<std::string> ContentReader::get_string_list(std::string_view key) {
	std::vector<std::string> texts;
	const engine::Variant* value = _take(key);
	if (!value) {
		return texts;
	}
	if (!value->is_list()) {
		_wrong_type(key, "a list of texts", *value);
		return texts;
	}
	const engine::VariantList& list = value->as_list();
	for (std::size_t i = 0; i < list.size(); ++i) {
		if (!list[i].is_string()) {
			// where() appends a single key, but a member needs two steps, as in "/scenes/0", so
			// the error is counted and written by hand.
			const std::string pointer = engine::json_pointer_append(engine::json_pointer_append(_pointer, key), i);
			++*_error_count;
			_errors->add_error(_file + ": " + pointer + ": expected a text, got " +
							   std::string(engine::Variant::type_name(list[i].type())));
			// Bad members are skipped, so the result can be shorter than the list in the file and
			// later members move up.
			continue;
		}
		texts.push_back(list[i].as_string());
	}
	return texts;
}

std::vector<ContentReader> ContentReader::get_object_list(std::string_view key) {
	std::vector<ContentReader> readers;
	const engine::Variant* value = _take(key);
	if (!value) {
		return readers;
	}
	if (!value->is_list()) {
		_wrong_type(key, "a list of objects", *value);
		return readers;
	}
	const std::string list_pointer = engine::json_pointer_append(_pointer, key);
	const engine::VariantList& list = value->as_list();
	for (std::size_t i = 0; i < list.size(); ++i) {
		const std::string pointer = engine::json_pointer_append(list_pointer, i);
		if (!list[i].is_map()) {
			++*_error_count;
			_errors->add_error(_file + ": " + pointer + ": expected an object, got " +
							   std::string(engine::Variant::type_name(list[i].type())));
			continue;
		}
		// The child points into the parent's data and keeps its own record of read keys, so it
		// needs its own call to warn_unknown_keys.
		readers.push_back(ContentReader(list[i].as_map(), _file, pointer, *_errors, _error_count));
	}
	return readers;
}

std::optional<ContentReader> ContentReader::get_object(std::string_view key) {
	const engine::Variant* value = _take(key);
	if (!value) {
		return std::nullopt;
	}
	if (!value->is_map()) {
		_wrong_type(key, "an object", *value);
		return std::nullopt;
	}
	// The returned reader also refers to the parent's map, which must outlive it.
	return ContentReader(
			value->as_map(), _file, engine::json_pointer_append(_pointer, key), *_errors, _error_count);
}

void ContentReader::warn_unknown_keys() {
	for (const std::string& key : unread_keys()) {
		warning(key, "unknown field, ignored");
	}
}

// Compares against the keys read so far, so calling it before the last getter lists valid fields
// too.
std::vector<std::string> ContentReader::unread_keys() const {
	std::vector<std::string> keys;
	for (const auto& [key, value] : *_fields) {
		if (!_read.contains(key)) {
			keys.push_back(key);
		}
	}
	return keys;
}

} // namespace game
