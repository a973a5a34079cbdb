#pragma once

#include "engine/core/math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ContentReader;
class WaveData;
class WaveGroupData;
class WaveUnitData;
class ZoneData;

// The zones and waves service: the zone list, the wave definition for a
// zone and wave number (endless waves and the bait items extend it with
// random extra groups), and the current map's zone and bounds, so anything
// on the map can ask for a random point inside it. A global service
// (`ZoneService::get()`, `zone_service()`).
//
// The lists are content shared by everyone: whatever this service changes
// it copies first, so `zones`, the templates and their waves, groups and
// units are never changed at run time.
class ZoneService {
public:
	// A margin from the map's edges is never more than this part of the map's smaller side.
	static constexpr double DIST_TO_EDGE_MAX_FACTOR = 0.2;
	// What the endless rule reads: waves from this index on are reused past the zone's last wave.
	static constexpr int ENDLESS_FIRST_REUSED_WAVE = 10;
	static constexpr int EXTRA_WAVE_DURATION = 60;

	static ZoneService& get();

	ZoneService();
	ZoneService(const ZoneService&) = delete;
	ZoneService& operator=(const ZoneService&) = delete;
	~ZoneService();

	// A zone's id is its place here; content packs append theirs and take them out again.
	std::vector<std::shared_ptr<ZoneData>> zones;
	// Templates of the random extra groups and of their units.
	std::vector<std::shared_ptr<WaveGroupData>> endless_groups;
	std::vector<std::shared_ptr<WaveUnitData>> endless_unit_groups;
	// Enemy scenes (content paths) of the bait items' extra groups.
	std::vector<std::string> extra_enemy_scenes;

	// The run's zone as played this wave (width and height already scaled
	// by the players' map size), set by the wave scene at every wave set-up
	// and by a resumed run. Null before the first wave.
	std::shared_ptr<ZoneData> current_zone;
	// The map's corners in pixels; the minimum stays (0, 0). The maximum
	// starts at the size of a zone with default width and height.
	engine::Vector2 current_zone_min_position;
	engine::Vector2 current_zone_max_position;

	// The zone with this id: the entry at that place, or, when the list
	// has a gap, the entry whose `my_id` it is. Null (and an error) for an
	// unknown id.
	std::shared_ptr<ZoneData> get_zone_data(int id) const;

	// A copy of the wave (numbers from 1) with a group list of its own.
	// Past the zone's last wave it reuses waves 11 to 20 with more enemies,
	// 60 seconds and extra groups (drawn from this zone's endless enemy
	// scenes); players holding upgraded baits add bait groups to any wave. Null (and an error) for an unknown zone, a zone
	// without waves or a wave number below 1.
	std::shared_ptr<WaveData> get_wave_data(int zone_id, int wave_number) const;

	// `nb_additional_groups` new groups copied from the templates, spread
	// over all but the last 10 seconds of `wave_duration` and starting no
	// earlier than `min_spawn_timing`, each with one unit entry drawn from
	// `enemy_scenes` (by default the current zone's endless enemy scenes).
	// Empty (and an error) when templates or scenes are missing.
	std::vector<std::shared_ptr<WaveGroupData>> get_additional_groups(int nb_additional_groups,
			int wave_duration = EXTRA_WAVE_DURATION, int bonus_enemies_per_group = 1,
			const std::optional<std::vector<std::string>>& enemy_scenes = std::nullopt,
			int min_spawn_timing = 0) const;

	// A uniform point of the map at least `edge` pixels from its edges, as
	// far as the map allows (the margin is capped, and the range always
	// holds the 2 pixels around the centre).
	engine::Vector2 get_rand_pos(double edge = 64) const;
	// A uniform point of the square of side `area` around `base_pos`; the
	// square is first moved inside the map less the margin, and shrunk to
	// fit when it is larger than that.
	engine::Vector2 get_rand_pos_in_area(engine::Vector2 base_pos, double area, double edge = 64) const;
	engine::Vector2 get_rand_pos_in_area_around_center(double area) const;
	engine::Vector2 get_map_center() const;
	engine::Rect2 get_current_zone_rect() const;

	// Makes `zone` the current zone and sets the map's maximum from its size.
	void set_current_zone(std::shared_ptr<ZoneData> zone);

	// Content: a "ZoneServiceData" entry holding "endless_groups" (groups
	// without units), "endless_unit_groups" (units without scenes) and
	// "extra_enemy_scenes".
	struct Templates {
		std::vector<std::shared_ptr<WaveGroupData>> endless_groups;
		std::vector<std::shared_ptr<WaveUnitData>> endless_unit_groups;
		std::vector<std::string> extra_enemy_scenes;
	};
	static Templates read_templates(ContentReader& in);
	void set_templates(const Templates& templates);

private:
	// The margin, capped at a fifth of the map's smaller side.
	double _limit_dist_to_edge(double edge) const;
};

} // namespace game
