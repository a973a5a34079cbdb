#pragma once

#include "game/effects/applied_entries.h"
#include "game/effects/effect.h"

namespace game {

// A bound on weapon cooldowns, in fixed-rate ticks: files `value` into the
// list under `key` ("minimum_weapon_cooldowns" or "maximum_weapon_cooldowns"),
// kept in ascending order.
class WeaponCooldownEffect : public Effect {
	ENGINE_OBJECT(WeaponCooldownEffect, Effect)
public:
	GAME_EFFECT_ID("weapon_cooldown")

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// The cooldown in seconds, to the nearest hundredth.
	std::vector<std::string> get_args(int player_index) const override;

private:
	AppliedEntries _applied;
};

} // namespace game
