#pragma once

#include "game/effects/applied_entries.h"
#include "game/effects/effect.h"

#include <string>

namespace game {

// A bonus for every melee or every ranged weapon: files
// [weapon_type, stat_name, value] under "weapon_type_bonus".
class WeaponTypeBonusEffect : public Effect {
	GAME_EFFECT(WeaponTypeBonusEffect, Effect, "weapon_type_bonus")
public:
	enum Type : int { MELEE = 0, RANGED = 1 };

	Type weapon_type = MELEE;
	std::string stat_displayed_name;
	std::string stat_name;

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// `value`; the translated displayed stat.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::VariantList _entry() const;
	AppliedEntries _applied;
};

} // namespace game
