#pragma once

#include "game/global/enum_names.h"

namespace game {

// Shop tiers 0 to 3; the danger tiers colour difficulty levels in menus
// (level 0 with DANGER_0, level d with tier d). Content uses 0 to 5.
// Entries keep their tier as a whole number: `Tier::RARE`.
struct Tier {
	enum Value : int {
		COMMON = 0,
		UNCOMMON = 1,
		RARE = 2,
		LEGENDARY = 3,
		DANGER_4 = 4,
		DANGER_5 = 5,
		DANGER_0 = 6,
	};
};

// The kind of a catalogue entry; -1 for entries of none (difficulties).
enum class Category : int {
	NONE = -1,
	ITEM = 0,
	WEAPON = 1,
	CHALLENGE = 2,
};

// Kind of a special wave.
enum class EliteType : int {
	ELITE = 0,
	HORDE = 1,
};

// What completing a challenge unlocks.
enum class RewardType : int {
	ITEM = 0,
	WEAPON = 1,
	ZONE = 2,
	STARTING_WEAPON = 3,
	CONSUMABLE = 4,
	UPGRADE = 5,
	CHARACTER = 6,
	DIFFICULTY = 7,
};

// Content writes these lower case; menus show them upper case.
inline constexpr EnumName<RewardType> REWARD_TYPE_NAMES[] = {
		{RewardType::ITEM, "item"},
		{RewardType::WEAPON, "weapon"},
		{RewardType::ZONE, "zone"},
		{RewardType::STARTING_WEAPON, "starting_weapon"},
		{RewardType::CONSUMABLE, "consumable"},
		{RewardType::UPGRADE, "upgrade"},
		{RewardType::CHARACTER, "character"},
		{RewardType::DIFFICULTY, "difficulty"},
};

enum class WeaponType : int {
	MELEE = 0,
	RANGED = 1,
};

inline constexpr EnumName<WeaponType> WEAPON_TYPE_NAMES[] = {
		{WeaponType::MELEE, "melee"},
		{WeaponType::RANGED, "ranged"},
};

} // namespace game
