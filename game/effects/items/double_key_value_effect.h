#pragma once

#include "game/effects/entry_list_effect.h"

#include <cstdint>
#include <string>

namespace game {

// A counted entry [key, amount, key2, value2] under `custom_key`: equal
// effects (same key, key2 and value2) share one entry whose amount is the
// sum of their values; the entry leaves when the amount is back at 0. For
// "gain_stat_for_equipped_item_with_stat" the stat `key` grows by the
// amount each time an item raising the stat `key2` is equipped.
class DoubleKeyValueEffect : public EntryListEffect {
	GAME_EFFECT(DoubleKeyValueEffect, EntryListEffect, "double_key_value")
public:
	std::string key2;
	std::int64_t value2 = 0;

	// `value`; the translated key; `value2`; the translated `key2`.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::VariantList _entry() const override;
	Filing _filing() const override { return Filing::COUNTED; }
};

} // namespace game
