#pragma once

#include "game/effects/entry_list_effect.h"

#include <string>

namespace game {

// Damage on an event (gold picked up, death, heal, dodge): with a chance of
// `chance` percent, `value` percent of the player's stat `key` is dealt.
// Files [key, value, chance, tracking_text] under `custom_key`.
class ChanceStatDamageEffect : public EntryListEffect {
	GAME_EFFECT(ChanceStatDamageEffect, EntryListEffect, "chance_stat_damage")
public:
	int chance = 3;
	std::string tracking_text; // the tracked value credited with the damage; may be empty

	// `chance`; the damage; the scaling-stat text.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::VariantList _entry() const override;
};

} // namespace game
