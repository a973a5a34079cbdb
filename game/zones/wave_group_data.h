#pragma once

#include <memory>
#include <vector>

namespace game {

class ContentReader;
class WaveUnitData;

// A spawn group of a wave: when it first comes, how it repeats, where its
// units appear and what they are.
class WaveGroupData {
public:
	double spawn_chance = 1.0; // rolled the first time only; repeats need no roll
	int spawn_timing = 1;      // seconds into the wave of the first coming
	int repeating = 999;       // repeats after the first coming
	int repeating_interval = 3;
	double reduce_repeating_interval = 0.0; // seconds taken off the interval after each repeat
	int min_repeating_interval = 1;
	int area = -1; // side of the square the units appear in; -1: the whole map
	int spawn_dist_away_from_edges = 0;
	bool spawn_edge_of_map = false;
	std::vector<std::shared_ptr<WaveUnitData>> wave_units_data;
	bool is_neutral = false;
	bool is_boss = false;
	bool is_horde = false;
	bool is_loot = false;
	int min_difficulty = 0;
	int min_wave = 0; // the wave range of a horde group
	int max_wave = 9999;

	// The seconds into the wave at which the group comes, first time and
	// repeats, up to `wave_duration` (included).
	std::vector<int> get_spawn_times(int wave_duration) const;

	// A template (the zones service's extra groups) may come without units.
	void load_content(ContentReader& in, bool is_template = false);
};

} // namespace game
