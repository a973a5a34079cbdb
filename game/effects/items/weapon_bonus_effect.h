#pragma once

#include "game/effects/entry_list_effect.h"

#include <string>

namespace game {

// A bonus for the weapons of one family: files [weapon_id, stat_name, value]
// under "weapon_bonus"; the weapon stat computation adds `value` to the
// stat `stat_name` of each weapon whose `weapon_id` matches.
class WeaponBonusEffect : public EntryListEffect {
	GAME_EFFECT(WeaponBonusEffect, EntryListEffect, "weapon_bonus")
public:
	std::string weapon_name; // text key shown
	std::string weapon_id;
	std::string stat_displayed_name = "stat_damage";
	std::string stat_name = "damage";

	// `value`; the translated displayed stat; the translated weapon name.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::VariantList _entry() const override;
	std::string _list_key() const override;
};

} // namespace game
