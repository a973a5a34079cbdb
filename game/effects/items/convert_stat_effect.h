#pragma once

#include "game/effects/effect.h"

#include <memory>
#include <string>

namespace game {

struct StatConversion;

// A stat conversion: `pct_converted` percent of the stat `key` (of the
// materials for "materials") given up in chunks of `value`, each chunk
// worth `to_value` of `to_stat`. Files the object itself under
// `custom_key`: "convert_stats_end_of_wave" (permanent, at the end of each
// wave) or "convert_stats_half_wave" (temporary, at half wave).
class ConvertStatEffect : public Effect, public std::enable_shared_from_this<ConvertStatEffect> {
	GAME_EFFECT(ConvertStatEffect, Effect, "convert_stat")
public:
	double pct_converted = 1.0;
	std::string to_stat = "stat_max_hp";
	int to_value = 1;

	// What Utils::convert_stats carries out for this effect.
	StatConversion to_conversion() const;

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// `pct_converted`; the translated key; the translated `to_stat`; `value`; `to_value`.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
