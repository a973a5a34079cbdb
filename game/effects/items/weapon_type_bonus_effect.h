#pragma once

#include "game/effects/items/stat_bonus_effect.h"

#include <string>

namespace game {

// A bonus for every melee or every ranged weapon: files
// [weapon_type, stat_name, value] under "weapon_type_bonus".
class WeaponTypeBonusEffect : public StatBonusEffect {
	GAME_EFFECT(WeaponTypeBonusEffect, StatBonusEffect, "weapon_type_bonus")
public:
	WeaponTypeBonusEffect() : StatBonusEffect("", "") {}

	enum Type : int { MELEE = 0, RANGED = 1 };

	Type weapon_type = MELEE;

private:
	engine::Variant _bonus_target() const override { return static_cast<int>(weapon_type); }
	std::string _list_key() const override;
};

} // namespace game
