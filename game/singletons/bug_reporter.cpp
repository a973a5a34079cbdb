/*
 * Builds a problem report from the player's text, logs, save files, current progress and a
 * screenshot, and posts it as a form. open_form takes the screenshot and offers the text of an
 * earlier crash; submit then checks the address, draws a salt, collects the parts, posts them and
 * reads the issue id from the answer. File names, file contents and progress data go through
 * anonymize_text, which masks the user-data folder and the user id with that one salt. Folders,
 * user id and progress are read through the callables in Sources, and the network is reached
 * through an HttpClient, both handed to the constructor.
 */
#include "game/singletons/bug_reporter.h"

#include "game/singletons/crash_reporter.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/platforms/platform.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/files.h"
#include "engine/core/input_event.h"
#include "engine/core/json.h"
#include "engine/core/json_object.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/strings.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>

namespace game {

namespace {

// Stands for the user-data folder while the user id is masked, so the
// marker that replaces it is never itself masked.
constexpr std::string_view FOLDER_SENTINEL = "\x01\x02";

void report(std::string_view message) { engine::log_error("BugReporter: " + std::string(message)); }

void replace_all(std::string& text, std::string_view from, std::string_view to) {
	// An empty search text matches at every position, so the loop below would never end.
	if (from.empty()) {
		return;
	}
	// The search goes on behind the inserted text, so a replacement that contains the search text,
	// such as "%25" for "%", is not replaced again.
	for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
		text.replace(at, from.size(), to);
	}
}

std::string to_hex(const unsigned char* bytes, std::size_t count) {
	static constexpr char DIGITS[] = "0123456789abcdef";
	std::string text;
	text.reserve(count * 2);
	for (std::size_t i = 0; i < count; ++i) {
		text += DIGITS[bytes[i] >> 4];
		text += DIGITS[bytes[i] & 0xF];
	}
	return text;
}

// A name inside a header's double quotes: quotes and line breaks percent-encoded.
std::string quoted_header_value(std::string_view value) {
	std::string text(value);
	// Percent signs go first; later they would also catch the ones made here, turning a quote's
	// "%22" into "%2522".
	replace_all(text, "%", "%25");
	replace_all(text, "\"", "%22");
	replace_all(text, "\r", "%0D");
	replace_all(text, "\n", "%0A");
	return text;
}

bool ends_with(std::string_view text, std::string_view end) {
	return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

using engine::strings::to_lower;

// A dotted quad of decimal numbers 0 to 255 whose first number is 127.
bool is_loopback_ipv4(std::string_view host) {
	int numbers = 0;
	while (true) {
		const std::size_t dot = host.find('.');
		const std::string_view number = host.substr(0, dot);
		// The length and digit tests stand before std::stoi, which throws on text that is no
		// number or is too large.
		if (number.empty() || number.size() > 3 ||
				!std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }) ||
				std::stoi(std::string(number)) > 255 || (numbers == 0 && number != "127")) {
			return false;
		}
		++numbers;
		if (dot == std::string_view::npos) {
			// Exactly four numbers must have been read: "127.1" stops at two and is refused, and a
			// trailing dot fails earlier as an empty number.
			return numbers == 4;
		}
		host.remove_prefix(dot + 1);
	}
}

// Plain http is allowed only to this machine: the literal loopback addresses and "localhost".
bool is_loopback_host(std::string_view host) { return host == "localhost" || host == "[::1]" || is_loopback_ipv4(host); }

} // namespace

BugReporter::Config BugReporter::Config::from_settings(const engine::VariantMap& settings_extra) {
	Config config;
	// A missing setting, or one that is not a string, leaves the default endpoint in place.
	if (const engine::Variant* endpoint = settings_extra.find(ENDPOINT_SETTING); endpoint && endpoint->is_string()) {
		config.endpoint = endpoint->as_string();
	}
	return config;
}

BugReporter& BugReporter::get() { return Services::get().bug_reporter(); }

// The sources are callables, so each value is read when a report needs it and not when the
// reporter is built.
BugReporter::Sources BugReporter::program_sources() {
	Sources sources;
	sources.user_id = [] { return Platform::get().get_user_id(); };
	sources.log_folder = [] { return CrashReporter::get().log_path().parent_path(); };
	sources.save_folder = [] {
		const ProgressData* progress = ProgressData::find();
		// Without progress data, or before its folder is known, the debug service's save folder is
		// used.
		return progress && !progress->SAVE_DIR.empty() ? progress->SAVE_DIR : DebugService::get().save_folder();
	};
	// The folder that gets masked is thus the save folder itself.
	sources.user_data_folder = sources.save_folder;
	sources.current_save_object = [] {
		const ProgressData* progress = ProgressData::find();
		return progress ? progress->get_current_save_object() : engine::VariantMap{};
	};
	sources.crash_reporter = [] { return &CrashReporter::get(); };
	sources.endpoint_setting = [] { return Config::from_settings(Services::get().settings().extra).endpoint; };
	return sources;
}

BugReporter::BugReporter() : BugReporter(Config{}, program_sources(), std::make_unique<CurlHttpClient>()) {}

BugReporter::BugReporter(Config config, Sources sources, std::unique_ptr<HttpClient> client)
	: _config(std::move(config)), _sources(std::move(sources)), _client(std::move(client)) {}

int BugReporter::get_toggle_key() {
#ifdef NDEBUG
	// Builds with NDEBUG use F8 and the others F7.
	return engine::key::F8;
#else
	return engine::key::F7;
#endif
}

std::string BugReporter::endpoint() const {
	// An endpoint in the config wins over the setting. The setting is read again on each call, so
	// a change takes effect with the next report.
	if (!_config.endpoint.empty() || !_sources.endpoint_setting) {
		return _config.endpoint;
	}
	return _sources.endpoint_setting();
}

std::string BugReporter::open_form() {
	// The picture is kept until the next open_form, so a second submit from the same form sends it
	// again.
	_screen_png = _sources.capture_screen_png ? _sources.capture_screen_png() : std::string();
	CrashReporter* crash = _sources.crash_reporter ? _sources.crash_reporter() : nullptr;
	// No text is offered when a mod was recorded for the crash.
	if (!crash || crash->previous_crash_message.empty() || !crash->previous_crashed_mod.empty()) {
		return {};
	}
	std::string text = std::string(CRASH_PREFILL) + "\n\n" + crash->previous_crash_message;
	// Clearing the message makes the offer once: opening the form again returns an empty text.
	crash->previous_crash_message.clear();
	return text;
}

BugReporter::Result BugReporter::submit(std::string_view feedback) {
	std::string why;
	// The address is checked before any file is read, so a refused one costs no collecting and
	// sends nothing.
	const std::optional<std::string> url = submit_url(endpoint(), &why);
	if (!url) {
		report(why);
		return {false, {}, why};
	}
	HttpClient::Request request;
	request.url = *url;
	// One salt serves the whole report: the same user id gets the same mask in all its parts, but
	// a different one in the next report.
	request.form = collect_parts(feedback, make_salt());
	request.timeout_seconds = _config.timeout_seconds;

	const HttpClient::Response response = _client->post(request);
	if (!response.completed) {
		report("Failed to send HTTP request (" + response.error + ")");
	}
	Result result = read_answer(response);
	if (!result.ok) {
		// A request that did not complete was logged above with the client's own error, so it is
		// not logged twice.
		if (response.completed) {
			report(result.error);
		}
		return result;
	}
	submitted.emit(result.issue_id);
	return result;
}

std::vector<BugReporter::Part> BugReporter::collect_parts(std::string_view feedback, std::string_view salt) const {
	std::vector<Part> parts;
	parts.push_back({"text", {}, {}, std::string(feedback)});
	parts.push_back({"user_agent", {}, {}, user_agent()});
	parts.push_back({"app", {}, {}, to_lower(_config.app_name)});
	parts.push_back({"version", {}, {}, std::string(ProgressData::VERSION)});
	_add_files(parts, salt, _sources.log_folder ? _sources.log_folder() : std::filesystem::path(), false);
	_add_files(parts, salt, _sources.save_folder ? _sources.save_folder() : std::filesystem::path(), true);
	const engine::VariantMap progress = _sources.current_save_object ? _sources.current_save_object() : engine::VariantMap{};
	parts.push_back({"file", "current_progress_data.json", "application/json",
			anonymize_text(engine::to_json(engine::Variant(progress), "\t"), salt, false)});
	// This part is added even when no screenshot was taken; its content is then empty.
	parts.push_back({"file", "screenshot.png", "image/png", _screen_png});
	// The encoding comes last so that it also covers the file names taken from disk.
	for (Part& part : parts) {
		part.name = quoted_header_value(part.name);
		part.file_name = quoted_header_value(part.file_name);
	}
	return parts;
}

void BugReporter::_add_files(
		std::vector<Part>& parts, std::string_view salt, const std::filesystem::path& folder, bool save_files) const {
	std::vector<std::filesystem::path> paths =
			folder.empty() ? std::vector<std::filesystem::path>{} : CrashReporter::get_directory_file_paths(folder);
	// Sorting gives the parts a fixed order, whatever order the folder listing has.
	std::sort(paths.begin(), paths.end());
	bool any = false;
	for (const std::filesystem::path& path : paths) {
		const std::string name = path.filename().string();
		const bool wanted = save_files ? ends_with(name, ".json") || ends_with(name, ".json.bak") : ends_with(name, ".log");
		if (!wanted) {
			continue;
		}
		// Set before the file is read, so an unreadable file is reported by itself and not also as
		// a lack of files.
		any = true;
		const std::optional<std::string> text = engine::files::read_text(path);
		if (!text) {
			report("Failed to read file " + path.string());
			continue;
		}
		// The name is made from the whole path, so files with the same name in different folders
		// stay apart.
		parts.push_back({save_files ? "file" : "log", anonymize_text(path.generic_string(), salt, true),
				save_files ? "application/json" : "text/plain", anonymize_text(*text, salt, false)});
	}
	if (!any) {
		report(std::string(save_files ? "Failed to collect save files in " : "Failed to collect logs in ") + folder.string());
	}
}

std::string BugReporter::anonymize_text(std::string_view text, std::string_view salt, bool for_filename) const {
	std::string out(text);
	std::string folder = _sources.user_data_folder ? _sources.user_data_folder().generic_string() : std::string();
	// Trailing slashes are cut so that the folder matches with or without one in the text; a lone
	// "/" is kept.
	while (folder.size() > 1 && folder.back() == '/') {
		folder.pop_back();
	}
	if (!folder.empty()) {
		// The folder must be replaced before the user id. Its path may contain the id, and once
		// that is masked the folder would no longer be found. For a file name the slash goes with
		// it, since "user/" brings its own.
		replace_all(out, for_filename ? folder + "/" : folder, FOLDER_SENTINEL);
	}
	// The id is matched as it stands, never as a pattern: an id with pattern
	// characters must not mask other text or leave itself unmasked, and an
	// empty id masks nothing.
	const std::string user_id = _sources.user_id ? _sources.user_id() : std::string();
	if (!user_id.empty()) {
		replace_all(out, user_id, sha1_hex(std::string(salt) + user_id));
	}
	replace_all(out, FOLDER_SENTINEL, for_filename ? std::string_view("user/") : USER_DATA_PLACEHOLDER);
	// A path "logs/run.log" inside the folder has become "user/logs/run.log" by now and ends as
	// "user__logs__run.log". A backup "save.json.bak" becomes "save_bak.json", so the name ends in
	// .json.
	if (for_filename) {
		replace_all(out, "\\", "/");
		replace_all(out, "/", "__");
		replace_all(out, ".json.bak", "_bak.json");
	}
	return out;
}

// Returns the full submit address, or nothing with the reason in `why`, which may be null. The
// scheme is checked first, then the characters, then host and port, and last whether plain http is
// allowed.
std::optional<std::string> BugReporter::submit_url(std::string_view endpoint, std::string* why) {
	const auto refuse = [&](std::string reason) -> std::optional<std::string> {
		if (why) {
			*why = std::move(reason);
		}
		return std::nullopt;
	};
	if (endpoint.empty()) {
		return refuse("No bug report address is set");
	}
	const std::string lowered = to_lower(endpoint);
	const bool secure = lowered.rfind("https://", 0) == 0;
	if (!secure && lowered.rfind("http://", 0) != 0) {
		return refuse("The bug report address must start with https://");
	}
	std::string_view authority = endpoint.substr(secure ? 8 : 7);
	// One trailing slash is accepted. Any other slash fails the character test below, as do "@",
	// "?" and "#", so no path, user name or query gets through.
	if (!authority.empty() && authority.back() == '/') {
		authority.remove_suffix(1);
	}
	const bool clean = !authority.empty() && std::all_of(authority.begin(), authority.end(), [](unsigned char c) {
		return std::isalnum(c) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']';
	});
	std::string_view host = authority;
	std::string_view port;
	// A bracketed host contains colons itself, so its port is looked for after the bracket:
	// "[::1]:8080" splits into "[::1]" and ":8080". Without a closing bracket the host becomes
	// empty and is refused.
	if (clean && authority.front() == '[') {
		const std::size_t close = authority.find(']');
		host = authority.substr(0, close == std::string_view::npos ? 0 : close + 1);
		port = authority.substr(host.size());
	} else if (const std::size_t colon = authority.find(':'); clean && colon != std::string_view::npos) {
		host = authority.substr(0, colon);
		port = authority.substr(colon);
	}
	// The port still carries its colon, so two to six characters mean one to five digits; a colon
	// alone is refused.
	const bool port_ok = port.empty() || (port.size() >= 2 && port.size() <= 6 && port.front() == ':' &&
												 std::all_of(port.begin() + 1, port.end(), [](unsigned char c) {
													 return std::isdigit(c);
												 }));
	if (!clean || host.empty() || !port_ok || (host.front() != '[' && host.find_first_of("[]") != std::string_view::npos)) {
		return refuse("The bug report address must be a scheme and a host only");
	}
	// The host is lowered before the test, so "LOCALHOST" counts as this machine too.
	if (!secure && !is_loopback_host(to_lower(host))) {
		return refuse("The bug report address must use https:// (http:// only for this machine)");
	}
	return std::string(secure ? "https://" : "http://") + to_lower(authority) + std::string(SUBMIT_PATH);
}

BugReporter::Result BugReporter::read_answer(const HttpClient::Response& response) {
	Result result;
	// The tests run from transport to status to content, and the first that fails gives the error;
	// an answer with any status but 200 is not parsed.
	if (!response.completed) {
		result.error = "Failed to send HTTP request";
		return result;
	}
	if (response.status != 200) {
		result.error = "Error submitting report (" + std::to_string(response.status) + ")";
		return result;
	}
	const engine::JsonParseResult parsed = engine::parse_json(response.body);
	if (!parsed.ok) {
		result.error = "Error parsing json (" + parsed.error + ")";
		return result;
	}
	// An answer that is valid JSON but no object yields an empty id and is refused below.
	const std::string id =
			parsed.value.is_map() ? engine::json_object::get_text(parsed.value.as_map(), "prefix") : std::string();
	// Control characters are refused, while bytes from 0x80 up pass, so an id may hold UTF-8 text.
	const bool printable = std::all_of(id.begin(), id.end(), [](unsigned char c) { return c >= 0x20 && c != 0x7F; });
	if (id.empty() || id.size() > MAX_ISSUE_ID_LENGTH || !printable) {
		result.error = "Error parsing json (no issue id under \"prefix\")";
		return result;
	}
	result.ok = true;
	result.issue_id = id;
	return result;
}

std::string BugReporter::sha1_hex(std::string_view bytes) {
	unsigned char digest[EVP_MAX_MD_SIZE];
	unsigned int size = 0;
	if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha1(), nullptr) != 1) {
		// If hashing fails, forty zeros take the digest's place at the same length, so the caller
		// still replaces the user id.
		return std::string(40, '0');
	}
	return to_hex(digest, size);
}

std::string BugReporter::make_salt() {
	unsigned char bytes[16];
	// Sixteen random bytes give a salt of 32 hex digits.
	if (RAND_bytes(bytes, sizeof bytes) == 1) {
		return to_hex(bytes, sizeof bytes);
	}
	// No system randomness: time and a seeded draw still differ per report.
	std::random_device device;
	const auto now = std::chrono::system_clock::now().time_since_epoch().count();
	const auto since_start = std::chrono::steady_clock::now().time_since_epoch().count();
	return std::to_string(now) + "." + std::to_string(since_start) + "." + std::to_string(device());
}

std::string BugReporter::user_agent() const {
	// The form is "name/version (engine label; system)".
	return _config.app_name + "/" + std::string(ProgressData::VERSION) + " (" + _config.engine_label + "; " +
		   std::string(engine::ProjectSettings::os_name()) + ")";
}

} // namespace game
