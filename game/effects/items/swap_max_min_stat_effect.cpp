/*
 * Trades the values of a player's smallest and largest positive primary stats by rewriting their
 * permanent parts. apply picks the two keys, takes a snapshot of both stats, then writes each side
 * from the other's snapshot. The chosen keys stay in stats_swapped, which get_args prefers to a
 * new search.
 */
#include "game/effects/items/swap_max_min_stat_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"

#include <cmath>

namespace game {

std::vector<std::string> SwapMaxMinStatEffect::_find_min_max_stat_keys(int player_index) const {
	const Utils& utils = Utils::get();
	std::string smallest;
	std::string largest;
	double smallest_value = 0.0;
	double largest_value = 0.0;
	for (const std::string& stat : utils.get_primary_stat_keys()) {
		const double current = utils.get_stat(stat, player_index);
		if (current <= 0.0) {
			continue;
		}
		// Strict comparisons let the first of several equal stats win on both sides, so with a
		// single positive stat both keys are the same.
		if (smallest.empty() || current < smallest_value) {
			smallest = stat;
			smallest_value = current;
		}
		if (largest.empty() || current > largest_value) {
			largest = stat;
			largest_value = current;
		}
	}
	if (smallest.empty()) {
		return {"stat_max_hp", "stat_max_hp"};
	}
	return {smallest, largest};
}

void SwapMaxMinStatEffect::apply(int player_index) {
	if (player_index == RunData::DUMMY_PLAYER_INDEX) {
		return;
	}
	Services& all = services();
	RunData& run = all.run_data();
	const Utils& utils = all.utils();
	const std::vector<std::string> keys = _find_min_max_stat_keys(player_index);
	struct Side {
		std::string key;
		double full = 0.0;
		double layers = 0.0; // temporary + linked
		double gain = 1.0;
	};
	Side sides[2];
	// Both sides are read before either is written; otherwise the second would be computed from an
	// already changed stat.
	for (std::size_t i = 0; i < 2; ++i) {
		const std::string& stat = keys[i];
		sides[i] = {stat, utils.get_stat(stat, player_index),
				all.temp_stats().get_stat(stat, player_index) + all.linked_stats().get_stat(stat, player_index),
				run.get_stat_gain(stat, player_index)};
	}
	engine::VariantMap& effects = run.get_player_effects(player_index);
	for (std::size_t i = 0; i < 2; ++i) {
		const Side& self = sides[i];
		const Side& other = sides[1 - i];
		// A stat whose gain factor is 0 cannot reach any value through its
		// permanent part: it is left as it is.
		if (self.gain == 0.0) {
			continue;
		}
		// Solves full = permanent × gain + layers for the permanent part. With a target of 20,
		// layers of 2 and a gain of 1.5, it stores (20 - 2) / 1.5 = 12.
		effects.set(self.key, (other.full - self.layers) / self.gain);
	}
	stats_swapped = keys;
}

void SwapMaxMinStatEffect::unapply(int) {}

std::vector<std::string> SwapMaxMinStatEffect::get_args(int player_index) const {
	// After a swap a new search could name the pair in reverse, so the stored keys come first.
	const std::vector<std::string> keys = stats_swapped.size() == 2 ? stats_swapped : _find_min_max_stat_keys(player_index);
	return {effect_helpers::tr_upper(keys[1]), effect_helpers::tr_upper(keys[0])};
}

std::span<const Field<SwapMaxMinStatEffect>> SwapMaxMinStatEffect::fields() {
	static constexpr Field<SwapMaxMinStatEffect> FIELDS[] = {
			field::texts<&SwapMaxMinStatEffect::stats_swapped>("stats_swapped").resets_when_absent(),
	};
	return FIELDS;
}

} // namespace game
