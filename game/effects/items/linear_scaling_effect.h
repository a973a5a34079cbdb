#pragma once

#include "game/effects/effect.h"

#include <memory>

namespace game {

// A bonus that grows linearly with an input (for
// "scale_materials_with_distance": the distance in pixels between the
// player and the enemy it killed), from `min_value` to `value` over
// `max_range` after a `buffer`. Files the object itself under `key`; several
// such effects all stay filed, and each is removed on its own.
class LinearScalingEffect : public Effect, public std::enable_shared_from_this<LinearScalingEffect> {
	GAME_EFFECT(LinearScalingEffect, Effect, "linear_scaling_effect")
public:
	int min_value = 0;
	int max_range = 0; // positive in content
	int buffer = 0;
	bool invert_scaling = false;

	// min_value + slope × (input − buffer), or value − slope × (input − buffer)
	// when inverted, with slope (|min_value| + |value|) / max_range; kept
	// within [min_value, value] and cut toward zero. `min_value` for a
	// `max_range` of 0 or below.
	int get_scaling_value(double input) const;

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// `value`; `min_value`.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
