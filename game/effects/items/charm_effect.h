#pragma once

#include "game/effects/items/double_value_effect.h"

namespace game {

// A chance to charm enemies on hit, filed like a DoubleValueEffect (custom
// key "charm_on_hit"): `value` percent of the stat `key` is the chance in
// percent (`value` itself when `key` is empty), `value2` the health share in
// percent below which an enemy can be charmed.
class CharmEffect : public DoubleValueEffect {
	ENGINE_OBJECT(CharmEffect, DoubleValueEffect)
public:
	GAME_EFFECT_ID("charm")

	// `value2`; the chance; the scaling-stat text; the charm duration.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
