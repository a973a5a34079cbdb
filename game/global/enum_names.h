#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace game {

// One enumerator and the name content files write for it. A table of these
// is the one place an enum's names live; it reads both ways, so its order
// does not have to follow the enum's:
//
//   inline constexpr EnumName<WeaponType> WEAPON_TYPE_NAMES[] = {
//   		{WeaponType::MELEE, "melee"}, {WeaponType::RANGED, "ranged"}};
//   enum_name(WEAPON_TYPE_NAMES, WeaponType::RANGED); // "ranged"
//   enum_from_name(WEAPON_TYPE_NAMES, "melee");       // WeaponType::MELEE
template <class E>
struct EnumName {
	E value;
	std::string_view name;
};

// The name of `value`, empty when the table lacks it.
template <class E>
constexpr std::string_view enum_name(std::span<const EnumName<E>> table, E value) {
	for (const EnumName<E>& entry : table) {
		if (entry.value == value) {
			return entry.name;
		}
	}
	return {};
}

template <class E>
constexpr std::optional<E> enum_from_name(std::span<const EnumName<E>> table, std::string_view name) {
	for (const EnumName<E>& entry : table) {
		if (entry.name == name) {
			return entry.value;
		}
	}
	return std::nullopt;
}

// The enumerator whose number is `number`, nothing when the table lacks it.
template <class E>
constexpr std::optional<E> enum_from_number(std::span<const EnumName<E>> table, long long number) {
	for (const EnumName<E>& entry : table) {
		if (static_cast<long long>(entry.value) == number) {
			return entry.value;
		}
	}
	return std::nullopt;
}

template <class E, std::size_t N>
constexpr std::string_view enum_name(const EnumName<E> (&table)[N], E value) {
	return enum_name(std::span<const EnumName<E>>(table), value);
}

template <class E, std::size_t N>
constexpr std::optional<E> enum_from_name(const EnumName<E> (&table)[N], std::string_view name) {
	return enum_from_name(std::span<const EnumName<E>>(table), name);
}

template <class E, std::size_t N>
constexpr std::optional<E> enum_from_number(const EnumName<E> (&table)[N], long long number) {
	return enum_from_number(std::span<const EnumName<E>>(table), number);
}

} // namespace game
