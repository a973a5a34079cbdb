/*
 * Keeps a log file for each run and works out at the next start whether the previous run ended
 * properly. On construction the old log is renamed with a time stamp, a new one is opened and
 * attached to the engine's log, and the newest earlier log is read. A log lacking the clean-exit
 * line, which the destructor writes last, counts as a crash; its message and the mod it names are
 * stored, and mods are switched off in the profiles file. The order matters: detection looks for
 * the renamed file, so renaming must come first.
 */
#include "game/singletons/crash_reporter.h"

#include "game/singletons/services.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/strings.h"
#include "engine/core/variant.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace game {

namespace {

// These go through the engine's log, so once the sink is attached they land in this run's file as
// "ERROR: " lines, which `read_crash` may later pick as the message.
void report(std::string_view message) { engine::log_error("CrashReporter: " + std::string(message)); }

// "2026-12-31_03.37.40" in UTC, of the file's last change (now when unknown).
std::string time_stamp_of(const std::filesystem::path& path) {
	std::error_code error;
	const auto changed = std::filesystem::last_write_time(path, error);
	// File times use a clock of their own, so they are converted to system time and cut to its
	// precision before the calendar conversion.
	const auto when = error ? std::chrono::system_clock::now()
							: std::chrono::time_point_cast<std::chrono::system_clock::duration>(
									  std::chrono::file_clock::to_sys(changed));
	const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
	std::tm parts{};
	// UTC has no daylight-saving jumps, so later changes give later stamps, and the fixed width
	// lets `earlier_logs` order them as plain text.
	gmtime_r(&seconds, &parts);
	char text[32];
	std::strftime(text, sizeof text, "%Y-%m-%d_%H.%M.%S", &parts);
	return text;
}

// Keeps the folder part: "logs/engine.log" becomes "logs/engine", ready for a stamp to be
// appended.
std::string without_extension(const std::filesystem::path& path) {
	std::filesystem::path stem = path;
	stem.replace_extension();
	return stem.string();
}

// The mod folder named in `message` ("mods/<name>/"), empty when none is.
std::string mod_named_in(std::string_view message) {
	constexpr std::string_view FOLDER = "mods/";
	for (std::size_t at = message.find(FOLDER); at != std::string_view::npos; at = message.find(FOLDER, at + 1)) {
		if (at > 0 && message[at - 1] != '/' && message[at - 1] != '\\' && message[at - 1] != ' ' &&
				message[at - 1] != '"' && message[at - 1] != '\'' && message[at - 1] != ':') {
			continue; // part of a longer folder name
		}
		const std::size_t start = at + FOLDER.size();
		std::size_t end = start;
		// The cast is needed because `std::isalnum` is undefined for negative values, which bytes
		// outside ASCII can have as plain char.
		while (end < message.size() && (std::isalnum(static_cast<unsigned char>(message[end])) || message[end] == '_' ||
											   message[end] == '-' || message[end] == '.')) {
			++end;
		}
		// A name must be non-empty and closed by a slash: "mods/foo/main" gives "foo", whereas
		// "mods/foo.txt" names a file directly in the folder and the search goes on.
		if (end > start && end < message.size() && message[end] == '/') {
			return std::string(message.substr(start, end - start));
		}
	}
	return {};
}

// The time stamp and count of a name this reporter gives an earlier log of
// `log_path` ("engine_2026-12-31_03.37.40.log", "engine_2026-12-31_03.37.40_2.log");
// nothing for any other name.
std::optional<std::pair<std::string, long long>> earlier_log_name(
		const std::filesystem::path& log_path, std::string_view name) {
	constexpr std::string_view STAMP_SHAPE = "dddd-dd-dd_dd.dd.dd";
	const std::string stem = log_path.stem().string() + "_";
	const std::string extension = log_path.extension().string();
	// The length test comes first so that prefix and suffix can't overlap when they are cut off,
	// and so that a full stamp remains between them.
	if (name.size() < stem.size() + STAMP_SHAPE.size() + extension.size() || !name.starts_with(stem) ||
			!name.ends_with(extension)) {
		return std::nullopt;
	}
	name.remove_prefix(stem.size());
	name.remove_suffix(extension.size());
	const std::string_view stamp = name.substr(0, STAMP_SHAPE.size());
	for (std::size_t i = 0; i < STAMP_SHAPE.size(); ++i) {
		const bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
		// In the shape 'd' stands for a digit; any other character must match exactly.
		if (STAMP_SHAPE[i] == 'd' ? !digit : stamp[i] != STAMP_SHAPE[i]) {
			return std::nullopt;
		}
	}
	std::string_view rest = name.substr(STAMP_SHAPE.size());
	long long count = 1;
	if (!rest.empty()) {
		// An underscore and one to nine digits without a leading zero, so the count can't
		// overflow: "_2" and "_10" pass, "_02" and a lone "_" do not.
		if (rest.size() < 2 || rest.size() > 10 || rest[0] != '_' || rest[1] == '0') {
			return std::nullopt;
		}
		rest.remove_prefix(1);
		count = 0;
		for (char c : rest) {
			if (!std::isdigit(static_cast<unsigned char>(c))) {
				return std::nullopt;
			}
			count = count * 10 + (c - '0');
		}
	}
	return std::pair<std::string, long long>(std::string(stamp), count);
}

} // namespace

CrashReporter& CrashReporter::get() { return Services::get().crash_reporter(); }

CrashReporter::CrashReporter() = default;

CrashReporter::CrashReporter(Config config) : _config(std::move(config)) {
	if (!_config.log_path.empty()) {
		// A later change of the working directory can't redirect an absolute path, and its parent
		// folder is what `earlier_logs` compares with.
		_config.log_path = std::filesystem::absolute(_config.log_path);
		_start_log_file();
	}
	// Logged after the sink is attached, so that the version also reaches the new file.
	engine::log_info(std::string(VERSION_PREFIX) + std::string(VERSION));
	if (!_config.log_path.empty()) {
		_detect_previous_crash();
	}
}

// The sink goes first, since its callback holds `this` and must not run once the file is closed.
// The clean-exit line is then written directly as the last line; if this destructor doesn't run,
// it is missing and the next start reports a crash.
CrashReporter::~CrashReporter() {
	if (_sink != 0) {
		engine::Log::get().remove_sink(_sink);
	}
	if (_log_file) {
		_write_line(engine::LogLevel::INFO, CLEAN_EXIT_LINE);
		std::fclose(_log_file);
	}
}

std::vector<std::filesystem::path> CrashReporter::get_directory_file_paths(const std::filesystem::path& directory_path) {
	std::vector<std::filesystem::path> paths;
	std::error_code error;
	// The error-code overloads keep an unreadable folder from throwing; the caller gets an empty
	// list, or what was collected before a failure.
	std::filesystem::directory_iterator it(directory_path, error);
	if (error) {
		return paths;
	}
	for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
		if (error) {
			break;
		}
		std::error_code kind_error;
		if (!it->is_directory(kind_error)) {
			// Built from the given folder rather than the iterator's path, so that `parent_path`
			// compares equal in `earlier_logs`.
			paths.push_back(directory_path / it->path().filename());
		}
	}
	return paths;
}

// Returns the matching logs oldest first, leaving out files in other folders or with foreign
// names. Callers rely on the last entry being the newest.
std::vector<std::filesystem::path> CrashReporter::earlier_logs(
		const std::filesystem::path& log_path, const std::vector<std::filesystem::path>& paths) {
	struct Earlier {
		std::string stamp;
		long long count = 1; // the "_N" a second log of the same second gets
		std::filesystem::path path;
	};
	std::vector<Earlier> found;
	for (const std::filesystem::path& path : paths) {
		if (path.parent_path() != log_path.parent_path()) {
			continue;
		}
		if (std::optional<std::pair<std::string, long long>> name = earlier_log_name(log_path, path.filename().string())) {
			found.push_back({std::move(name->first), name->second, path});
		}
	}
	std::sort(found.begin(), found.end(), [](const Earlier& a, const Earlier& b) {
		// The count is compared as a number: as text, "_10" would sort before "_2".
		return a.stamp != b.stamp ? a.stamp < b.stamp : a.count < b.count;
	});
	std::vector<std::filesystem::path> sorted;
	sorted.reserve(found.size());
	for (Earlier& earlier : found) {
		sorted.push_back(std::move(earlier.path));
	}
	return sorted;
}

// Looks through the whole log for the last crash line and the last error line. A crash line wins
// even when an error follows it, and a fixed text stands in when neither was found.
CrashReporter::CrashInfo CrashReporter::read_crash(std::string_view log_text) {
	CrashInfo info;
	std::string last_crash;
	std::string last_error;
	bool any_line = false;
	for (const std::string& line : engine::strings::split_lines(log_text)) {
		if (engine::strings::trim(line).empty()) {
			continue;
		}
		any_line = true;
		// Must match the entire line, which works because `_write_line` puts no tag before INFO
		// messages.
		if (line == CLEAN_EXIT_LINE) {
			return {};
		}
		if (line.rfind(CRASH_LINE_PREFIX, 0) == 0) {
			last_crash = line.substr(CRASH_LINE_PREFIX.size());
		} else if (line.rfind("ERROR: ", 0) == 0) {
			// 7 is the length of "ERROR: ", the tag that `_write_line` puts before errors; the two
			// must change together.
			last_error = line.substr(7);
		}
	}
	if (!any_line) {
		return info; // the run stopped before it wrote anything: nothing to tell
	}
	info.crashed = true;
	info.message = !last_crash.empty() ? last_crash : !last_error.empty() ? last_error : UNKNOWN_CRASH_MESSAGE;
	if (info.message.size() > MAX_MESSAGE_LENGTH) {
		info.message.resize(MAX_MESSAGE_LENGTH);
	}
	info.mod = mod_named_in(info.message);
	return info;
}

// Changes only `enable_mods` in the two profiles and keeps whatever else a readable file holds. A
// missing or unreadable file starts from an empty map, so the result then contains just these two
// entries. True means the new file was written.
bool CrashReporter::switch_mods_off(const std::filesystem::path& profiles_path) {
	engine::VariantMap profiles;
	if (engine::files::exists(profiles_path)) {
		engine::FileError read_error;
		const std::optional<std::string> text = engine::files::read_text(profiles_path, &read_error);
		engine::JsonParseResult parsed;
		if (text) {
			parsed = engine::parse_json(*text);
		}
		if (text && parsed.ok && parsed.value.is_map()) {
			profiles = parsed.value.as_map();
		} else {
			report("Unreadable mod profiles " + profiles_path.string() + ", kept as .bad and replaced");
			std::filesystem::path kept = profiles_path;
			kept += ".bad";
			// A failed copy is only reported; turning the mods off goes ahead regardless.
			if (const engine::FileError copy_error = engine::files::copy(profiles_path, kept); !copy_error.ok()) {
				report("Failed to keep " + kept.string() + " (error " + std::to_string(copy_error.code) + ")");
			}
		}
	}
	for (const char* name : {"steam", "epic"}) {
		engine::VariantMap profile;
		if (const engine::Variant* found = profiles.find(name); found && found->is_map()) {
			profile = found->as_map();
		}
		profile["enable_mods"] = false;
		// `profile` is a separate map, so the change takes effect only when it is stored back. An
		// entry that was absent or not a map is replaced by a new one.
		profiles[name] = profile;
	}
	// A bare file name has no parent folder to create.
	if (!profiles_path.parent_path().empty()) {
		(void)engine::files::make_dirs(profiles_path.parent_path());
	}
	const engine::FileError error = engine::files::write_atomic(profiles_path, engine::to_json(profiles, "\t"));
	if (!error.ok()) {
		report("Failed to write " + profiles_path.string() + " (error " + std::to_string(error.code) + ")");
		return false;
	}
	return true;
}

void CrashReporter::_start_log_file() {
	const std::filesystem::path& path = _config.log_path;
	const std::filesystem::path folder = path.parent_path();
	if (const engine::FileError error = engine::files::make_dirs(folder); !error.ok()) {
		report("Failed to create " + folder.string() + " (error " + std::to_string(error.code) + ")");
		return;
	}
	if (engine::files::exists(path)) {
		const std::string base = without_extension(path) + "_" + time_stamp_of(path);
		const std::string extension = path.extension().string();
		std::filesystem::path earlier = base + extension;
		// The first log of a second carries no number, the next ones "_2", "_3" and so on, the
		// form that `earlier_log_name` parses.
		for (int n = 2; engine::files::exists(earlier); ++n) {
			earlier = base + "_" + std::to_string(n) + extension;
		}
		if (const engine::FileError error = engine::files::rename(path, earlier); !error.ok()) {
			report("Failed to keep the previous log " + path.string() + " (error " + std::to_string(error.code) + ")");
		}
	}
	_log_file = std::fopen(path.c_str(), "w");
	if (!_log_file) {
		report("Failed to open " + path.string() + " (error " + std::to_string(errno) + ")");
		return;
	}
	// The callback keeps `this`, so the reporter must stay at its address until the destructor
	// removes the sink.
	_sink = engine::Log::get().add_sink(
			[this](engine::LogLevel level, std::string_view message) { _write_line(level, message); });
}

void CrashReporter::_write_line(engine::LogLevel level, std::string_view message) {
	if (!_log_file) {
		return;
	}
	const char* tag = level == engine::LogLevel::ERROR ? "ERROR: " : level == engine::LogLevel::WARNING ? "WARNING: " : "";
	std::fputs(tag, _log_file);
	// A string_view need not end in a null character, so its length is passed explicitly.
	std::fwrite(message.data(), 1, message.size(), _log_file);
	std::fputc('\n', _log_file);
	std::fflush(_log_file); // a crash must not lose the lines before it
}

// Finds the newest earlier log, reads it and stores what it tells about the last run. The pruning
// loop adds to `i` instead of subtracting from the size, because an unsigned difference would wrap
// around when fewer logs exist than are kept.
void CrashReporter::_detect_previous_crash() {
	const std::filesystem::path folder = _config.log_path.parent_path();
	const std::vector<std::filesystem::path> paths = get_directory_file_paths(folder);
	// The new log normally lies in this folder already, so an empty list points to a failed
	// listing and not to a first start.
	if (paths.empty()) {
		report("Failed to collect logs in " + folder.string());
		return;
	}
	const std::vector<std::filesystem::path> earlier = earlier_logs(_config.log_path, paths);
	if (earlier.empty()) {
		return; // a first start: no earlier run left a log
	}
	// Only the newest few are kept; the one read below is the newest.
	for (std::size_t i = 0; i + KEPT_EARLIER_LOGS < earlier.size(); ++i) {
		(void)engine::files::remove(earlier[i]);
	}
	const std::filesystem::path& newest = earlier.back();
	const std::optional<std::string> text = engine::files::read_text(newest);
	if (!text) {
		report("Failed to read file " + newest.string());
		return;
	}
	CrashInfo crash = read_crash(*text);
	if (!crash.crashed) {
		return;
	}
	previous_crash_message = std::move(crash.message);
	previous_crashed_mod = std::move(crash.mod);
	// Any detected crash switches mods off, whether or not the message names one; an empty
	// profiles path disables this step.
	if (!_config.mod_profiles_path.empty()) {
		_mods_switched_off = switch_mods_off(_config.mod_profiles_path);
	}
}

} // namespace game
