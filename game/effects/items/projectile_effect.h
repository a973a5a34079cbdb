#pragma once

#include "game/effects/effect.h"

#include "engine/core/variant.h"

namespace game {

// Projectiles on an event: applying it appends the entry (`value`,
// `weapon_stats`, `auto_target_enemy`, `cooldown`) to the list under `key`
// ("projectiles_on_death": when an enemy dies; "alien_eyes": every
// `cooldown` seconds); removing it takes out the first equal entry.
class ProjectileEffect : public Effect {
	GAME_EFFECT(ProjectileEffect, Effect, "projectile")
public:
	engine::VariantMap weapon_stats; // ranged weapon stats record ("type" "ranged"); empty for none
	bool auto_target_enemy = false;  // aim at an enemy instead of a random direction
	int cooldown = -1;               // seconds between timed projectiles

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// The entry this effect files.
	engine::VariantList to_entry() const;

	// `value`; the projectiles' damage; their bounces + 1; scaling icons; `cooldown`.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
