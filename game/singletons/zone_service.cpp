/*
 * Looks up zones, builds the wave that a zone plays at a given number, and picks random points on
 * the current map. get_wave_data copies a zone's wave and appends groups from
 * get_additional_groups, which draws on the templates that set_templates installed. The position
 * methods share the two map corners, so set_current_zone has to run before their answers fit the
 * map being played; until then they use a default zone's size. read_templates touches no service
 * state: it fills a separate bundle that takes effect only through set_templates.
 */
#include "game/singletons/zone_service.h"

#include "game/content/content_reader.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_unit_data.h"
#include "game/zones/zone_data.h"

#include "engine/core/log.h"
#include "engine/core/random_number_generator.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr const char* BAIT_ITEM_ID = "item_bait";
// Keeps bait groups out of the first 15 seconds of a wave.
constexpr int BAIT_MIN_SPAWN_TIMING = 15;

// Uniform between the bounds, drawn with the engine's global generator as
// every random real of a position is.
double uniform(double from, double to) { return engine::global_rng().randf_range(from, to); }

// The centre of the square moved inside [low_edge, high_edge] along one
// axis, with the half side shrunk first when the square does not fit.
double clamp_area_center(double center, double& half, double low_edge, double high_edge) {
	// half is a reference, so the caller draws with the shrunk value. With edges 64 and 264 a half
	// of 150 becomes 100, and the only centre left is 164. Shrinking first also keeps the two
	// limits of the next clamp in the order std::clamp requires.
	half = std::clamp(half, 0.0, std::max(0.0, (high_edge - low_edge) / 2.0));
	return std::clamp(center, low_edge + half, high_edge - half);
}

} // namespace

ZoneService& ZoneService::get() { return services().zone_service(); }

ZoneService::ZoneService()
	: current_zone_max_position(ZoneData().width * Utils::TILE_SIZE, ZoneData().height * Utils::TILE_SIZE) {}

ZoneService::~ZoneService() = default;

std::shared_ptr<ZoneData> ZoneService::get_zone_data(int id) const {
	// The sign test comes before the cast, since a negative id would turn into a huge index. The
	// entry's own my_id is compared too, because a gap in the list shifts later zones away from
	// their place. Entries are dereferenced unchecked, so the list must not hold null.
	if (id >= 0 && static_cast<std::size_t>(id) < zones.size() && zones[static_cast<std::size_t>(id)]->my_id == id) {
		return zones[static_cast<std::size_t>(id)];
	}
	// If two zones carry the same id, the first one in the list is returned.
	for (const auto& zone : zones) {
		if (zone->my_id == id) {
			return zone;
		}
	}
	engine::log_error("ZoneService: no zone with id " + std::to_string(id));
	return nullptr;
}

std::shared_ptr<WaveData> ZoneService::get_wave_data(int zone_id, int wave_number) const {
	const std::shared_ptr<ZoneData> zone = get_zone_data(zone_id);
	if (!zone) {
		return nullptr;
	}
	const int nb_waves = static_cast<int>(zone->waves_data.size());
	// An empty zone would make the modulo below divide by zero, and a wave number below 1 would
	// give a negative index.
	if (nb_waves == 0 || wave_number < 1) {
		engine::log_error("ZoneService: zone " + std::to_string(zone_id) + " has no wave " + std::to_string(wave_number));
		return nullptr;
	}

	std::shared_ptr<WaveData> wave;
	if (wave_number <= nb_waves) {
		wave = std::make_shared<WaveData>(*zone->waves_data[static_cast<std::size_t>(wave_number - 1)]);
	} else {
		// With 20 waves, wave 23 gives index 2, which moves to 12 (the 13th wave), while wave 35
		// gives 14 and stays there. With 8 waves, wave 9 gives index 0 and keeps it, as index 10
		// does not exist.
		int index = (wave_number - 1) % nb_waves;
		// A zone too short for the reused block keeps its own index.
		if (index < ENDLESS_FIRST_REUSED_WAVE && index + ENDLESS_FIRST_REUSED_WAVE < nb_waves) {
			index += ENDLESS_FIRST_REUSED_WAVE;
		}
		wave = std::make_shared<WaveData>(*zone->waves_data[static_cast<std::size_t>(index)]);
		// The factor follows the reused index, not the wave number: index 12 gives 1.37 for wave
		// 23 and again for wave 33 of a 20-wave zone.
		wave->max_enemies *= 1.25 + 0.01 * index;
		wave->wave_duration = EXTRA_WAVE_DURATION;
		// Two groups for every ten waves, rounded down: wave 23 asks for 4 groups with no bonus
		// enemies, wave 25 for 5 groups with a bonus of 1.
		const int nb_groups = static_cast<int>(std::floor(wave_number / 10.0 * 2.0));
		// The requested zone's scenes: the current zone may still be the last wave's (or none).
		auto extra = get_additional_groups(nb_groups, EXTRA_WAVE_DURATION, nb_groups / 5, zone->endless_enemy_scenes);
		wave->groups_data.insert(wave->groups_data.end(), extra.begin(), extra.end());
	}

	const RunData& run = RunData::get();
	for (int player_index = 0; player_index < run.get_player_count(); ++player_index) {
		if (!run.get_player_effect_bool("upgraded_baits", player_index)) {
			continue;
		}
		const int baits = run.get_nb_item(BAIT_ITEM_ID, player_index);
		if (baits < 1) {
			continue;
		}
		// Each qualifying player adds a separate batch. Nine baits still give one group without
		// bonus, and 30 baits give 3 groups with a bonus of 2.
		auto extra = get_additional_groups(std::max(1, baits / 10), EXTRA_WAVE_DURATION, std::max(0, baits / 15),
				extra_enemy_scenes, BAIT_MIN_SPAWN_TIMING);
		wave->groups_data.insert(wave->groups_data.end(), extra.begin(), extra.end());
	}
	return wave;
}

std::vector<std::shared_ptr<WaveGroupData>> ZoneService::get_additional_groups(int nb_additional_groups,
		int wave_duration, int bonus_enemies_per_group, const std::optional<std::vector<std::string>>& enemy_scenes,
		int min_spawn_timing) const {
	std::vector<std::shared_ptr<WaveGroupData>> groups;
	// Tested before the templates, so a request for no groups returns quietly instead of logging
	// an error.
	if (nb_additional_groups < 1) {
		return groups;
	}
	static const std::vector<std::string> no_scenes;
	// Only an absent list falls back to the current zone; a list that is given but empty ends in
	// the error below. The static empty vector lets the reference bind without copying any list.
	const std::vector<std::string>& scenes =
			enemy_scenes ? *enemy_scenes : (current_zone ? current_zone->endless_enemy_scenes : no_scenes);
	if (endless_groups.empty() || endless_unit_groups.empty() || scenes.empty()) {
		engine::log_error("ZoneService: no extra groups: " +
						  std::string(scenes.empty() ? "no enemy scenes to draw from" : "no group or unit templates"));
		return groups;
	}

	Utils& service_rng = Utils::get();
	for (int i = 0; i < nb_additional_groups; ++i) {
		// The check for empty lists above is what allows each drawn element to be dereferenced
		// without a test. The template is copied because the timing, area and units set below
		// belong to this group alone.
		auto group = std::make_shared<WaveGroupData>(**service_rng.get_rand_element(endless_groups));
		// Four groups over 60 seconds get 1, 13.5, 26 and 38.5, floored to 1, 13, 26 and 38. A
		// minimum of 15 turns these into 15, 15, 26 and 38, so early groups can share a start.
		const double spread = static_cast<double>(i) * (wave_duration - 10) / nb_additional_groups + 1.0;
		group->spawn_timing = static_cast<int>(std::floor(std::max(static_cast<double>(min_spawn_timing), spread)));
		engine::RandomNumberGenerator& rng = engine::global_rng();
		// The two rolls are independent, so a group can have both the edge flag and a drawn area.
		const double edge_roll = rng.randf();
		const double area_roll = rng.randf();
		group->spawn_edge_of_map = edge_roll > 0.5;
		group->area = area_roll > 0.5 ? -1 : static_cast<int>(std::floor(rng.randf_range(200.0, 300.0)));
		// Rounding makes 7 about twice as likely as 6 or 8.
		group->repeating_interval = static_cast<int>(std::round(rng.randf_range(6.0, 8.0)));

		auto unit = std::make_shared<WaveUnitData>(**service_rng.get_rand_element(endless_unit_groups));
		unit->unit_scene = *service_rng.get_rand_element(scenes);
		// The bonus enters the maximum twice, once through min_number and once directly. A bonus
		// of 0 gives a minimum of 1 and a maximum of 1 or 2; a bonus of 2 gives 3 and 5 or 6.
		unit->min_number = 1 + bonus_enemies_per_group;
		unit->max_number =
				static_cast<int>(std::round(rng.randf_range(unit->min_number, unit->min_number + 1.0))) +
				bonus_enemies_per_group;
		group->wave_units_data.push_back(std::move(unit));
		groups.push_back(std::move(group));
	}
	return groups;
}

double ZoneService::_limit_dist_to_edge(double edge) const {
	const engine::Rect2 rect = get_current_zone_rect();
	const double smaller_side = std::min(rect.size.x, rect.size.y);
	// On a map of 1000 by 800 the cap is 160: a margin of 64 passes unchanged and one of 200
	// becomes 160.
	if (edge > DIST_TO_EDGE_MAX_FACTOR * smaller_side) {
		return std::floor(DIST_TO_EDGE_MAX_FACTOR * smaller_side);
	}
	return edge;
}

engine::Vector2 ZoneService::get_rand_pos(double edge) const {
	edge = _limit_dist_to_edge(edge);
	const engine::Vector2& min = current_zone_min_position;
	const engine::Vector2& max = current_zone_max_position;
	// A width of 2000 with a margin of 64 gives 64 to 1936. The inner min and max matter on tiny
	// maps, where they hold the bounds one pixel either side of the middle so that the range
	// cannot turn round.
	const double x = uniform(std::min(min.x + edge, max.x / 2 - 1), std::max(max.x - edge, max.x / 2 + 1));
	const double y = uniform(std::min(min.y + edge, max.y / 2 - 1), std::max(max.y - edge, max.y / 2 + 1));
	return {x, y};
}

engine::Vector2 ZoneService::get_rand_pos_in_area(engine::Vector2 base_pos, double area, double edge) const {
	edge = _limit_dist_to_edge(edge);
	const engine::Vector2& min = current_zone_min_position;
	const engine::Vector2& max = current_zone_max_position;
	double half_x = area / 2;
	double half_y = area / 2;
	// Each axis has its own half side, so an area too large in one direction is narrowed only
	// there. On a map 1000 wide with margin 64, a base x of 0 and an area of 200 move the centre
	// to 164 and draw from 64 to 264.
	const double x = clamp_area_center(base_pos.x, half_x, min.x + edge, max.x - edge);
	const double y = clamp_area_center(base_pos.y, half_y, min.y + edge, max.y - edge);
	return {uniform(x - half_x, x + half_x), uniform(y - half_y, y + half_y)};
}

engine::Vector2 ZoneService::get_rand_pos_in_area_around_center(double area) const {
	return get_rand_pos_in_area(get_map_center(), area);
}

engine::Vector2 ZoneService::get_map_center() const {
	// Half the maximum is the middle only while the minimum corner stays at (0, 0).
	return {current_zone_max_position.x / 2, current_zone_max_position.y / 2};
}

engine::Rect2 ZoneService::get_current_zone_rect() const {
	return {current_zone_min_position, current_zone_max_position - current_zone_min_position};
}

void ZoneService::set_current_zone(std::shared_ptr<ZoneData> zone) {
	current_zone = std::move(zone);
	// A null zone clears current_zone but leaves the old maximum, so the position methods go on
	// answering for the previous map.
	if (current_zone) {
		current_zone_max_position = engine::Vector2(
				current_zone->width * Utils::TILE_SIZE, current_zone->height * Utils::TILE_SIZE);
	}
}

ZoneService::Templates ZoneService::read_templates(ContentReader& in) {
	Templates templates;
	for (ContentReader& member : in.get_object_list("endless_groups")) {
		auto group = std::make_shared<WaveGroupData>();
		group->load_content(member, true);
		member.warn_unknown_keys();
		templates.endless_groups.push_back(std::move(group));
	}
	for (ContentReader& member : in.get_object_list("endless_unit_groups")) {
		auto unit = std::make_shared<WaveUnitData>();
		unit->load_content(member, true);
		member.warn_unknown_keys();
		templates.endless_unit_groups.push_back(std::move(unit));
	}
	templates.extra_enemy_scenes = in.get_string_list("extra_enemy_scenes");
	// get_additional_groups cannot build anything from an empty list, so a missing template is
	// reported while the content is read, not during a wave.
	if (templates.endless_groups.empty()) {
		in.error("endless_groups", "needs at least one group template");
	}
	if (templates.endless_unit_groups.empty()) {
		in.error("endless_unit_groups", "needs at least one unit template");
	}
	if (templates.extra_enemy_scenes.empty()) {
		in.error("extra_enemy_scenes", "needs at least one enemy scene");
	}
	return templates;
}

// Replaces the former lists instead of adding to them. The template objects are shared with the
// bundle, and groups already built are unaffected because they are copies.
void ZoneService::set_templates(const Templates& templates) {
	endless_groups = templates.endless_groups;
	endless_unit_groups = templates.endless_unit_groups;
	extra_enemy_scenes = templates.extra_enemy_scenes;
}

} // namespace game
