#pragma once

#include "engine/core/log.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Finds out at start-up whether the previous run crashed, and keeps the
// engine's log file that lets the next start find out about this one. A
// global service owned by Services (`CrashReporter::get()`); it does its
// work in its constructor. The one Services builds first is idle (no log
// file, nothing detected); the app hands in the real one, made with the
// log path, as early as it can (`Services::set_crash_reporter`).
//
// The log file: at construction the log of the previous run is renamed to
// the same name with its time stamp added ("engine_2026-12-31_03.37.40.log"),
// only the newest KEPT_EARLIER_LOGS of those are kept, and every engine log
// line of this run is appended (and flushed) to a fresh file. A run that
// ends normally writes CLEAN_EXIT_LINE last, when this object is destroyed.
//
// A crash of the previous run: its log (the newest earlier one) holds lines
// but no CLEAN_EXIT_LINE. The message is the text of its last "CRASH: "
// line, else of its last "ERROR: " line, else UNKNOWN_CRASH_MESSAGE. The mod
// to blame is the first mod folder the message names ("mods/<name>/"). A run
// that lost its power counts as a crash too: mods are switched off once and
// the player can switch them on again.
// A recognised crash switches mods off in the mod profiles file (a JSON
// object of option profiles; "steam" and "epic" get "enable_mods": false).
class CrashReporter {
public:
	static constexpr std::string_view VERSION = "1.1.5.1 HF2";
	static constexpr std::string_view VERSION_PREFIX = "Zanquil v";
	static constexpr std::string_view CLEAN_EXIT_LINE = "CrashReporter: clean exit";
	static constexpr std::string_view CRASH_LINE_PREFIX = "CRASH: ";
	static constexpr std::string_view UNKNOWN_CRASH_MESSAGE = "The game stopped unexpectedly.";
	static constexpr std::size_t MAX_MESSAGE_LENGTH = 2000;
	static constexpr int KEPT_EARLIER_LOGS = 5;
	static constexpr std::string_view MOD_PROFILES_FILE_NAME = "mod_profiles.json";

	struct Config {
		// The engine's log file; empty for none (nothing is detected then).
		std::filesystem::path log_path;
		// The mod profiles file; empty when mods cannot be switched off.
		std::filesystem::path mod_profiles_path;
	};

	// A crash found in a log's text.
	struct CrashInfo {
		bool crashed = false;
		std::string message;
		std::string mod;
	};

	static CrashReporter& get();

	// Idle: no log file, nothing detected, no banner.
	CrashReporter();
	// Starts the log file, prints the banner and reads the previous run's log.
	explicit CrashReporter(Config config);
	// Writes CLEAN_EXIT_LINE to the log file and closes it.
	~CrashReporter();
	CrashReporter(const CrashReporter&) = delete;
	CrashReporter& operator=(const CrashReporter&) = delete;

	// The previous run's error message; empty when it did not crash. The bug
	// report clears it once it has offered it.
	std::string previous_crash_message;
	// The mod held responsible for that crash; empty when none is.
	std::string previous_crashed_mod;

	const std::filesystem::path& log_path() const { return _config.log_path; }
	// Whether the previous run's crash switched mods off (the main menu says so).
	bool mods_switched_off() const { return _mods_switched_off; }

	// Full paths of every entry of the folder that is not a folder, hidden
	// ones included, in the order the file system lists them; empty when the
	// folder cannot be read.
	static std::vector<std::filesystem::path> get_directory_file_paths(const std::filesystem::path& directory_path);
	// The earlier logs of `log_path` among `paths`, sorted (oldest first).
	static std::vector<std::filesystem::path> earlier_logs(
			const std::filesystem::path& log_path, const std::vector<std::filesystem::path>& paths);
	static CrashInfo read_crash(std::string_view log_text);
	// Sets "enable_mods" false in the "steam" and "epic" profiles, keeping
	// everything else of the file; written atomically. An unreadable file is
	// kept beside as "<name>.bad" and replaced. False (logged) on failure.
	static bool switch_mods_off(const std::filesystem::path& profiles_path);

private:
	void _start_log_file();
	void _detect_previous_crash();
	void _write_line(engine::LogLevel level, std::string_view message);

	Config _config;
	std::FILE* _log_file = nullptr; // own
	engine::Log::SinkId _sink = 0;
	bool _mods_switched_off = false;
};

} // namespace game
