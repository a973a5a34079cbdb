#pragma once

#include "game/effects/entry_list_effect.h"

#include <string>

namespace game {

// A bonus for every melee or every ranged weapon: files
// [weapon_type, stat_name, value] under "weapon_type_bonus".
class WeaponTypeBonusEffect : public EntryListEffect {
	GAME_EFFECT(WeaponTypeBonusEffect, EntryListEffect, "weapon_type_bonus")
public:
	enum Type : int { MELEE = 0, RANGED = 1 };

	Type weapon_type = MELEE;
	std::string stat_displayed_name;
	std::string stat_name;

	// `value`; the translated displayed stat.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::VariantList _entry() const override;
	std::string _list_key() const override;
};

} // namespace game
