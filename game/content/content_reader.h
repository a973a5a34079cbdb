#pragma once

#include "engine/core/math.h"
#include "engine/core/variant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ContentErrors;

// Reads one JSON object of a content file with checks: every optional field
// takes its default at the read site, a field of the wrong type or a missing
// required field is an error naming the file and the JSON pointer, and keys
// nobody read are warned about. Readers made for nested objects share their
// parent's verdict, so one bad effect deep inside an item fails the item.
//
//   ContentReader in(fields, "items/item_fairy.json", "", errors);
//   item.max_nb = in.get_int("max_nb", -1);
//   in.warn_unknown_keys();
//   if (!in.ok()) { /* skip the entry */ }
class ContentReader {
public:
	ContentReader(const engine::VariantMap& fields, std::string file, std::string pointer, ContentErrors& errors);

	const std::string& file() const { return _file; }
	const std::string& pointer() const { return _pointer; }
	const engine::VariantMap& fields() const { return *_fields; }
	// No error was reported through this reader, its parent or its children.
	bool ok() const { return *_error_count == 0; }

	bool has(std::string_view key) const { return _fields->has(key); }

	std::string get_string(std::string_view key, const std::string& fallback = "");
	std::string require_string(std::string_view key);
	std::int64_t get_int(std::string_view key, std::int64_t fallback);
	std::int64_t require_int(std::string_view key);
	double get_real(std::string_view key, double fallback);
	bool get_bool(std::string_view key, bool fallback);
	engine::Color get_color(std::string_view key, engine::Color fallback);
	// A list of texts; absent gives empty.
	std::vector<std::string> get_string_list(std::string_view key);

	// Readers of the objects of a list field (absent gives none; a member
	// that is not an object is an error and is left out).
	std::vector<ContentReader> get_object_list(std::string_view key);
	// The reader of an object field, nothing when absent (or not an object: an error).
	std::optional<ContentReader> get_object(std::string_view key);
	// The raw value, marked as read; null when absent.
	const engine::Variant* get_raw(std::string_view key);

	// Reports a problem with the field `key` ("" for the object itself).
	void error(std::string_view key, std::string_view message);
	void warning(std::string_view key, std::string_view message);
	// Warns about every key that no get_ call has read.
	void warn_unknown_keys();
	// The keys no get_ call has read, in the object's order.
	std::vector<std::string> unread_keys() const;
	// "file: /pointer/key", as messages show it.
	std::string where(std::string_view key) const;

private:
	ContentReader(const engine::VariantMap& fields, std::string file, std::string pointer, ContentErrors& errors,
			std::shared_ptr<int> error_count);
	const engine::Variant* _take(std::string_view key);
	void _wrong_type(std::string_view key, std::string_view expected, const engine::Variant& got);

	const engine::VariantMap* _fields;
	std::string _file;
	std::string _pointer;
	ContentErrors* _errors;
	std::shared_ptr<int> _error_count;
	std::set<std::string, std::less<>> _read;
};

} // namespace game
