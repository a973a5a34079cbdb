#pragma once

#include "game/effects/items/stat_bonus_effect.h"

#include <string>

namespace game {

// A bonus for the weapons of one family: files [weapon_id, stat_name, value]
// under "weapon_bonus"; the weapon stat computation adds `value` to the
// stat `stat_name` of each weapon whose `weapon_id` matches.
class WeaponBonusEffect : public StatBonusEffect {
	GAME_EFFECT(WeaponBonusEffect, StatBonusEffect, "weapon_bonus")
public:
	std::string weapon_name; // text key shown
	std::string weapon_id;

	// `value`; the translated displayed stat; the translated weapon name.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::Variant _bonus_target() const override { return weapon_id; }
	std::string _list_key() const override;
};

} // namespace game
