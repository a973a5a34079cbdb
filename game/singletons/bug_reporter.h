#pragma once

#include "game/singletons/http_client.h"

#include "engine/core/signal.h"
#include "engine/core/variant.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CrashReporter;

// Sends the player's feedback with what helps us find the fault: the
// engine's log files, the save files, the current progress and a screen
// capture, as one multipart form POSTed to "<endpoint>/api/submit". The
// answer's "prefix" is the issue id shown to the player. A global service
// owned by Services (`BugReporter::get()`); the overlay screen drives it
// (`open_form` when it opens, `submit` on send).
//
// Privacy: before anything leaves the game the platform user id is replaced
// in every file's text and name by a digest salted anew for each report,
// and the user-data folder by a marker. Nothing is sent while no endpoint
// is set (the default): the endpoint is "https://host[:port]" only, or
// "http://" for a test server on this machine (localhost, 127.x, [::1]).
// `submit` blocks until the answer or the timeout.
class BugReporter {
public:
	static constexpr std::string_view SUBMIT_PATH = "/api/submit";
	// The settings key that may hold the endpoint (see `Config::from_settings`).
	static constexpr std::string_view ENDPOINT_SETTING = "bug_report_endpoint";
	static constexpr std::string_view CRASH_PREFILL = "My game crashed with this error:";
	// What the user-data folder becomes in file contents.
	static constexpr std::string_view USER_DATA_PLACEHOLDER = "<user data folder>";
	static constexpr std::size_t MAX_ISSUE_ID_LENGTH = 128;

	struct Config {
		std::string endpoint; // scheme and host; empty: reports are refused
		long timeout_seconds = 30;
		std::string app_name = "Zanquil";
		std::string engine_label = "Arena engine 1.0";

		// The defaults with the endpoint of the settings record's key
		// ENDPOINT_SETTING, when it holds a text.
		static Config from_settings(const engine::VariantMap& settings_extra);
	};

	// Where a report's contents come from, asked each time one is built.
	struct Sources {
		std::function<std::string()> user_id;
		std::function<std::filesystem::path()> log_folder;       // folder of the engine's log file
		std::function<std::filesystem::path()> save_folder;      // folder of the save file
		std::function<std::filesystem::path()> user_data_folder; // masked by a marker
		std::function<engine::VariantMap()> current_save_object;
		std::function<std::string()> capture_screen_png; // empty when there is no image
		std::function<CrashReporter*()> crash_reporter;  // null when none
		// The endpoint the settings record holds, used while Config's is empty.
		std::function<std::string()> endpoint_setting;
	};

	// One field of the form.
	using Part = HttpClient::FormField;

	struct Result {
		bool ok = false;
		std::string issue_id;
		std::string error; // what the status label shows
	};

	static BugReporter& get();
	// What the running program has: the services' platform, folders and progress.
	static Sources program_sources();

	// No endpoint, the program's sources, libcurl.
	BugReporter();
	BugReporter(Config config, Sources sources, std::unique_ptr<HttpClient> client);
	BugReporter(const BugReporter&) = delete;
	BugReporter& operator=(const BugReporter&) = delete;

	engine::Signal<std::string> submitted; // issue id

	const Config& config() const { return _config; }
	void set_config(Config config) { _config = std::move(config); }
	Sources& sources() { return _sources; }
	// Config's endpoint, else the settings record's.
	std::string endpoint() const;

	// F8 in a released build, F7 in a development build.
	static int get_toggle_key();

	// The form opens: captures the screen and answers the text to put in the
	// feedback field, the previous crash's message when the crash reporter
	// holds one without a mod to blame (offered once: it is cleared), else "".
	std::string open_form();

	// Builds and posts a report; on success emits `submitted`. Every failure
	// is logged with the prefix "BugReporter: ".
	Result submit(std::string_view feedback);

	// The form's fields in order, with files masked with `salt` and names
	// made safe for a quoted header value (quotes and line breaks percent-encoded).
	std::vector<Part> collect_parts(std::string_view feedback, std::string_view salt) const;
	std::string anonymize_text(std::string_view text, std::string_view salt, bool for_filename) const;

	// The full submit address, or nothing (with the reason in `why`).
	static std::optional<std::string> submit_url(std::string_view endpoint, std::string* why = nullptr);
	static Result read_answer(const HttpClient::Response& response);
	// Lower-case hexadecimal SHA-1 of the bytes.
	static std::string sha1_hex(std::string_view bytes);
	// Random, unguessable text, different for every call.
	static std::string make_salt();
	std::string user_agent() const;

private:
	void _add_files(std::vector<Part>& parts, std::string_view salt, const std::filesystem::path& folder,
			bool save_files) const;

	Config _config;
	Sources _sources;
	std::unique_ptr<HttpClient> _client;
	std::string _screen_png; // captured when the form last opened
};

} // namespace game
