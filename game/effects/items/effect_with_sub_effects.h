#pragma once

#include "game/effects/effect.h"

#include <memory>
#include <vector>

namespace game {

// An effect carrying effects of its own, applied by the rule that reads it:
// for "convert_bonus_gold" every `value` bonus materials apply the
// sub-effects once more; for "modify_every_x_projectile" every `value`-th
// shot of a ranged weapon uses stats computed with them. Files the object
// itself under `key`.
class EffectWithSubEffects : public Effect, public std::enable_shared_from_this<EffectWithSubEffects> {
	GAME_EFFECT(EffectWithSubEffects, Effect, "effect_with_sub_effects")
public:
	std::vector<std::shared_ptr<Effect>> sub_effects;

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// The base arguments, then those of each sub-effect in order.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
