#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// How a typed value travels in a Variant: what scene and resource files hold
// and what deferred property sets carry. Whole numbers read from JSON arrive
// as reals; an int property takes a real only when it has no fraction and
// fits the property's type, an enum one only a value of its list.
// Vectors are [x, y]; colours are "#rrggbb[aa]" or [r, g, b(, a)].
template <class T, class = void>
struct VariantCast;

template <>
struct VariantCast<Variant> {
	static constexpr std::string_view type_name = "any";
	static Variant to(const Variant& value) { return value; }
	static bool from(const Variant& value, Variant& out) {
		out = value;
		return true;
	}
};

template <>
struct VariantCast<bool> {
	static constexpr std::string_view type_name = "bool";
	static Variant to(bool value) { return value; }
	static bool from(const Variant& value, bool& out) {
		if (!value.is_bool()) {
			return false;
		}
		out = value.as_bool();
		return true;
	}
};

template <class T>
struct VariantCast<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
	static constexpr std::string_view type_name = "int";
	static Variant to(T value) { return static_cast<long long>(value); }
	// Refuses a value with a fraction or one that does not fit T, rather
	// than wrapping it.
	static bool from(const Variant& value, T& out) {
		std::int64_t whole = 0;
		if (value.is_int()) {
			whole = value.as_int();
		} else if (value.is_real()) {
			// Compared before the cast, which is only defined inside the range.
			const double real = value.as_real();
			if (!(real >= -0x1p63 && real < 0x1p63) || real != std::trunc(real)) {
				return false;
			}
			whole = static_cast<std::int64_t>(real);
		} else {
			return false;
		}
		if (!std::in_range<T>(whole)) {
			return false;
		}
		out = static_cast<T>(whole);
		return true;
	}
	static std::string range() {
		return "from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
			   std::to_string(std::numeric_limits<T>::max());
	}
};

// An enum property takes the whole numbers 0 to enum_value_count(E{}) - 1.
// An enum a class exposes declares its count beside itself, found by
// argument-dependent lookup (a friend inside the class for a nested enum):
//   enum class ProcessMode { INHERIT, PAUSABLE, ALWAYS };
//   constexpr int enum_value_count(ProcessMode) { return 3; }
// An enum without one takes any value of its underlying type.
template <class T>
struct VariantCast<T, std::enable_if_t<std::is_enum_v<T>>> {
	static constexpr std::string_view type_name = "int";
	static Variant to(T value) { return static_cast<long long>(value); }
	static bool from(const Variant& value, T& out) {
		using Raw = std::underlying_type_t<T>;
		Raw raw{};
		if (!VariantCast<Raw>::from(value, raw)) {
			return false;
		}
		if constexpr (has_count) {
			if (raw < 0 || raw >= enum_value_count(T{})) {
				return false;
			}
		}
		out = static_cast<T>(raw);
		return true;
	}
	static std::string range() {
		if constexpr (has_count) {
			return "from 0 to " + std::to_string(enum_value_count(T{}) - 1);
		} else {
			return VariantCast<std::underlying_type_t<T>>::range();
		}
	}

private:
	static constexpr bool has_count = requires { enum_value_count(T{}); };
};

template <class T>
struct VariantCast<T, std::enable_if_t<std::is_floating_point_v<T>>> {
	static constexpr std::string_view type_name = "real";
	static Variant to(T value) { return static_cast<double>(value); }
	static bool from(const Variant& value, T& out) {
		if (!value.is_number()) {
			return false;
		}
		out = static_cast<T>(value.as_real());
		return true;
	}
};

template <>
struct VariantCast<std::string> {
	static constexpr std::string_view type_name = "string";
	static Variant to(const std::string& value) { return value; }
	static bool from(const Variant& value, std::string& out) {
		if (!value.is_string()) {
			return false;
		}
		out = value.as_string();
		return true;
	}
};

template <>
struct VariantCast<Vector2> {
	static constexpr std::string_view type_name = "Vector2";
	static Variant to(const Vector2& value) { return VariantList{value.x, value.y}; }
	static bool from(const Variant& value, Vector2& out);
};

template <>
struct VariantCast<Color> {
	static constexpr std::string_view type_name = "Color";
	static Variant to(const Color& value) { return "#" + value.to_html(); }
	static bool from(const Variant& value, Color& out);
};

template <>
struct VariantCast<VariantList> {
	static constexpr std::string_view type_name = "list";
	static Variant to(const VariantList& value) { return value; }
	static bool from(const Variant& value, VariantList& out) {
		if (!value.is_list()) {
			return false;
		}
		out = value.as_list();
		return true;
	}
};

template <>
struct VariantCast<VariantMap> {
	static constexpr std::string_view type_name = "map";
	static Variant to(const VariantMap& value) { return value; }
	static bool from(const Variant& value, VariantMap& out) {
		if (!value.is_map()) {
			return false;
		}
		out = value.as_map();
		return true;
	}
};

// A property a class exposes to scene files, resource files and deferred sets.
struct PropertyInfo {
	std::string name;
	std::string_view type_name; // "real", "Vector2", ... for error messages
	std::string range;          // the whole numbers it takes, "from 0 to 2"; empty for other types
	std::function<Variant(const Object&)> get;
	// False when the value has the wrong type (the object is unchanged).
	std::function<bool(Object&, const Variant&)> set;
	// The setter without a Variant: `set_typed(object, &value)` with a value
	// of exactly `value_type`, for callers that set the same property often.
	const std::type_info* value_type = nullptr;
	std::function<void(Object&, const void*)> set_typed;
	// The value a Variant gives, made once for `set_typed` (null when the
	// Variant has the wrong type): a scene sets the same values on every copy.
	std::function<std::shared_ptr<const void>(const Variant&)> convert;
};

struct ClassInfo {
	std::string name;
	std::string base; // empty for Object
	std::function<std::unique_ptr<Object>()> create; // null for classes that can't be made from a file
	std::vector<PropertyInfo> properties;
	// Checks of a whole set of values read from a scene file; empty when
	// they agree. Scene files log what they answer (the file is still read).
	std::vector<std::function<std::string(const Object&)>> checks;
	// Functions without arguments that files may name (animation method keys).
	std::vector<std::pair<std::string, std::function<void(Object&)>>> methods;
};

// The registry of classes that files can name: node classes for scene files,
// resource classes for resource files, each with its exported properties.
// Classes register once at start-up (see register_core_types), before any
// scene is loaded:
//   ClassDB::get().register_class<Timer>()
//       .property("wait_time", &Timer::get_wait_time, &Timer::set_wait_time)
//       .property("one_shot", &Timer::is_one_shot, &Timer::set_one_shot);
// A class must be registered after its base; lookups climb the base chain.
class ClassDB {
public:
	template <class T>
	class Builder {
	public:
		explicit Builder(ClassInfo& info) : _info(info) {}

		template <class G, class S>
		Builder& property(std::string name, G getter, S setter) {
			using Value = std::decay_t<std::invoke_result_t<G, const T&>>;
			PropertyInfo property;
			property.name = std::move(name);
			property.type_name = VariantCast<Value>::type_name;
			if constexpr (requires { VariantCast<Value>::range(); }) {
				property.range = VariantCast<Value>::range();
			}
			property.get = [getter](const Object& object) {
				return VariantCast<Value>::to(std::invoke(getter, static_cast<const T&>(object)));
			};
			property.set = [setter](Object& object, const Variant& value) {
				Value typed{};
				if (!VariantCast<Value>::from(value, typed)) {
					return false;
				}
				std::invoke(setter, static_cast<T&>(object), typed);
				return true;
			};
			property.value_type = &typeid(Value);
			property.set_typed = [setter](Object& object, const void* value) {
				std::invoke(setter, static_cast<T&>(object), *static_cast<const Value*>(value));
			};
			property.convert = [](const Variant& value) -> std::shared_ptr<const void> {
				auto typed = std::make_shared<Value>();
				if (!VariantCast<Value>::from(value, *typed)) {
					return nullptr;
				}
				return typed;
			};
			_info.properties.push_back(std::move(property));
			++ClassDB::get()._generation;
			return *this;
		}

		// A check of values that are only wrong together (a list shorter than
		// a count): `check(object)` gives a message, or empty when all is well.
		template <class F>
		Builder& check(F check) {
			_info.checks.push_back([check](const Object& object) { return check(static_cast<const T&>(object)); });
			return *this;
		}

		// A function without arguments that files may call by name:
		// .method("shoot", &Enemy::shoot).
		template <class M>
		Builder& method(std::string name, M member) {
			_info.methods.emplace_back(
					std::move(name), [member](Object& object) { std::invoke(member, static_cast<T&>(object)); });
			return *this;
		}

	private:
		ClassInfo& _info;
	};

	static ClassDB& get();

	template <class T>
	Builder<T> register_class() {
		std::function<std::unique_ptr<Object>()> create;
		if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
			create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
		}
		std::string base;
		if constexpr (!std::is_same_v<T, Object>) {
			base = std::string(T::Super::class_static_name());
		}
		return Builder<T>(_add(std::string(T::class_static_name()), std::move(base), std::move(create)));
	}

	// Changes whenever a class or property is registered: a PropertyInfo
	// found before is only safe to keep while it stays the same.
	std::uint64_t generation() const { return _generation; }

	bool class_exists(std::string_view name) const { return _find(name) != nullptr; }
	// The class's record, or null; it stays at its address for good (a class
	// registered again is changed in place).
	const ClassInfo* find_class(std::string_view name) const { return _find(name); }
	// True when `name` is `ancestor` or inherits from it.
	bool is_parent_class(std::string_view name, std::string_view ancestor) const;
	// A new object of that class, or null when unknown or not creatable.
	std::unique_ptr<Object> instantiate(std::string_view name) const;
	bool can_instantiate(std::string_view name) const;

	// Looks in the class and then its bases.
	const PropertyInfo* find_property(std::string_view class_name, std::string_view property) const;
	// Every property of the class, bases first.
	std::vector<const PropertyInfo*> list_properties(std::string_view class_name) const;

	// Sets a property by name on the object's own class. On failure returns
	// false and says why in `error` (unknown property or wrong type).
	bool set_property(Object& object, std::string_view property, const Variant& value,
					  std::string* error = nullptr) const;
	// Null when the class has no such property.
	Variant get_property(const Object& object, std::string_view property) const;
	// Whether the class or a base names a function `method` (see Builder::method).
	bool has_method(std::string_view class_name, std::string_view method) const;
	// Whether any registered class names a function `method`.
	bool is_method_known(std::string_view method) const;
	// Calls `method` of the object's class chain; false when it names none.
	bool call_method(Object& object, std::string_view method) const;
	// The messages of the checks of the class and its bases, bases first.
	std::vector<std::string> check_values(const Object& object, std::string_view class_name) const;

private:
	ClassInfo& _add(std::string name, std::string base, std::function<std::unique_ptr<Object>()> create);
	const ClassInfo* _find(std::string_view name) const;

	std::unordered_map<std::string, std::unique_ptr<ClassInfo>, detail::StringHash, std::equal_to<>> _classes;
	std::uint64_t _generation = 0;
};

// Registers the engine core's classes; safe to call more than once.
void register_core_types();

} // namespace engine
