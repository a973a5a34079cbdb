#pragma once

#include "game/effects/null_effect.h"

namespace game {

// An inert weapon effect with a second number, for keyed abilities such as
// "bonus_damage_against_targets_above_hp" (`value` more damage from
// `value2` percent health) or "break_on_hit". Read from the weapon's effects.
class NullDoubleValueEffect : public NullEffect {
	ENGINE_OBJECT(NullDoubleValueEffect, NullEffect)
public:
	GAME_EFFECT_ID("null_double_value")

	double value2 = 0.0;

	// `value`; the translated key; `value2`.
	std::vector<std::string> get_args(int player_index) const override;

	engine::VariantMap serialize() const override;
	void deserialize_and_merge(const engine::VariantMap& record) override;

protected:
	void _copy_content_from(const Effect& from) override;
};

} // namespace game
