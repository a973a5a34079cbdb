#pragma once

#include "game/effects/applied_entries.h"
#include "game/effects/effect.h"

#include <string>

namespace game {

// A bonus for the weapons of one family: files [weapon_id, stat_name, value]
// under "weapon_bonus"; the weapon stat computation adds `value` to the
// stat `stat_name` of each weapon whose `weapon_id` matches.
class WeaponBonusEffect : public Effect {
	GAME_EFFECT(WeaponBonusEffect, Effect, "weapon_bonus")
public:
	std::string weapon_name; // text key shown
	std::string weapon_id;
	std::string stat_displayed_name = "stat_damage";
	std::string stat_name = "damage";

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// `value`; the translated displayed stat; the translated weapon name.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::VariantList _entry() const;
	AppliedEntries _applied;
};

} // namespace game
