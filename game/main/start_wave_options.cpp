#include "game/main/start_wave_options.h"

#include "game/effects/effect.h"
#include "game/items/character_data.h"
#include "game/items/difficulty_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"

#include <charconv>
#include <memory>

namespace game {

namespace {

bool parse_int(std::string_view text, int& out) {
	auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
	return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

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

bool StartWaveOptions::parse(std::string_view arg, StartWaveOptions& out, std::string& error) {
	auto value_of = [arg](std::string_view prefix) { return arg.substr(prefix.size()); };
	if (arg.starts_with("--start-wave=")) {
		if (!parse_int(value_of("--start-wave="), out.wave) || out.wave < 1 || out.wave > MAX_WAVE) {
			error = "--start-wave wants a wave from 1 to " + std::to_string(MAX_WAVE) + ", not '" +
					std::string(value_of("--start-wave=")) + "'";
		}
	} else if (arg.starts_with("--character=")) {
		out.character_id = std::string(value_of("--character="));
		out._extras_given = true;
	} else if (arg.starts_with("--weapon=")) {
		out.weapon_id = std::string(value_of("--weapon="));
		out._extras_given = true;
	} else if (arg.starts_with("--difficulty=")) {
		out._extras_given = true;
		if (!parse_int(value_of("--difficulty="), out.difficulty) || out.difficulty < 0 ||
				out.difficulty > MAX_DIFFICULTY) {
			error = "--difficulty wants 0 to " + std::to_string(MAX_DIFFICULTY) + ", not '" +
					std::string(value_of("--difficulty=")) + "'";
		}
	} else if (arg.starts_with("--players=")) {
		out._extras_given = true;
		if (!parse_int(value_of("--players="), out.players) || out.players < 1 || out.players > MAX_PLAYERS) {
			error = "--players wants 1 to " + std::to_string(MAX_PLAYERS) + ", not '" +
					std::string(value_of("--players=")) + "'";
		}
	} else {
		return false;
	}
	return true;
}

std::string StartWaveOptions::check() const {
	if (_extras_given && !requested()) {
		return "--character, --weapon, --difficulty and --players go with --start-wave=N";
	}
	return "";
}

std::string StartWaveOptions::build_run() const {
	ItemService& items = ItemService::get();
	std::shared_ptr<CharacterData> character = find_by_id(items.characters, character_id);
	if (!character) {
		return "no character '" + character_id + "'; the choices are " + choices(items.characters);
	}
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
	run.is_endless_run = wave > run.nb_of_waves;
	for (int i = 0; i < players; ++i) {
		run.add_character(character, i);
		run.add_weapon(weapon, i, true);
	}
	run.add_starting_items_and_weapons();
	if (auto entry = items.find_difficulty(difficulty)) {
		for (const auto& effect : entry->effects) {
			effect->apply(0);
		}
	}
	run.init_elites_spawn();
	run.init_bosses_spawn();
	return "";
}

std::string StartWaveOptions::usage() {
	return "  --start-wave=N   build a run (--character=ID --weapon=ID --difficulty=0..5 --players=1..4)\n"
		   "                   and play its wave N at once\n";
}

} // namespace game
