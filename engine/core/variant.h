#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Variant;
class VariantMap;
using VariantList = std::vector<Variant>;

namespace detail {
// Lets string-keyed hash maps be searched with a string_view, without a copy.
struct StringHash {
	using is_transparent = void;
	std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// A heap box with value semantics, so a Variant can hold a map of Variants.
template <class T>
class Box {
public:
	Box() : _p(std::make_unique<T>()) {}
	explicit Box(T value) : _p(std::make_unique<T>(std::move(value))) {}
	Box(const Box& other) : _p(std::make_unique<T>(*other._p)) {}
	Box(Box&& other) noexcept = default;
	Box& operator=(const Box& other) {
		if (this != &other) {
			*_p = *other._p;
		}
		return *this;
	}
	Box& operator=(Box&& other) noexcept = default;
	~Box() = default;
	T& operator*() { return *_p; }
	const T& operator*() const { return *_p; }

private:
	std::unique_ptr<T> _p;
};
} // namespace detail

// A dynamically typed value: null, bool, whole number, real, string, list,
// ordered string-keyed map, or object reference. Containers are values:
// copying a Variant copies its lists and maps (a deep copy) and shares the
// objects it names. Numbers compare by value across kinds (3 == 3.0).
class Variant {
public:
	enum class Type { NIL, BOOL, INT, REAL, STRING, LIST, MAP, OBJECT };

	Variant();
	Variant(std::nullptr_t);
	Variant(bool value);
	Variant(int value);
	Variant(unsigned value);
	Variant(long value);
	Variant(long long value);
	Variant(unsigned long value);
	Variant(unsigned long long value);
	Variant(float value);
	Variant(double value);
	Variant(const char* value);
	Variant(std::string value);
	Variant(std::string_view value);
	Variant(VariantList value);
	Variant(VariantMap value);
	Variant(ObjectRef value);
	Variant(const Object* object);
	template <class T>
		requires std::is_base_of_v<Object, T>
	Variant(std::shared_ptr<T> owned) : Variant(ObjectRef(std::static_pointer_cast<Object>(std::move(owned)))) {}

	Variant(const Variant& other);
	Variant(Variant&& other) noexcept;
	Variant& operator=(const Variant& other);
	Variant& operator=(Variant&& other) noexcept;
	~Variant();

	Type type() const { return static_cast<Type>(_value.index()); }
	bool is_nil() const { return type() == Type::NIL; }
	bool is_bool() const { return type() == Type::BOOL; }
	bool is_int() const { return type() == Type::INT; }
	bool is_real() const { return type() == Type::REAL; }
	bool is_number() const { return is_int() || is_real(); }
	bool is_string() const { return type() == Type::STRING; }
	bool is_list() const { return type() == Type::LIST; }
	bool is_map() const { return type() == Type::MAP; }
	bool is_object() const { return type() == Type::OBJECT; }

	// Conversions answer a neutral value for the wrong kind (false, 0, "",
	// an empty list or map, null object); they never fail.
	bool as_bool() const;       // numbers: non-zero; strings: non-empty; containers: non-empty
	std::int64_t as_int() const; // reals are cut toward zero, bools are 0 or 1
	double as_real() const;
	const std::string& as_string() const; // "" unless a string; see to_string()
	const VariantList& as_list() const;
	const VariantMap& as_map() const;
	VariantList& as_list(); // a wrong kind is first replaced with an empty list
	VariantMap& as_map();   // a wrong kind is first replaced with an empty map
	ObjectRef as_object_ref() const;
	Object* as_object() const;
	template <class T>
	T* as() const {
		return dynamic_cast<T*>(as_object());
	}

	// Readable text of any value: 3, 2.5, "text" as text, [1, 2], {"a": 1}.
	std::string to_string() const;
	// Same as the copy; named for readers coming from scripts.
	Variant duplicate() const { return *this; }

	friend bool operator==(const Variant& a, const Variant& b);
	friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }

	static std::string_view type_name(Type type);

private:
	std::variant<std::monostate, bool, std::int64_t, double, std::string, VariantList, detail::Box<VariantMap>,
			ObjectRef>
			_value;
};

// String-keyed map that keeps insertion order (for stable saves and texts)
// with constant-time lookup. Equality ignores order.
class VariantMap {
public:
	using Entry = std::pair<std::string, Variant>;

	VariantMap() = default;
	VariantMap(std::initializer_list<Entry> entries);

	std::size_t size() const { return _entries.size(); }
	bool empty() const { return _entries.empty(); }
	bool has(std::string_view key) const;
	// Null when absent.
	const Variant* find(std::string_view key) const;
	Variant* find(std::string_view key);
	// The value, or `fallback` when absent.
	Variant get(std::string_view key, const Variant& fallback = Variant()) const;
	// Inserts null when absent (at the end), like a script dictionary.
	Variant& operator[](std::string_view key);
	void set(std::string_view key, Variant value) { (*this)[key] = std::move(value); }
	bool erase(std::string_view key);
	void clear();
	std::vector<std::string> keys() const;

	auto begin() const { return _entries.begin(); }
	auto end() const { return _entries.end(); }
	auto begin() { return _entries.begin(); }
	auto end() { return _entries.end(); }

	friend bool operator==(const VariantMap& a, const VariantMap& b);

private:
	std::vector<Entry> _entries;
	std::unordered_map<std::string, std::size_t, detail::StringHash, std::equal_to<>> _index;
};

inline Variant::Variant(const Variant& other) = default;
inline Variant::Variant(Variant&& other) noexcept = default;
inline Variant& Variant::operator=(const Variant& other) = default;
inline Variant& Variant::operator=(Variant&& other) noexcept = default;
inline Variant::~Variant() = default;

} // namespace engine
