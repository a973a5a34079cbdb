// The run-state record: taking it, resuming from it, retrying a wave and
// continuing a saved run in the shop.

#include "game/singletons/run_data.h"

#include "game/effects/record_values.h"
#include "game/singletons/linked_stats.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/zone_service.h"
#include "game/zones/zone_data.h"

#include "engine/core/json_object.h"
#include "engine/core/log.h"

namespace game {

namespace {

engine::VariantList text_list(const std::vector<std::string>& texts) {
	engine::VariantList list;
	for (const std::string& text : texts) {
		list.emplace_back(text);
	}
	return list;
}

// Null both for a value that is no object and for an object of another class, so one test at the
// caller covers the two cases. The loops below drop such an element and read on.
template <class T>
std::shared_ptr<T> object_of(const engine::Variant& value) {
	if (!value.is_object()) {
		return nullptr;
	}
	const engine::ObjectRef ref = value.as_object_ref();
	return std::dynamic_pointer_cast<T>(ref.owned());
}

int read_int(const engine::VariantMap& state, std::string_view key, int fallback = 0) {
	return static_cast<int>(read_whole(state, key, fallback));
}

} // namespace

// Built at the first call and kept until the program ends, so a caller may hold on to the
// reference.
const std::vector<std::string>& RunData::effect_keys_full_serialization() {
	static const std::vector<std::string> keys = {"burn_chance", "structures", "explode_on_hit",
			"explode_when_below_hp", "explode_on_death", "explode_on_consumable", "convert_stats_end_of_wave",
			"convert_stats_half_wave", "modify_every_x_projectile", "explode_on_overkill",
			"explode_on_consumable_burning", "convert_bonus_gold", "scale_materials_with_distance"};
	return keys;
}

const std::vector<std::string>& RunData::effect_keys_with_weapon_stats() {
	static const std::vector<std::string> keys = {"projectiles_on_death", "alien_eyes"};
	return keys;
}

// get_state writes each of these keys and resume_from_state refuses a record that lacks one. A key
// added here must therefore be written there too, and records saved before the addition no longer
// resume. total_bonus_gold is written but not listed, so a record without it still passes the
// check.
const std::vector<std::string>& RunData::required_state_keys() {
	static const std::vector<std::string> keys = {"players_data", "enemy_scaling", "nb_of_waves", "current_zone",
			"current_wave", "current_difficulty", "bonus_gold", "retries", "elites_spawn", "bosses_spawn",
			"shop_effects_checked", "elites_killed_this_run", "bosses_killed_this_run", "loot_aliens_killed_this_run",
			"challenges_completed_this_run", "locked_shop_items", "current_background",
			"max_endless_wave_record_beaten", "is_endless_run", "is_coop_run", "enabled_dlcs", "tracked_item_effects"};
	return keys;
}

// The keys and the shape of each value must match what resume_from_state reads. Player records go
// in as duplicates, so later play does not change them through the live records; the challenge,
// locked and background entries are passed as pointers, with no duplicate() call here.
engine::VariantMap RunData::get_state() const {
	engine::VariantList players;
	for (const PlayerRunData& record : players_data) {
		players.emplace_back(std::make_shared<PlayerRunDataObject>(record.duplicate_for_state()));
	}
	engine::VariantList challenges;
	for (const auto& challenge : challenges_completed_this_run) {
		challenges.emplace_back(challenge);
	}
	// A slot without offers still adds an empty list, because resuming matches the lists to
	// locked_shop_items by index.
	engine::VariantList locked;
	for (const auto& offers : locked_shop_items) {
		engine::VariantList pairs;
		for (const LockedOffer& offer : offers) {
			// The position is the format: entry first, wave value second. Resuming skips a pair
			// with fewer than two elements.
			pairs.emplace_back(engine::VariantList{engine::Variant(offer.entry), offer.wave_value});
		}
		locked.emplace_back(std::move(pairs));
	}
	engine::VariantList tracked;
	for (const engine::VariantMap& table : tracked_item_effects) {
		tracked.emplace_back(table); // maps and lists copy deeply
	}
	return {
			{"players_data", std::move(players)},
			{"enemy_scaling",
					engine::VariantMap{{"health", current_run_accessibility_settings.health},
							{"damage", current_run_accessibility_settings.damage},
							{"speed", current_run_accessibility_settings.speed}}},
			{"nb_of_waves", nb_of_waves},
			{"current_zone", current_zone},
			{"current_wave", current_wave},
			{"current_difficulty", current_difficulty},
			{"bonus_gold", bonus_gold},
			{"total_bonus_gold", total_bonus_gold},
			{"retries", retries},
			{"elites_spawn", elites_spawn},
			{"bosses_spawn", bosses_spawn},
			{"shop_effects_checked", shop_effects_checked},
			{"elites_killed_this_run", text_list(elites_killed_this_run)},
			{"bosses_killed_this_run", text_list(bosses_killed_this_run)},
			{"loot_aliens_killed_this_run", loot_aliens_killed_this_run},
			{"challenges_completed_this_run", std::move(challenges)},
			{"locked_shop_items", std::move(locked)},
			{"current_background", current_background ? engine::Variant(current_background) : engine::Variant()},
			{"max_endless_wave_record_beaten", max_endless_wave_record_beaten},
			{"is_endless_run", is_endless_run},
			{"is_coop_run", is_coop_run},
			{"enabled_dlcs", text_list(enabled_dlcs)},
			{"tracked_item_effects", std::move(tracked)},
	};
}

// Works in two stages. The required keys and the player records are checked first, and a failure
// there returns false with this object unchanged. After that no step returns false: a value that
// cannot be read falls back to a default, is dropped or is left as it was.
bool RunData::resume_from_state(const engine::VariantMap& state) {
	for (const std::string& key : required_state_keys()) {
		if (!state.has(key)) {
			engine::log_error("RunData: the run state lacks \"" + key + "\", the run is not resumed");
			return false;
		}
	}
	std::vector<PlayerRunData> players;
	const engine::Variant& saved_players = *state.find("players_data");
	// A value that is not a list leaves the local list empty, which the count check below refuses
	// in the same way as a list without any player record.
	if (saved_players.is_list()) {
		for (const engine::Variant& element : saved_players.as_list()) {
			if (auto holder = object_of<PlayerRunDataObject>(element)) {
				// Duplicated again on the way out, so that playing on does not alter the record
				// and it can be resumed from once more.
				players.push_back(holder->record.duplicate_for_state());
				players.back().rebuild_effect_ledger(); // the copy's weapons are new objects
			}
		}
	}
	if (players.empty() || players.size() > MAX_PLAYERS) {
		engine::log_error("RunData: the run state holds " + std::to_string(players.size()) +
				" player record(s), the run is not resumed");
		return false;
	}

	Services& all = services();
	// Runs once the record is accepted and before the first member is overwritten, so a refused
	// record does not reach the progress store.
	all.progress_store().update_dlc_resources_based_on_run_state(state);

	players_data = std::move(players);
	const engine::Variant scaling = state.get("enemy_scaling");
	// If this is not a map, the three factors keep the values they had before resuming; a map that
	// lacks one of them gives 1.0 for it.
	if (scaling.is_map()) {
		const engine::VariantMap& factors = scaling.as_map();
		current_run_accessibility_settings.health = factors.get("health", 1.0).as_real();
		current_run_accessibility_settings.damage = factors.get("damage", 1.0).as_real();
		current_run_accessibility_settings.speed = factors.get("speed", 1.0).as_real();
	}
	// `nb_of_waves` is fixed for every run; the record's copy is only informative.
	retries = read_int(state, "retries");
	current_zone = read_int(state, "current_zone");
	current_wave = read_int(state, "current_wave");
	current_difficulty = read_int(state, "current_difficulty");
	bonus_gold = read_int(state, "bonus_gold");
	total_bonus_gold = read_int(state, "total_bonus_gold");

	elites_spawn = engine::json_object::get_list(state, "elites_spawn");
	bosses_spawn = engine::json_object::get_list(state, "bosses_spawn");
	shop_effects_checked = engine::json_object::get_flag(state, "shop_effects_checked");
	elites_killed_this_run = read_texts(state.get("elites_killed_this_run"));
	bosses_killed_this_run = read_texts(state.get("bosses_killed_this_run"));
	loot_aliens_killed_this_run = read_int(state, "loot_aliens_killed_this_run");

	challenges_completed_this_run.clear();
	if (const engine::Variant challenges = state.get("challenges_completed_this_run"); challenges.is_list()) {
		for (const engine::Variant& element : challenges.as_list()) {
			if (auto challenge = object_of<RunEntry>(element)) {
				challenges_completed_this_run.push_back(std::move(challenge));
			}
		}
	}
	// Every slot is emptied first, since the record may hold fewer lists than there are slots and
	// the offers of the run being replaced would stay in the rest.
	for (auto& offers : locked_shop_items) {
		offers.clear();
	}
	if (const engine::Variant locked = state.get("locked_shop_items"); locked.is_list()) {
		const engine::VariantList& lists = locked.as_list();
		// Bounded by both sizes: with two saved lists and four slots, slots 0 and 1 are filled and
		// 2 and 3 stay empty, while saved lists beyond the last slot are ignored.
		for (std::size_t i = 0; i < lists.size() && i < locked_shop_items.size(); ++i) {
			if (!lists[i].is_list()) {
				continue;
			}
			for (const engine::Variant& pair : lists[i].as_list()) {
				if (!pair.is_list() || pair.as_list().size() < 2) {
					continue;
				}
				if (auto entry = object_of<RunEntry>(pair.as_list()[0])) {
					locked_shop_items[i].push_back({std::move(entry), static_cast<int>(read_whole(pair.as_list()[1]))});
				}
			}
		}
	}
	// Null when the record held no background or an object of another class; the check near the
	// end then picks one.
	current_background = object_of<RunEntry>(state.get("current_background"));

	max_endless_wave_record_beaten = read_int(state, "max_endless_wave_record_beaten", -1);
	is_endless_run = engine::json_object::get_flag(state, "is_endless_run");
	is_coop_run = engine::json_object::get_flag(state, "is_coop_run");
	enabled_dlcs = read_texts(state.get("enabled_dlcs"));

	const engine::Variant tracked = state.get("tracked_item_effects");
	// Each slot is assigned, whatever the record holds. If there are four slots and the record has
	// two tables, slots 0 and 1 take those and slots 2 and 3 start from init_tracked_effects(), so
	// no values of the replaced run survive.
	for (std::size_t i = 0; i < tracked_item_effects.size(); ++i) {
		const bool saved = tracked.is_list() && i < tracked.as_list().size() && tracked.as_list()[i].is_map();
		tracked_item_effects[i] = saved ? tracked.as_list()[i].as_map() : init_tracked_effects();
	}

	ZoneService& zones = all.zone_service();
	// With no zones loaded, or with an id the zone service does not find, its current zone stays
	// as it was.
	if (!zones.zones.empty()) {
		if (auto zone = zones.get_zone_data(current_zone)) {
			// The current zone gets a ZoneData object of its own instead of the one from the zone
			// list, so assigning to its members leaves the listed zone as it was.
			zones.set_current_zone(std::make_shared<ZoneData>(*zone));
		}
	}
	// Comes after the zone and the run's other values are in place, so the choice is made in the
	// resumed run and not in the one it replaces.
	if (!current_background) {
		reset_background(); // a background this build no longer knows
	}
	// Last, once all members hold the resumed run, so that nothing linked to the old values is
	// carried over.
	all.linked_stats().reset();
	return true;
}

// Needs a snapshot in start_wave_state; with an empty one it logs and leaves the run alone.
void RunData::reset_to_start_wave_state() {
	if (start_wave_state.empty()) {
		engine::log_error("RunData: no start-of-wave state to retry from");
		return;
	}
	// The snapshot holds weapon copies of its own, taken as the wave began:
	// their tracked values are those of the wave's start, weapons broken
	// during the wave included, and resuming copies them again so a second
	// retry finds the same snapshot.
	const engine::VariantMap snapshot = start_wave_state;
	resume_from_state(snapshot);
	services().progress_store().restore_last_saved_run_state();
}

// Returns true when the saved run is now the current one. Without a saved run it returns false
// silently, as that is an ordinary case; a saved record that is refused has been logged by
// resume_from_state.
bool RunData::continue_current_run_in_shop() {
	const engine::VariantMap state = services().progress_store().get_saved_run_state();
	// A record without the flag counts as no saved run.
	if (!state.get("has_run_state", false).as_bool()) {
		return false;
	}
	if (!resume_from_state(state)) {
		return false;
	}
	// Set after the resume has succeeded, so a refused record does not mark the run as resumed in
	// the shop.
	resumed_from_state_in_shop = true;
	return true;
}

} // namespace game
