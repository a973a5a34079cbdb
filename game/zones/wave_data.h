#pragma once

#include <memory>
#include <vector>

namespace game {

class ContentReader;
class WaveGroupData;

// One wave of a zone.
class WaveData {
public:
	int wave_duration = 60; // seconds
	double max_enemies = 100; // the cap for one player; co-op adds an eighth per extra player
	std::vector<std::shared_ptr<WaveGroupData>> groups_data;
	// One group drawn from each inner list joins the wave.
	std::vector<std::vector<std::shared_ptr<WaveGroupData>>> conditional_groups_data;

	// Content: "conditional_groups_data" is a list of {"groups": [...]}.
	void load_content(ContentReader& in);
};

} // namespace game
