#pragma once

#include "game/effects/items/gain_stat_for_every_stat_effect.h"

#include <string>

namespace game {

// A weapon stat that grows with another stat: the weapon's stat
// `increased_stat_name` gains the scaling bonus of `value`, `stat_scaled`
// and `nb_stat_scaled` over permanent stats only. Read by the weapon stat
// computation from the weapon's effects; changes nothing in the dictionary.
class WeaponGainStatForEveryStatEffect : public GainStatForEveryStatEffect {
	GAME_EFFECT(WeaponGainStatForEveryStatEffect, GainStatForEveryStatEffect, "weapon_gain_stat_for_every_stat")
public:
	std::string increased_stat_name;

	void apply(int player_index) override;
	void unapply(int player_index) override;
};

} // namespace game
