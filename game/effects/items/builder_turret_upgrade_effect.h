#pragma once

#include "game/effects/null_effect.h"

namespace game {

// Inert: only shows what the builder turret's next level needs.
class BuilderTurretUpgradeEffect : public NullEffect {
	ENGINE_OBJECT(BuilderTurretUpgradeEffect, NullEffect)
public:
	GAME_EFFECT_ID("effect_builder_turret_upgrade")

	// `value`; the key; the range needed; "STRUCTURE_RANGE"; the player's
	// range; the range needed again ("-" for both at the top level).
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
