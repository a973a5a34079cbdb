/*
 * Loads a spawn group from content and works out the seconds at which it comes during a wave.
 */
#include "game/zones/wave_group_data.h"

#include "game/content/content_reader.h"
#include "game/zones/wave_unit_data.h"

#include <algorithm>
#include <cmath>

namespace game {

// With timing 1, interval 3, reduction 1 and minimum 1 the times are 1, 4, 6, 7, 8 and so on. The
// first coming counts on top of `repeating`, so 2 repeats give at most three times; a first timing
// past the wave's end gives an empty list.
std::vector<int> WaveGroupData::get_spawn_times(int wave_duration) const {
	std::vector<int> times;
	double time = spawn_timing;
	double interval = repeating_interval;
	for (int coming = 0; coming <= repeating && time <= wave_duration; ++coming) {
		times.push_back(static_cast<int>(std::ceil(time)));
		// The interval itself may fall below zero; the minimum is applied only here, so with a
		// loaded minimum of at least 1 the time keeps advancing.
		time += std::max(static_cast<double>(min_repeating_interval), interval);
		interval -= reduce_repeating_interval;
	}
	return times;
}

void WaveGroupData::load_content(ContentReader& in, bool is_template) {
	spawn_chance = in.get_real("spawn_chance", 1.0);
	spawn_timing = static_cast<int>(in.get_int("spawn_timing", 1));
	repeating = static_cast<int>(in.get_int("repeating", 999));
	repeating_interval = static_cast<int>(in.get_int("repeating_interval", 3));
	reduce_repeating_interval = in.get_real("reduce_repeating_interval", 0.0);
	min_repeating_interval = static_cast<int>(in.get_int("min_repeating_interval", 1));
	if (min_repeating_interval < 1) {
		in.error("min_repeating_interval", "must be at least 1");
	}
	if (repeating < 0) {
		in.error("repeating", "must not be negative");
	}
	area = static_cast<int>(in.get_int("area", -1));
	spawn_dist_away_from_edges = static_cast<int>(in.get_int("spawn_dist_away_from_edges", 0));
	spawn_edge_of_map = in.get_bool("spawn_edge_of_map", false);
	for (ContentReader& member : in.get_object_list("wave_units_data")) {
		auto unit = std::make_shared<WaveUnitData>();
		unit->load_content(member);
		member.warn_unknown_keys();
		// Units are added to those already held, so a second load on the same record would keep
		// the old ones.
		wave_units_data.push_back(std::move(unit));
	}
	if (wave_units_data.empty() && !is_template) {
		in.error("wave_units_data", "a group needs at least one unit entry");
	}
	is_neutral = in.get_bool("is_neutral", false);
	is_boss = in.get_bool("is_boss", false);
	is_horde = in.get_bool("is_horde", false);
	is_loot = in.get_bool("is_loot", false);
	min_difficulty = static_cast<int>(in.get_int("min_difficulty", 0));
	min_wave = static_cast<int>(in.get_int("min_wave", 0));
	max_wave = static_cast<int>(in.get_int("max_wave", 9999));
}

} // namespace game
