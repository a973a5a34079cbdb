#pragma once

#include "game/effects/items/stat_bonus_effect.h"

#include <string>

namespace game {

// A bonus for every weapon counting for the set `set_id`: files
// [set_id, stat_name, value] under "weapon_class_bonus", which the weapon
// stat computation reads ("stat_percent_damage" grows the set's damage
// bonus by value / 100; "lifesteal" and "crit_damage" grow by value / 100).
class ClassBonusEffect : public StatBonusEffect {
	GAME_EFFECT(ClassBonusEffect, StatBonusEffect, "class_bonus")
public:
	std::string set_id;

	// `value`; the translated displayed stat; the set's translated name.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::Variant _bonus_target() const override { return set_id; }
	std::string _list_key() const override;
};

} // namespace game
