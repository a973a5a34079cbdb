/*
 * Answers lookups over plain lists that others fill: backgrounds and difficulties, elite and boss
 * ids by zone, and icons by stat. The constructor fills only the stat list; the other lookups work
 * on whatever the public members hold at the time of the call, by linear search or map lookup.
 */
#include "game/singletons/run_catalogue.h"

#include "game/items/run_entry.h"

namespace game {

RunCatalogue::RunCatalogue() {
	for (const char* name : {"stat_max_hp", "stat_hp_regeneration", "stat_lifesteal", "stat_percent_damage",
				 "stat_melee_damage", "stat_ranged_damage", "stat_elemental_damage", "stat_attack_speed",
				 "stat_crit_chance", "stat_engineering", "stat_range", "stat_armor", "stat_dodge", "stat_speed",
				 "stat_luck", "stat_harvesting"}) {
		stats.push_back({name, true, false, ""});
	}
}

std::vector<std::shared_ptr<RunEntry>> RunCatalogue::get_zone_default_backgrounds(int zone_id) const {
	if (auto it = zone_backgrounds.find(zone_id); it != zone_backgrounds.end()) {
		return it->second;
	}
	// The map is ordered by id, so begin() is the lowest zone: with zones 2 and 5 filled, asking
	// for 7 gives those of 2.
	return zone_backgrounds.empty() ? std::vector<std::shared_ptr<RunEntry>>() : zone_backgrounds.begin()->second;
}

std::shared_ptr<RunEntry> RunCatalogue::find_difficulty(int value) const {
	for (const auto& difficulty : difficulties) {
		// Entries are dereferenced unchecked, so the list must hold no null.
		if (difficulty->value == value) {
			return difficulty;
		}
	}
	return nullptr;
}

namespace {
std::vector<std::string> ids_of_zone(const std::vector<std::pair<std::string, int>>& entries, int zone_id) {
	std::vector<std::string> ids;
	for (const auto& [id, zone] : entries) {
		if (zone == zone_id) {
			ids.push_back(id);
		}
	}
	return ids;
}
} // namespace

std::vector<std::string> RunCatalogue::get_elite_ids_from_zone(int zone_id) const {
	return ids_of_zone(elite_zone_ids, zone_id);
}

std::vector<std::string> RunCatalogue::get_boss_ids_from_zone(int zone_id) const {
	return ids_of_zone(boss_zone_ids, zone_id);
}

std::string RunCatalogue::get_stat_small_icon(std::string_view stat) const {
	for (const StatEntry& entry : stats) {
		// The comparison is exact, so "STAT_ARMOR" finds nothing.
		if (entry.stat_name == stat) {
			return entry.small_icon;
		}
	}
	return "";
}

} // namespace game
