/*
 * Implements a tagged value over std::variant and the insertion-ordered map it can hold.
 * Conversions, text output and equality branch on type(), which is the variant's index, so the
 * Type enumerators must stay in the order of the alternatives. Lists and maps nest Variants, so
 * to_string and == recurse through their elements. VariantMap pairs a vector of entries with a
 * hash index from key to position, and each change of keys must update both.
 */
#include "engine/core/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

Variant::Variant() = default;
Variant::Variant(std::nullptr_t) {}
Variant::Variant(bool value) : _value(value) {}
Variant::Variant(int value) : _value(std::int64_t{value}) {}
Variant::Variant(unsigned value) : _value(std::int64_t{value}) {}
Variant::Variant(long value) : _value(std::int64_t{value}) {}
Variant::Variant(long long value) : _value(std::int64_t{value}) {}
// Values above INT64_MAX wrap round: 18446744073709551615 is stored as -1.
Variant::Variant(unsigned long value) : _value(static_cast<std::int64_t>(value)) {}
Variant::Variant(unsigned long long value) : _value(static_cast<std::int64_t>(value)) {}
Variant::Variant(float value) : _value(double{value}) {}
Variant::Variant(double value) : _value(value) {}
// A null pointer gives an empty string, not nil, since std::string cannot be built from null.
Variant::Variant(const char* value) : _value(std::string(value ? value : "")) {}
Variant::Variant(std::string value) : _value(std::move(value)) {}
Variant::Variant(std::string_view value) : _value(std::string(value)) {}
Variant::Variant(VariantList value) : _value(std::move(value)) {}
Variant::Variant(VariantMap value) : _value(detail::Box<VariantMap>(std::move(value))) {}
Variant::Variant(ObjectRef value) : _value(std::move(value)) {}
// The type is OBJECT even for a null pointer, so is_nil() stays false; a literal nullptr picks the
// NIL constructor instead.
Variant::Variant(const Object* object) : _value(ObjectRef(object)) {}

bool Variant::as_bool() const {
	switch (type()) {
	case Type::NIL: return false;
	case Type::BOOL: return std::get<bool>(_value);
	case Type::INT: return std::get<std::int64_t>(_value) != 0;
	case Type::REAL: return std::get<double>(_value) != 0.0;
	case Type::STRING: return !std::get<std::string>(_value).empty();
	case Type::LIST: return !std::get<VariantList>(_value).empty();
	case Type::MAP: return !(*std::get<detail::Box<VariantMap>>(_value)).empty();
	case Type::OBJECT: return std::get<ObjectRef>(_value).is_valid();
	}
	return false;
}

std::int64_t Variant::as_int() const {
	switch (type()) {
	case Type::BOOL: return std::get<bool>(_value) ? 1 : 0;
	case Type::INT: return std::get<std::int64_t>(_value);
	case Type::REAL: {
		double real = std::get<double>(_value);
		// Casting NaN or an out-of-range double to an integer is undefined, so those are settled
		// first. Infinities answer 0, not a limit.
		if (!std::isfinite(real)) {
			return 0;
		}
		// The bound lies a little under 2^63 (about 9.223e18), so 9.21e18 already answers
		// INT64_MAX although it would fit.
		if (real >= 9.2e18) {
			return INT64_MAX;
		}
		if (real <= -9.2e18) {
			return INT64_MIN;
		}
		return static_cast<std::int64_t>(real);
	}
	default: return 0;
	}
}

double Variant::as_real() const {
	switch (type()) {
	case Type::BOOL: return std::get<bool>(_value) ? 1.0 : 0.0;
	case Type::INT: return static_cast<double>(std::get<std::int64_t>(_value));
	case Type::REAL: return std::get<double>(_value);
	default: return 0.0;
	}
}

const std::string& Variant::as_string() const {
	// Being static, the fallback outlives the call, so the reference returned for a wrong kind
	// stays valid.
	static const std::string empty;
	if (auto* text = std::get_if<std::string>(&_value)) {
		return *text;
	}
	return empty;
}

const VariantList& Variant::as_list() const {
	static const VariantList empty;
	if (auto* list = std::get_if<VariantList>(&_value)) {
		return *list;
	}
	return empty;
}

const VariantMap& Variant::as_map() const {
	static const VariantMap empty;
	if (auto* map = std::get_if<detail::Box<VariantMap>>(&_value)) {
		return **map;
	}
	return empty;
}

// Overload resolution picks this version on a non-const Variant even for a mere read: one holding
// 5 becomes [] and the 5 is lost.
VariantList& Variant::as_list() {
	if (!is_list()) {
		_value = VariantList();
	}
	return std::get<VariantList>(_value);
}

VariantMap& Variant::as_map() {
	if (!is_map()) {
		_value = detail::Box<VariantMap>();
	}
	return *std::get<detail::Box<VariantMap>>(_value);
}

ObjectRef Variant::as_object_ref() const {
	if (auto* ref = std::get_if<ObjectRef>(&_value)) {
		return *ref;
	}
	return {};
}

Object* Variant::as_object() const {
	if (auto* ref = std::get_if<ObjectRef>(&_value)) {
		return ref->get();
	}
	return nullptr;
}

namespace {

std::string real_to_string(double value) {
	if (std::isnan(value)) {
		return "nan";
	}
	if (std::isinf(value)) {
		return value > 0 ? "inf" : "-inf";
	}
	char buffer[64];
	// Without a precision, to_chars writes the shortest digits that read back as the same double:
	// 0.1 gives 0.1, and 2.0 gives 2, like the integer. It adds no terminator, so result.ptr marks
	// the end.
	auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
	std::string text(buffer, result.ptr);
	return text;
}

} // namespace

std::string Variant::to_string() const {
	switch (type()) {
	case Type::NIL: return "null";
	case Type::BOOL: return std::get<bool>(_value) ? "true" : "false";
	case Type::INT: return std::to_string(std::get<std::int64_t>(_value));
	case Type::REAL: return real_to_string(std::get<double>(_value));
	case Type::STRING: return std::get<std::string>(_value);
	case Type::LIST: {
		std::string text = "[";
		bool first = true;
		for (const Variant& element : std::get<VariantList>(_value)) {
			text += first ? "" : ", ";
			text += element.is_string() ? "\"" + element.as_string() + "\"" : element.to_string();
			first = false;
		}
		return text + "]";
	}
	case Type::MAP: {
		std::string text = "{";
		bool first = true;
		for (const auto& [key, element] : as_map()) {
			text += first ? "\"" : ", \"";
			text += key + "\": ";
			text += element.is_string() ? "\"" + element.as_string() + "\"" : element.to_string();
			first = false;
		}
		return text + "}";
	}
	case Type::OBJECT: {
		const ObjectRef& ref = std::get<ObjectRef>(_value);
		if (Object* object = ref.get()) {
			return "[" + std::string(object->get_class()) + ":" + std::to_string(ref.id()) + "]";
		}
		// A non-zero id without a live object tells a reference whose object is gone from one that
		// names none.
		return ref.id() == 0 ? "[Object:null]" : "[Freed Object]";
	}
	}
	return {};
}

bool operator==(const Variant& a, const Variant& b) {
	if (a.is_number() && b.is_number()) {
		// Two integers skip the double path, which would merge neighbours above 2^53:
		// 9007199254740993 and 9007199254740992 differ here but are equal as doubles.
		if (a.is_int() && b.is_int()) {
			return a.as_int() == b.as_int();
		}
		return a.as_real() == b.as_real();
	}
	if (a.type() != b.type()) {
		return false;
	}
	switch (a.type()) {
	case Variant::Type::NIL: return true;
	case Variant::Type::BOOL: return a.as_bool() == b.as_bool();
	case Variant::Type::STRING: return a.as_string() == b.as_string();
	case Variant::Type::LIST: return a.as_list() == b.as_list();
	case Variant::Type::MAP: return a.as_map() == b.as_map();
	case Variant::Type::OBJECT: return a.as_object_ref() == b.as_object_ref();
	default: return false;
	}
}

std::string_view Variant::type_name(Type type) {
	switch (type) {
	case Type::NIL: return "null";
	case Type::BOOL: return "bool";
	case Type::INT: return "int";
	case Type::REAL: return "real";
	case Type::STRING: return "string";
	case Type::LIST: return "list";
	case Type::MAP: return "map";
	case Type::OBJECT: return "object";
	}
	return "?";
}

// A repeated key keeps its first position and takes the last value: a:1, b:2, a:3 becomes a:3,
// b:2.
VariantMap::VariantMap(std::initializer_list<Entry> entries) {
	for (const auto& [key, value] : entries) {
		set(key, value);
	}
}

bool VariantMap::has(std::string_view key) const { return _index.find(key) != _index.end(); }

// The pointer leads into the entry vector, so inserting or erasing can invalidate it.
const Variant* VariantMap::find(std::string_view key) const {
	auto it = _index.find(key);
	return it == _index.end() ? nullptr : &_entries[it->second].second;
}

Variant* VariantMap::find(std::string_view key) {
	auto it = _index.find(key);
	return it == _index.end() ? nullptr : &_entries[it->second].second;
}

Variant VariantMap::get(std::string_view key, const Variant& fallback) const {
	const Variant* value = find(key);
	return value ? *value : fallback;
}

Variant& VariantMap::operator[](std::string_view key) {
	std::string owned(key);
	auto it = _index.find(owned);
	if (it != _index.end()) {
		return _entries[it->second].second;
	}
	// The size before the append is the new entry's position, so the index is filled first: with
	// two entries present, the new key maps to 2.
	_index.emplace(owned, _entries.size());
	_entries.emplace_back(std::move(owned), Variant());
	return _entries.back().second;
}

bool VariantMap::erase(std::string_view key) {
	auto it = _index.find(key);
	if (it == _index.end()) {
		return false;
	}
	std::size_t position = it->second;
	_index.erase(it);
	_entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
	// Entries behind the gap moved down one place, so their positions are rewritten: erasing a
	// from a, b, c leaves b at 0 and c at 1.
	for (std::size_t i = position; i < _entries.size(); ++i) {
		_index[_entries[i].first] = i;
	}
	return true;
}

void VariantMap::clear() {
	_entries.clear();
	_index.clear();
}

std::vector<std::string> VariantMap::keys() const {
	std::vector<std::string> result;
	result.reserve(_entries.size());
	for (const auto& entry : _entries) {
		result.push_back(entry.first);
	}
	return result;
}

bool operator==(const VariantMap& a, const VariantMap& b) {
	if (a.size() != b.size()) {
		return false;
	}
	// Sizes match and keys are unique within a map, so finding each key of a in b also rules out
	// extras in b.
	for (const auto& [key, value] : a) {
		const Variant* other = b.find(key);
		if (!other || !(*other == value)) {
			return false;
		}
	}
	return true;
}

} // namespace engine
