#pragma once

#include "game/effects/entry_list_effect.h"

#include <cstdint>

namespace game {

// An effect with a second number. With a custom key (or the KEY_VALUE
// storage) it files [key, value, value2] under `custom_key`; otherwise
// [value, value2] under `key`.
class DoubleValueEffect : public EntryListEffect {
	GAME_EFFECT(DoubleValueEffect, EntryListEffect, "double_value")
public:
	std::int64_t value2 = 0;

	// `value`; the translated key; `value2`.
	std::vector<std::string> get_args(int player_index) const override;

protected:
	// The list the entry goes into and the entry, from the current fields.
	std::string _list_key() const override;
	engine::VariantList _entry() const override;
};

} // namespace game
