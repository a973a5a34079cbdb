/*
 * Checks the developer start's options against each other, then turns them into a run held by the
 * RunData singleton. Ids are looked up in the catalogue of ItemService, which must be loaded
 * first. Both steps report a fault as text, and an empty string means success.
 */
#include "game/main/start_wave_options.h"

#include "game/effects/effect.h"
#include "game/items/character_data.h"
#include "game/items/difficulty_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"

#include <memory>

namespace game {

namespace {

// An empty id matches the first entry that is not null; an unknown id, or an empty list, gives
// null.
template <class Entry>
std::shared_ptr<Entry> find_by_id(const std::vector<std::shared_ptr<Entry>>& list, const std::string& id) {
	for (const auto& entry : list) {
		if (entry && (id.empty() || entry->my_id == id)) {
			return entry;
		}
	}
	return nullptr;
}

template <class Entry>
std::string choices(const std::vector<std::shared_ptr<Entry>>& list) {
	std::string text;
	for (const auto& entry : list) {
		if (entry) {
			text += (text.empty() ? "" : ", ") + entry->my_id;
		}
	}
	return text.empty() ? "(none in the catalogue)" : text;
}

} // namespace

std::string StartWaveOptions::check() const {
	if (extras_given && !requested()) {
		return "--character, --weapon, --difficulty and --players go with --start-wave N (without --dev-scene)";
	}
	// Wave 1000 still passes, 1001 is refused.
	if (requested() && wave > MAX_WAVE) {
		return "--start-wave wants a wave from 1 to " + std::to_string(MAX_WAVE) + ", not " + std::to_string(wave);
	}
	return "";
}

std::string StartWaveOptions::build_run() const {
	ItemService& items = ItemService::get();
	std::shared_ptr<CharacterData> character = find_by_id(items.characters, character_id);
	if (!character) {
		return "no character '" + character_id + "'; the choices are " + choices(items.characters);
	}
	// Both lookups come before reset(), so an unknown id leaves the run untouched.
	std::shared_ptr<WeaponData> weapon = find_by_id(items.weapons, weapon_id);
	if (!weapon) {
		return "no weapon '" + weapon_id + "'; the choices are " + choices(items.weapons);
	}
	RunData& run = RunData::get();
	run.reset();
	run.set_player_count(players, true);
	run.is_coop_run = players > 1;
	run.current_difficulty = difficulty;
	run.current_wave = wave;
	// A start beyond the run's normal wave count is endless from the outset: with 20 waves, 20 is
	// not and 21 is.
	run.is_endless_run = wave > run.nb_of_waves;
	for (int i = 0; i < players; ++i) {
		run.add_character(character, i);
		run.add_weapon(weapon, i, true);
	}
	run.add_starting_items_and_weapons();
	// A difficulty missing from the catalogue adds no effects and is no error.
	if (auto entry = items.find_difficulty(difficulty)) {
		for (const auto& effect : entry->effects) {
			effect->apply(0);
		}
	}
	// The schedules take no arguments, so they come last, once wave, difficulty and effects are in
	// place.
	run.init_elites_spawn();
	run.init_bosses_spawn();
	return "";
}

} // namespace game
