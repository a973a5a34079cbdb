#pragma once

#include "game/effects/null_effect.h"

#include "engine/core/variant.h"

namespace game {

// Gives a weapon's hits `value` extra projectiles flying from the target in
// random directions (or at enemies with `auto_target_enemy`). Inert in the
// effects dictionary; when a weapon has several, the last one counts.
class ProjectilesOnHitEffect : public NullEffect {
	GAME_EFFECT(ProjectilesOnHitEffect, NullEffect, "weapon_projectiles_on_hit")
public:
	engine::VariantMap weapon_stats; // ranged weapon stats record ("type" "ranged"); empty for none
	bool auto_target_enemy = false;

	// `value`; the projectiles' damage; their bounces + 1; scaling icons.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
