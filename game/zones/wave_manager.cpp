/*
 * Gathers the spawn groups of one wave and announces each through group_spawn_timing_reached when
 * its time comes. init must run first: it edits the group list inside the given WaveData, adding
 * groups from the zone, player effects, elites and DLC packs. From then on _physics_process runs
 * _check as the timer's whole seconds change, and _check emits due groups, queues their repeats
 * and drops them from the list. Handlers may call add_groups or clean_up_room during a check, so
 * the walks work on copies. clean_up_room empties the repeat queue, which init leaves alone, so it
 * belongs between two waves.
 */
#include "game/zones/wave_manager.h"

#include "game/content/content_errors.h"
#include "game/content/content_reader.h"
#include "game/dlcs/dlc_data.h"
#include "game/items/enemy_data.h"
#include "game/items/item_enums.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_unit_data.h"
#include "game/zones/zone_data.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The loot groups' timing range [5, remaining - 10], never reversed on a short clock.
constexpr double LOOT_MIN_TIMING = 5.0;
constexpr double LOOT_END_MARGIN = 10.0;
constexpr double TREES_START_WINDOW = 5.0;

// The copy is shallow: it has its own list of units, but the pointers in it still lead to the
// units of the source group. Changing a unit therefore needs a copy of that unit as well.
WaveManager::GroupPtr copy_group(const WaveGroupData& group) { return std::make_shared<WaveGroupData>(group); }

} // namespace

void WaveManager::init(
		engine::Timer& wave_timer, std::shared_ptr<ZoneData> zone_data, std::shared_ptr<WaveData> wave_data) {
	_wave_timer = &wave_timer;
	current_zone_data = std::move(zone_data);
	current_wave_data = std::move(wave_data);
	_stopped = false;
	// Whole seconds left are not negative, so -1 makes the first physics tick run a check.
	_last_time_checked = -1;
	if (!current_wave_data) {
		engine::log_error("WaveManager: no wave data; nothing will spawn");
		return;
	}
	const DebugFlags& debug = DebugService::get().flags;
	std::vector<GroupPtr>& groups = current_wave_data->groups_data;
	// Clearing comes before the other sources are added, so debug, zone, effect, elite and DLC
	// groups can still join with this flag set.
	if (debug.no_enemies) {
		groups.clear();
	}
	if (debug.spawn_debug_enemies) {
		for (const GroupPtr& group : debug_groups) {
			if (!group) {
				continue;
			}
			GroupPtr copy = copy_group(*group);
			// Listed debug scenes replace the units of the copy, one unit per scene; with no list
			// the group keeps its own units.
			if (!debug.debug_enemies.empty()) {
				copy->wave_units_data.clear();
				for (const std::string& scene : debug.debug_enemies) {
					auto unit = std::make_shared<WaveUnitData>();
					unit->unit_scene = scene;
					copy->wave_units_data.push_back(std::move(unit));
				}
			}
			groups.push_back(std::move(copy));
		}
	}
	if (current_zone_data) {
		_add_groups_in_all_waves(groups);
		_add_extra_loot_groups(groups);
	}
	// Later groups wait here until the boss groups are filled. Adding them to `groups` at once
	// would invalidate the loop in _fill_boss_groups, and any of them marked as boss would have
	// its units cleared there.
	std::vector<GroupPtr> set_aside;
	_fill_boss_groups(set_aside);
	_add_effect_groups(set_aside);
	for (const auto& alternatives : current_wave_data->conditional_groups_data) {
		if (auto picked = Utils::get().get_rand_element(alternatives); picked && *picked) {
			set_aside.push_back(*picked);
		}
	}
	_add_elites_and_hordes(set_aside);
	if (ItemService::get().dlc_data_source) {
		for (const std::string& id : RunData::get().enabled_dlcs) {
			if (auto pack = ItemService::get().dlc_data_source(id)) {
				set_aside.insert(set_aside.end(), pack->groups_in_all_zones.begin(), pack->groups_in_all_zones.end());
			}
		}
	}
	groups.insert(groups.end(), set_aside.begin(), set_aside.end());
}

void WaveManager::_add_groups_in_all_waves(std::vector<GroupPtr>& groups) const {
	RunData& run = RunData::get();
	double loot_chance_bonus = 0.0;
	for (int i = 0; i < run.get_player_count(); ++i) {
		loot_chance_bonus += run.get_player_effect("loot_alien_chance", i).as_real();
	}
	for (const GroupPtr& group : current_zone_data->groups_data_in_all_waves) {
		if (!group) {
			continue;
		}
		GroupPtr copy = copy_group(*group);
		if (copy->is_loot && !copy->wave_units_data.empty() && copy->wave_units_data.front()) {
			// The unit is copied before its chance changes; otherwise the bonus would be written
			// into the zone's content and pile up wave after wave.
			auto unit = std::make_shared<WaveUnitData>(*copy->wave_units_data.front());
			unit->spawn_chance = std::min(1.0, unit->spawn_chance * (1.0 + loot_chance_bonus / 100.0));
			copy->wave_units_data.front() = std::move(unit);
		}
		groups.push_back(std::move(copy));
	}
}

// Each extra loot alien of each player adds one copy of every loot group of the zone, with its own
// random timing. The time left is read now, so the timer should already show the wave's length: 60
// seconds left gives a timing from 5 to 50, while 15 or less pins it to 5.
void WaveManager::_add_extra_loot_groups(std::vector<GroupPtr>& groups) const {
	RunData& run = RunData::get();
	engine::Timer* timer = _wave_timer.get();
	const double remaining = timer ? timer->get_time_left() : 0.0;
	const double high = std::max(LOOT_MIN_TIMING, remaining - LOOT_END_MARGIN);
	for (int i = 0; i < run.get_player_count(); ++i) {
		const auto count = run.get_player_effect("extra_loot_aliens_next_wave", i).as_int() +
				run.get_player_effect("extra_loot_aliens", i).as_int();
		for (std::int64_t n = 0; n < count; ++n) {
			for (const GroupPtr& group : current_zone_data->loot_alien_groups) {
				if (!group) {
					continue;
				}
				GroupPtr copy = copy_group(*group);
				copy->spawn_timing =
						static_cast<int>(engine::global_rng().randf_range(LOOT_MIN_TIMING, high));
				groups.push_back(std::move(copy));
			}
		}
		// Only the one-wave effect is used up; extra_loot_aliens counts again in the next wave.
		run.get_player_effects(i)["extra_loot_aliens_next_wave"] = 0;
	}
}

// Boss groups in content only mark a place: their units are thrown away and chosen from the run.
// The last regular wave takes the debug boss or the run's bosses, later waves ask the run for
// bosses and add an elite group, and earlier waves leave the group without units.
void WaveManager::_fill_boss_groups(std::vector<GroupPtr>& set_aside) {
	RunData& run = RunData::get();
	const DebugFlags& debug = DebugService::get().flags;
	for (GroupPtr& group : current_wave_data->groups_data) {
		if (!group || !group->is_boss) {
			continue;
		}
		// The loop variable is a reference, so this swaps a copy into the wave's list and leaves
		// the original group, which other holders may share, with its units.
		group = copy_group(*group);
		group->wave_units_data.clear();
		if (run.current_wave == run.nb_of_waves) {
			if (!debug.spawn_specific_boss.empty()) {
				if (auto unit = create_boss_wave_unit_data(debug.spawn_specific_boss)) {
					group->wave_units_data.push_back(std::move(unit));
				}
			} else {
				for (const engine::Variant& id : run.bosses_spawn) {
					if (auto unit = create_boss_wave_unit_data(id.as_string())) {
						group->wave_units_data.push_back(std::move(unit));
					}
				}
			}
		} else if (run.current_wave > run.nb_of_waves) {
			for (const std::string& id : run.get_bosses_to_spawn(true)) {
				if (auto unit = create_boss_wave_unit_data(id)) {
					group->wave_units_data.push_back(std::move(unit));
				}
			}
			if (GroupPtr elites = init_elite_group()) {
				set_aside.push_back(std::move(elites));
			}
		}
	}
}

// Turns the groups that effects ordered for the next wave into real ones. A boss group in the file
// only signals that an elite group is wanted, made anew for each count; any other group is added
// as the same pointer `count` times, so a count of 3 makes it come three times.
void WaveManager::_add_effect_groups(std::vector<GroupPtr>& set_aside) const {
	RunData& run = RunData::get();
	for (int i = 0; i < run.get_player_count(); ++i) {
		engine::Variant& entries = run.get_player_effects(i)["extra_enemies_next_wave"];
		if (!entries.is_list()) {
			continue;
		}
		for (const engine::Variant& entry : entries.as_list()) {
			if (!entry.is_list() || entry.as_list().size() < 2 || !entry.as_list()[0].is_string()) {
				engine::log_warning("WaveManager: extra_enemies_next_wave entry is not [path, count, elite]; dropped");
				continue;
			}
			const engine::VariantList& fields = entry.as_list();
			GroupPtr group = load_group(fields[0].as_string());
			if (!group) {
				continue;
			}
			const std::string elite_id = fields.size() > 2 ? fields[2].as_string() : std::string();
			for (std::int64_t n = 0; n < fields[1].as_int(); ++n) {
				if (group->is_boss) {
					if (GroupPtr elites = init_elite_group({elite_id})) {
						set_aside.push_back(std::move(elites));
					}
				} else {
					set_aside.push_back(group);
				}
			}
		}
		// The orders hold for one wave, so the player's list is emptied once read, dropped entries
		// included.
		entries = engine::VariantList();
	}
}

// A debug elite replaces whatever the run has scheduled, hordes too. Otherwise entries are [wave,
// type, elite id], and the first one for the current wave decides alone because of the `break` at
// the end.
void WaveManager::_add_elites_and_hordes(std::vector<GroupPtr>& set_aside) const {
	RunData& run = RunData::get();
	const DebugFlags& debug = DebugService::get().flags;
	if (!debug.spawn_specific_elite.empty()) {
		if (GroupPtr elites = init_elite_group({debug.spawn_specific_elite})) {
			set_aside.push_back(std::move(elites));
		}
		return;
	}
	for (const engine::Variant& entry : run.elites_spawn) {
		if (!entry.is_list() || entry.as_list().size() < 2) {
			continue;
		}
		const engine::VariantList& fields = entry.as_list();
		if (fields[0].as_int() != run.current_wave) {
			continue;
		}
		if (fields[1].as_int() == static_cast<int>(EliteType::ELITE)) {
			const std::string id = fields.size() > 2 ? fields[2].as_string() : std::string();
			if (GroupPtr elites = init_elite_group({id})) {
				set_aside.push_back(std::move(elites));
			}
		} else if (fields[1].as_int() == static_cast<int>(EliteType::HORDE) && current_zone_data) {
			for (const GroupPtr& group : current_zone_data->horde_groups) {
				// Both ends of the wave range count: a group for waves 5 to 10 comes in wave 5 and
				// in wave 10.
				if (group && group->min_wave <= run.current_wave && run.current_wave <= group->max_wave) {
					set_aside.push_back(group);
				}
			}
		}
		break;
	}
}

// Looks only through the boss catalogue; elites are found in init_elite_group. An unknown id gives
// null, which callers must check before adding the unit.
std::shared_ptr<WaveUnitData> WaveManager::create_boss_wave_unit_data(std::string_view boss_id) const {
	std::shared_ptr<EnemyData> boss;
	for (const auto& candidate : ItemService::get().bosses) {
		if (candidate && candidate->my_id == boss_id) {
			boss = candidate;
			break;
		}
	}
	if (!boss) {
		engine::log_warning("WaveManager: no boss \"" + std::string(boss_id) + "\" in the catalogue");
		return nullptr;
	}
	auto unit = std::make_shared<WaveUnitData>();
	unit->type = WaveUnitData::BOSS;
	unit->unit_scene = boss->scene;
	return unit;
}

// Null is returned only when the template is absent. An id that matches no elite adds nothing
// without a warning, so the group may come back with just the template's units; an id listed twice
// adds two units.
WaveManager::GroupPtr WaveManager::init_elite_group(
		const std::vector<std::string>& elites_to_spawn, bool add_endless_elites) const {
	if (!elite_group) {
		engine::log_error("WaveManager: no elite group template in the scene; no elite group made");
		return nullptr;
	}
	GroupPtr group = copy_group(*elite_group);
	std::vector<std::string> ids = elites_to_spawn;
	if (add_endless_elites) {
		for (std::string& id : get_additional_elites_endless()) {
			ids.push_back(std::move(id));
		}
	}
	for (const std::string& id : ids) {
		for (const auto& elite : ItemService::get().elites) {
			if (elite && elite->my_id == id) {
				auto unit = std::make_shared<WaveUnitData>();
				// Elites spawn with the same unit type as bosses.
				unit->type = WaveUnitData::BOSS;
				unit->unit_scene = elite->scene;
				group->wave_units_data.push_back(std::move(unit));
			}
		}
	}
	return group;
}

// Past the run's last wave the count rises by one every ten waves, counted from wave 20: waves 21
// to 30 give 1, wave 31 gives 2. A count of zero or less skips the loop, and empty ids are left
// out, so the list may be shorter than the count.
std::vector<std::string> WaveManager::get_additional_elites_endless() {
	RunData& run = RunData::get();
	std::vector<std::string> ids;
	if (run.current_wave <= run.nb_of_waves) {
		return ids;
	}
	const int count = static_cast<int>(std::ceil((run.current_wave - 20) / 10.0));
	for (int i = 0; i < count; ++i) {
		std::string id = ItemService::get().get_random_elite_id_from_zone(run.current_zone);
		if (!id.empty()) {
			ids.push_back(std::move(id));
		}
	}
	return ids;
}

// Reads and parses the file anew on each call, so every caller gets a group of its own. Any
// failure, from a path that cannot be normalised to a single content error, logs a warning and
// returns null instead of a half-filled group.
WaveManager::GroupPtr WaveManager::load_group(std::string_view path, bool is_template) {
	std::string error;
	const std::optional<std::string> normal = engine::ResourceLoader::normalize(path, &error);
	engine::ResourceLoader* loader = Services::get().resource_loader();
	if (!normal || loader == nullptr) {
		engine::log_warning("WaveManager: group \"" + std::string(path) + "\" is outside the content folder; dropped");
		return nullptr;
	}
	const std::optional<std::string> text = loader->read_text(*normal, &error);
	if (!text) {
		engine::log_warning("WaveManager: group " + *normal + " cannot be read: " + error);
		return nullptr;
	}
	const engine::JsonParseResult parsed = engine::parse_json(*text);
	if (!parsed.ok || !parsed.value.is_map()) {
		engine::log_warning("WaveManager: group " + *normal + " is not a JSON object; dropped");
		return nullptr;
	}
	ContentErrors errors;
	ContentReader in(parsed.value.as_map(), *normal, "", errors);
	(void)in.get_string("type", "");
	auto group = std::make_shared<WaveGroupData>();
	group->load_content(in, is_template);
	in.warn_unknown_keys();
	if (errors.has_errors()) {
		engine::log_warning("WaveManager: group " + *normal + " dropped: " + errors.to_text());
		return nullptr;
	}
	return group;
}

// New groups are first looked at in the next check, at most about a second of wave time later. A
// group whose timing has already passed comes then, not never.
void WaveManager::add_groups(const std::vector<GroupPtr>& groups) {
	if (!current_wave_data) {
		return;
	}
	current_wave_data->groups_data.insert(current_wave_data->groups_data.end(), groups.begin(), groups.end());
}

void WaveManager::clean_up_room() {
	// Stops all further checks until init runs again, and tells a check in progress to give up.
	_stopped = true;
	_groups_to_remove.clear();
	_groups_to_repeat.clear();
}

void WaveManager::_physics_process(double) {
	if (_stopped || !current_wave_data || !_wave_timer.get()) {
		return;
	}
	// Cutting off the fraction limits checks to one per second: 12.9 and 12.1 seconds left both
	// give 12, and the next check waits for 11.
	const int remaining_whole = static_cast<int>(_wave_timer.get()->get_time_left());
	if (remaining_whole == _last_time_checked) {
		return;
	}
	_last_time_checked = remaining_whole;
	_check();
}

// Boss groups are due at once, and neutral ones too in the first 5 seconds when players have
// trees_start_wave; the rest wait for their timing. Too low a difficulty overrules all of this,
// and the group then stays in the list and is asked about again at each check.
bool WaveManager::_is_due(const WaveGroupData& group, double elapsed) const {
	RunData& run = RunData::get();
	if (run.current_difficulty < group.min_difficulty) {
		return false;
	}
	bool at_start = group.is_boss;
	if (group.is_neutral && run.sum_all_player_effects("trees_start_wave") > 0 && elapsed <= TREES_START_WINDOW) {
		at_start = true;
	}
	return at_start || group.spawn_timing <= elapsed;
}

void WaveManager::_check() {
	engine::Timer& timer = *_wave_timer.get();
	const double duration = timer.get_wait_time();
	const double remaining = timer.get_time_left();
	const double elapsed = duration - remaining;
	// The list is walked as it stands: handlers that add groups add them for the next check.
	const std::vector<GroupPtr> groups = current_wave_data->groups_data;
	for (const GroupPtr& group : groups) {
		if (!group || !_is_due(*group, elapsed)) {
			continue;
		}
		// A failed roll skips only this first coming; the group is still queued below and its
		// repeats come.
		if (Utils::get_chance_success(group->spawn_chance)) {
			group_spawn_timing_reached.emit(group);
		}
		if (group->repeating > 0) {
			// next_repeat is held as time left, not time passed: in a 60-second wave, timing 1 and
			// interval 3 give 60 - 1 - 3 = 56.
			_groups_to_repeat.push_back({group, group->repeating, static_cast<double>(group->repeating_interval),
					static_cast<double>(group->reduce_repeating_interval),
					static_cast<double>(group->min_repeating_interval),
					duration - group->spawn_timing - group->repeating_interval});
		}
		_groups_to_remove.push_back(group);
	}
	const std::size_t repeat_count = _groups_to_repeat.size();
	// Each entry repeats at most once per check, so one that has fallen behind catches up a second
	// at a time. The size is tested again on each round because a handler may have emptied the
	// queue through clean_up_room.
	for (std::size_t i = 0; i < repeat_count && i < _groups_to_repeat.size(); ++i) {
		RepeatEntry& entry = _groups_to_repeat[i];
		if (remaining > entry.next_repeat || entry.repeating <= 0) {
			continue;
		}
		// The group is held here, and the entry is fully updated before the emit, because a
		// handler that clears the queue leaves `entry` dangling.
		GroupPtr group = entry.data;
		--entry.repeating;
		// The shortened interval already applies to the next gap: from 56 with interval 3,
		// reduction 1 and minimum 1, the following repeats fall at 54, 53 and 52 seconds left.
		entry.repeating_interval =
				std::max(entry.min_repeating_interval, entry.repeating_interval - entry.reduce_repeating_interval);
		entry.next_repeat -= entry.repeating_interval;
		group_spawn_timing_reached.emit(group);
	}
	if (_stopped) {
		return; // a handler cleaned the room up
	}
	std::erase_if(_groups_to_repeat, [](const RepeatEntry& entry) { return entry.repeating <= 0; });
	auto& live = current_wave_data->groups_data;
	for (const GroupPtr& group : _groups_to_remove) {
		// Each removal erases one occurrence, so a pointer listed three times and due three times
		// goes completely, while groups added by handlers stay.
		auto it = std::find(live.begin(), live.end(), group);
		if (it != live.end()) {
			live.erase(it);
		}
	}
	_groups_to_remove.clear();
}

} // namespace game
