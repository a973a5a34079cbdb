#pragma once

#include "engine/core/texture_ref.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class BackgroundData;
class ConsumableData;
class ContentReader;
class WaveData;
class WaveGroupData;

// Where a run is played: the map size, the waves in order and the special
// groups. Wave w is `waves_data[w - 1]`.
class ZoneData {
public:
	static constexpr int MIN_WAVES = 20;

	int my_id = 0; // 0 to 9999; its place in the zone list
	bool unlocked_by_default = false;
	std::string name; // translation key
	engine::TextureRef icon;
	int width = 32; // tiles of 64 pixels, before the players' map-size effects
	int height = 24;
	std::vector<std::shared_ptr<WaveData>> waves_data;
	std::vector<std::shared_ptr<WaveGroupData>> loot_alien_groups;
	std::vector<std::shared_ptr<WaveGroupData>> groups_data_in_all_waves;
	std::vector<std::shared_ptr<WaveGroupData>> horde_groups;
	std::vector<std::string> endless_enemy_scenes; // content paths
	std::vector<std::shared_ptr<BackgroundData>> default_backgrounds; // empty: all backgrounds
	engine::TextureRef fruit_sprite;
	engine::TextureRef item_box_sprite;
	engine::TextureRef legendary_box_sprite;
	engine::TextureRef ui_background;

	// Content: the files of the waves, in order, and the names of the default
	// backgrounds, linked by the catalogue.
	std::vector<std::string> wave_files;
	std::vector<std::string> default_background_names;

	// This zone's look of the fruit and the crates; any other consumable's own icon.
	engine::TextureRef get_zone_consumable_sprite(const ConsumableData& consumable) const;

	// The zone's own fields; the waves are read from `wave_files` afterwards.
	void load_content(ContentReader& in);
};

} // namespace game
