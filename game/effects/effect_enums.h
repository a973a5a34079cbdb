#pragma once

#include "game/global/enum_names.h"

namespace game {

// How an effect writes into a player's effects dictionary. Records store the
// number; an unknown number behaves like SUM.
enum class StorageMethod : int {
	SUM = 0,
	KEY_VALUE = 1,
	REPLACE = 2,
	APPEND_KEY = 3,
	APPEND_KEY_VALUE = 4,
};

inline constexpr EnumName<StorageMethod> STORAGE_METHOD_NAMES[] = {
		{StorageMethod::SUM, "sum"},
		{StorageMethod::KEY_VALUE, "key_value"},
		{StorageMethod::REPLACE, "replace"},
		{StorageMethod::APPEND_KEY, "append_key"},
		{StorageMethod::APPEND_KEY_VALUE, "append_key_value"},
};

// Colour of one text argument. FROM_VALUE and FROM_ARG are resolved to
// POSITIVE, NEGATIVE or NEUTRAL before a line is built; OVERRIDE is the curse colour.
enum class Sign : int {
	POSITIVE = 0,
	NEGATIVE = 1,
	NEUTRAL = 2,
	FROM_VALUE = 3,
	FROM_ARG = 4,
	OVERRIDE = 5,
};

inline constexpr EnumName<Sign> SIGN_NAMES[] = {
		{Sign::POSITIVE, "positive"},
		{Sign::NEGATIVE, "negative"},
		{Sign::NEUTRAL, "neutral"},
		{Sign::FROM_VALUE, "from_value"},
		{Sign::FROM_ARG, "from_arg"},
		{Sign::OVERRIDE, "override"},
};

// What a custom argument rule shows in place of the argument.
enum class ArgValue : int {
	USUAL = 0,
	VALUE = 1,
	KEY = 2,
	UNIQUE_WEAPONS = 3,
	ADDITIONAL_WEAPONS = 4,
	TIER = 5,
	SCALING_STAT = 6,
	SCALING_STAT_VALUE = 7,
	MAX_NB_OF_WAVES = 8,
	TIER_IV_WEAPONS = 9,
	TIER_I_WEAPONS = 10,
	ABS_VALUE = 11,
};

inline constexpr EnumName<ArgValue> ARG_VALUE_NAMES[] = {
		{ArgValue::USUAL, "usual"},
		{ArgValue::VALUE, "value"},
		{ArgValue::KEY, "key"},
		{ArgValue::UNIQUE_WEAPONS, "unique_weapons"},
		{ArgValue::ADDITIONAL_WEAPONS, "additional_weapons"},
		{ArgValue::TIER, "tier"},
		{ArgValue::SCALING_STAT, "scaling_stat"},
		{ArgValue::SCALING_STAT_VALUE, "scaling_stat_value"},
		{ArgValue::MAX_NB_OF_WAVES, "max_nb_of_waves"},
		{ArgValue::TIER_IV_WEAPONS, "tier_iv_weapons"},
		{ArgValue::TIER_I_WEAPONS, "tier_i_weapons"},
		{ArgValue::ABS_VALUE, "abs_value"},
};

// How a custom argument rule writes its argument.
enum class Format : int {
	USUAL = 0,
	PERCENT = 1,
	ARG_VALUE_AS_NUMBER = 2,
	REMOVE_OPERATOR = 3,
};

inline constexpr EnumName<Format> FORMAT_NAMES[] = {
		{Format::USUAL, "usual"},
		{Format::PERCENT, "percent"},
		{Format::ARG_VALUE_AS_NUMBER, "arg_value_as_number"},
		{Format::REMOVE_OPERATOR, "remove_operator"},
};

} // namespace game
