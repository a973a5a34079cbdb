#pragma once

#include "game/items/entry_catalogue.h"

#include "engine/core/variant.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class ChallengeData;
class RunEntry;
class WeaponData;

// One entry of the stat catalogue.
struct StatEntry {
	std::string stat_name;
	bool is_primary_stat = false;
	bool is_dlc_stat = false;   // added by a content pack: gets a key of its own in every stat table
	std::string small_icon;     // resource path of the small icon; empty for none
};

// What the run state and the shared utilities read of the item catalogue
// and the zones: the run state reaches the catalogue through this seam
// only. On its own it holds plain lists that tests fill and finds no
// entries; the game installs the item catalogue, which derives from it.
class RunCatalogue : public EntryCatalogue {
public:
	RunCatalogue();
	virtual ~RunCatalogue() = default;

	// In catalogue order. The default lists the sixteen primary stats of the base game.
	std::vector<StatEntry> stats;
	// Every known map background, in order.
	std::vector<std::shared_ptr<RunEntry>> backgrounds;
	// Default backgrounds per zone id; zones in id order, the first used when an id is unknown.
	std::map<int, std::vector<std::shared_ptr<RunEntry>>> zone_backgrounds;
	// Difficulty entries, found by their `value`.
	std::vector<std::shared_ptr<RunEntry>> difficulties;
	// Elites and bosses as [id, zone id], in catalogue order.
	std::vector<std::pair<std::string, int>> elite_zone_ids;
	std::vector<std::pair<std::string, int>> boss_zone_ids;

	// The backgrounds of the zone with this id, or of the first zone when none has it.
	virtual std::vector<std::shared_ptr<RunEntry>> get_zone_default_backgrounds(int zone_id) const;
	// The first difficulty entry whose value equals `value`, or null.
	virtual std::shared_ptr<RunEntry> find_difficulty(int value) const;
	// The ids of the elites, respectively bosses, that the zone with this id sends, in catalogue order.
	virtual std::vector<std::string> get_elite_ids_from_zone(int zone_id) const;
	virtual std::vector<std::string> get_boss_ids_from_zone(int zone_id) const;
	// The small icon path of a lower-case stat key; empty for none.
	virtual std::string get_stat_small_icon(std::string_view stat) const;
	// Rebuilds the pools of unlocked entries (a run was reset).
	virtual void rebuild_unlocked_pools() { ++pool_rebuilds; }

	// Entries by id; null when unknown (the plain lists know none).
	std::shared_ptr<ItemData> find_item(std::string_view) const override { return nullptr; }
	std::shared_ptr<SetData> find_set(std::string_view) const override { return nullptr; }
	virtual std::shared_ptr<WeaponData> find_weapon(std::string_view) const { return nullptr; }
	virtual std::shared_ptr<ChallengeData> find_challenge(std::string_view) const { return nullptr; }

	// The player's tracked value of an entry (a number or a list of
	// numbers), null when none. The run state plugs its tracked values in
	// here; until then entries show no tracking lines.
	std::function<const engine::Variant*(std::string_view entry_id, int player_index)> tracked_values;
	const engine::Variant* find_tracked_value(std::string_view entry_id, int player_index) const override {
		return tracked_values ? tracked_values(entry_id, player_index) : nullptr;
	}
	// The content packs' initial tracked values, until the run state keeps
	// its own table of them (entry id -> number or list of numbers).
	engine::VariantMap init_tracked_items;

	int pool_rebuilds = 0;
};

} // namespace game
