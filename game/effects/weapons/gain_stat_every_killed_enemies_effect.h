#pragma once

#include "game/effects/null_effect.h"

#include <string>

namespace game {

// Each time the enemies this weapon (or builder turret) killed in the wave
// reach a multiple of `value`, its player gains `stat_nb` of `stat`
// permanently. Inert in the effects dictionary; combat counts the kills.
class GainStatEveryKilledEnemiesEffect : public NullEffect {
	ENGINE_OBJECT(GainStatEveryKilledEnemiesEffect, NullEffect)
public:
	GAME_EFFECT_ID("weapon_gain_stat_every_killed_enemies")

	std::string stat;
	int stat_nb = 1;

	// `stat_nb`; the translated stat; `value`.
	std::vector<std::string> get_args(int player_index) const override;

	engine::VariantMap serialize() const override;
	void deserialize_and_merge(const engine::VariantMap& record) override;

protected:
	void _copy_content_from(const Effect& from) override;
};

} // namespace game
