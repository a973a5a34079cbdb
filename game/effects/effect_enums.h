#pragma once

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

// How a custom argument rule writes its argument.
enum class Format : int {
	USUAL = 0,
	PERCENT = 1,
	ARG_VALUE_AS_NUMBER = 2,
	REMOVE_OPERATOR = 3,
};

} // namespace game
