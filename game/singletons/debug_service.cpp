/*
 * Applies the development switches to players as they spawn and keeps a text log by appending to a
 * file. Debug equipment goes through a replaceable Equipment object, while per-player guards
 * inside the flags remember what a run has already handed out. Log writes end in one append helper
 * that needs an existing file, so start_log has to succeed before log_data, log_run_info or the
 * log sink can write. The sink feeds engine log lines into that same helper.
 */
#include "game/singletons/debug_service.h"

#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace game {

namespace {
// A player without a list counts as 0: with two lists, player 2 gives 2 < 2, which is false. A
// negative index casts to a huge value and also yields 0.
std::size_t list_size(const std::vector<engine::VariantList>& lists, int player_index) {
	const auto slot = static_cast<std::size_t>(player_index);
	return slot < lists.size() ? lists[slot].size() : 0;
}

// Null entries are skipped. Each id is followed by a comma and a space, the last one included, so
// two entries a and b give "Items: a, b, ".
std::string ids_line(std::string_view label, const PlayerRunData::EntryList& entries) {
	std::string line(label);
	for (const auto& entry : entries) {
		if (entry) {
			line += entry->my_id + ", ";
		}
	}
	return line;
}

std::string_view level_name(engine::LogLevel level) {
	switch (level) {
	case engine::LogLevel::INFO:
		return "INFO";
	case engine::LogLevel::WARNING:
		return "WARNING";
	case engine::LogLevel::ERROR:
		return "ERROR";
	}
	// Reached only by a value outside the three cases, so a line still gets a label.
	return "INFO";
}
} // namespace

// Unlike the other defaults, this one acts: it passes the weapon on to the run state. It is
// defined here because the header only forward-declares what it needs.
void DebugService::Equipment::add_weapon(std::shared_ptr<RunEntry> weapon, int player_index) {
	RunData::get().add_weapon(weapon, player_index);
}

DebugService& DebugService::get() { return Services::get().debug_service(); }

std::filesystem::path DebugService::default_save_folder() { return engine::files::user_data_dir(APP_FOLDER); }

DebugService::DebugService(std::filesystem::path save_folder) { set_save_folder(std::move(save_folder)); }

// The sink's callback captures this object, so it must be unregistered before the object goes
// away.
DebugService::~DebugService() { remove_log_sink(); }

// Out-of-range values are pulled to the nearest limit: starting_wave 0 becomes 1 and 5000 becomes
// 1000, and nb_enemies_mult 25 becomes 10. The multiplier is tested for finiteness first because
// clamp lets NaN through; NaN and infinity both fall back to the neutral 1.0. The guards are
// replaced along with the other flags.
void DebugService::set_flags(DebugFlags new_flags) {
	new_flags.starting_wave =
			std::clamp(new_flags.starting_wave, DebugFlags::MIN_STARTING_WAVE, DebugFlags::MAX_STARTING_WAVE);
	new_flags.nb_enemies_mult = std::isfinite(new_flags.nb_enemies_mult)
										? std::clamp(new_flags.nb_enemies_mult, 0.0, DebugFlags::MAX_ENEMIES_MULT)
										: 1.0;
	flags = std::move(new_flags);
}

void DebugService::set_equipment(std::unique_ptr<Equipment> equipment) {
	// Null restores the do-nothing default, so the pointer is never null and the spawn code can
	// dereference it unchecked.
	_equipment = equipment ? std::move(equipment) : std::make_unique<Equipment>();
}

std::shared_ptr<RunEntry> DebugService::_cursed(std::shared_ptr<RunEntry> entry, int player_index) const {
	return flags.curse_debug_items_and_weapons ? _equipment->curse(std::move(entry), player_index) : entry;
}

void DebugService::handle_player_spawn_debug_options(int player_index) {
	// The guard arrays set the number of valid players, here 0 to 3. Checking first keeps the slot
	// index below inside them.
	if (player_index < 0 || player_index >= static_cast<int>(flags.debug_items_added.size())) {
		engine::log_error("DebugService: no player " + std::to_string(player_index) + " to equip");
		return;
	}
	const auto slot = static_cast<std::size_t>(player_index);
	Equipment& equipment = *_equipment;
	Utils& utils = Utils::get();

	// Removal comes before any giving, so the weapons added further down survive it. The guard
	// keeps later spawns from stripping the player again.
	if (flags.remove_starting_weapons && !flags.starting_weapons_removed[slot]) {
		equipment.remove_all_weapons(player_index);
		flags.starting_weapons_removed[slot] = true;
	}

	if (flags.randomize_equipment) {
		// One draw decides the weapon, which is then added six times; items and upgrades below are
		// drawn anew for each addition.
		if (auto weapon = utils.get_rand_element(equipment.all_weapons())) {
			for (int i = 0; i < 6; ++i) {
				equipment.add_weapon(_cursed(*weapon, player_index), player_index);
			}
		}
		const auto items = equipment.all_items();
		for (int i = 0; i < 10 && !items.empty(); ++i) {
			if (auto item = utils.get_rand_element(items); item && *item) {
				// Each drawn item is duplicated before the optional curse, so repeated draws of
				// one item add separate entries.
				equipment.add_item(_cursed((*item)->duplicate(), player_index), player_index);
			}
		}
		const auto upgrades = equipment.all_upgrades();
		for (int i = 0; i < 30 && !upgrades.empty(); ++i) {
			if (auto upgrade = utils.get_rand_element(upgrades)) {
				// Upgrades go in through add_item and, unlike weapons and items, bypass the curse
				// flag.
				equipment.add_item(*upgrade, player_index);
			}
		}
	}

	if (flags.add_all_weapons && !flags.debug_weapons_added[slot]) {
		for (const auto& weapon : equipment.all_weapons()) {
			equipment.add_weapon(_cursed(weapon, player_index), player_index);
		}
		flags.debug_weapons_added[slot] = true;
	}
	if (flags.add_all_items && !flags.debug_items_added[slot]) {
		for (const auto& item : equipment.all_items()) {
			equipment.add_item(_cursed(item, player_index), player_index);
		}
		flags.debug_items_added[slot] = true;
	}

	// Set up alongside add_all_*, the guards already stand and the lists add nothing.
	if (!flags.debug_weapons.empty() && !flags.debug_weapons_added[slot]) {
		for (const std::string& id : flags.debug_weapons) {
			if (auto weapon = equipment.find_weapon(id)) {
				equipment.add_weapon(_cursed(weapon, player_index), player_index);
			} else {
				// An unknown id costs one warning and the rest of the list is still given. The
				// guard is set afterwards either way, so the warning does not repeat at every
				// spawn.
				engine::log_warning("DebugService: no weapon '" + id + "' in the catalogue");
			}
		}
		flags.debug_weapons_added[slot] = true;
	}
	if (!flags.debug_items.empty() && !flags.debug_items_added[slot]) {
		for (const std::string& id : flags.debug_items) {
			if (auto item = equipment.find_item(id)) {
				equipment.add_item(_cursed(item, player_index), player_index);
			} else {
				engine::log_warning("DebugService: no item '" + id + "' in the catalogue");
			}
		}
		flags.debug_items_added[slot] = true;
	}
}

void DebugService::set_save_folder(std::filesystem::path folder) {
	_save_folder = std::move(folder);
	// The log path is derived from the folder, so both must change together.
	_log_path = _save_folder / LOG_FILE_NAME;
}

engine::FileError DebugService::start_log() {
	if (engine::FileError error = engine::files::make_dirs(_save_folder); !error.ok()) {
		engine::log_error("DebugService: cannot create the save folder " + _save_folder.string() + " (" +
						  error.to_string() + ")");
		return error;
	}
	// Writing an empty text creates the file that _append expects to find, since its open mode
	// does not create one.
	engine::FileError error = engine::files::write_text(_log_path, "");
	if (!error.ok()) {
		engine::log_error("DebugService: cannot create " + _log_path.string() + " (" + error.to_string() + ")");
	}
	return error;
}

bool DebugService::log_data(std::string_view text) {
	std::string line(text);
	line += '\n';
	return _append(line, true);
}

// The block is built whole and appended in one call. Wave, danger and bonus gold belong to the
// run, so they repeat the same values under each player.
bool DebugService::log_run_info(
		const std::vector<engine::VariantList>& upgrades, const std::vector<engine::VariantList>& consumables) {
	const RunData& run = RunData::get();
	std::string block = "--Run Data--\n";
	for (int p = 0; p < run.get_player_count(); ++p) {
		const std::shared_ptr<RunEntry> character = run.get_player_character(p);
		block += "** Player " + std::to_string(p) + "\n";
		block += "Character: " + (character ? character->my_id : std::string()) + "\n";
		block += "Wave: " + std::to_string(run.current_wave) + "\n";
		block += "Danger: " + std::to_string(run.current_difficulty) + "\n";
		block += "Level ups: " + std::to_string(list_size(upgrades, p)) + "\n";
		block += "Consumables: " + std::to_string(list_size(consumables, p)) + "\n";
		block += "Gold: " + std::to_string(run.get_player_gold(p)) + "\n";
		block += "Bonus Gold: " + std::to_string(run.bonus_gold) + "\n";
		block += ids_line("Items: ", run.get_player_items(p)) + "\n";
		block += ids_line("Weapons: ", run.get_player_weapons(p)) + "\n";
	}
	block += "--Run Data end--\n";
	return _append(block, true);
}

bool DebugService::_append(std::string_view text, bool report_errors) {
	// Opened for reading and writing so that a log removed under us is noticed, not silently made anew.
	std::FILE* file = std::fopen(_log_path.c_str(), "r+b");
	if (!file) {
		const int code = errno;
		if (report_errors) {
			engine::log_error("DebugService: Could not open the file " + _log_path.string() +
							  ". Aborting save operation. Error code: " + std::to_string(code));
		}
		return false;
	}
	// This mode starts at the beginning of the file; without the seek the text would overwrite the
	// oldest lines. A failed seek skips the write.
	bool written = std::fseek(file, 0, SEEK_END) == 0;
	written = written && std::fwrite(text.data(), 1, text.size(), file) == text.size();
	// Saved before fclose, which may change errno.
	const int code = errno;
	// Buffered data may reach the disk only on closing, so a failed close counts as a failed
	// write. The close stands first in the expression so that it runs even after an earlier
	// failure.
	written = (std::fclose(file) == 0) && written;
	if (!written && report_errors) {
		engine::log_error("DebugService: could not write to " + _log_path.string() + " (" +
						  engine::FileError::from_errno(code).to_string() + ")");
	}
	return written;
}

void DebugService::install_log_sink() {
	// A non-zero id means a sink is installed; a second one would write each line twice.
	if (_sink != 0) {
		return;
	}
	_sink = engine::Log::get().add_sink([this](engine::LogLevel level, std::string_view message) {
		// An engine log line raised while this callback is writing is dropped instead of
		// recursing.
		if (_writing_from_sink) {
			return;
		}
		_writing_from_sink = true;
		std::string line(level_name(level));
		line += ": ";
		line += message;
		line += '\n';
		// Silent on failure: reporting would only come back here.
		_append(line, false);
		_writing_from_sink = false;
	});
}

void DebugService::remove_log_sink() {
	if (_sink != 0) {
		engine::Log::get().remove_sink(_sink);
		// Back to 0, so a repeated removal does nothing and the sink can be installed again.
		_sink = 0;
	}
}

} // namespace game
