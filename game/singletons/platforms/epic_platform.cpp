/*
 * Adapts the game's platform calls to an asynchronous store binding. Construction copies the
 * launch arguments and build settings into the binding and starts it; the binding's single report
 * then sets two flags that steer everything after it. `_initialized` decides whether a call runs
 * now or joins `_waiting`, and `_init_success` decides whether the binding is touched at all.
 * Writes go through `when_ready`, so early ones are delayed, while direct queries cannot wait and
 * answer false or 0 until the report.
 */
#include "game/singletons/platforms/epic_platform.h"

#include "game/singletons/platforms/epic_binding.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace game {

namespace {
using engine::strings::to_lower;

// Keys match by exact case, and a missing argument reads as an empty string, so callers need no
// separate check.
std::string argument(const std::map<std::string, std::string>& arguments, const std::string& key) {
	auto it = arguments.find(key);
	return it == arguments.end() ? std::string() : it->second;
}

bool is_game_language(std::string_view code) {
	return std::find(EpicPlatform::LANGUAGES.begin(), EpicPlatform::LANGUAGES.end(), code) !=
		   EpicPlatform::LANGUAGES.end();
}
} // namespace

EpicPlatform::EpicPlatform(std::unique_ptr<EpicBinding> binding, Settings settings)
	: _binding(std::move(binding)), _settings(std::move(settings)) {
	const std::map<std::string, std::string> arguments = Utils::get().get_startup_arguments();
	engine::log_info("EpicPlatform: launched with " + describe_arguments(arguments));
	_user_id = argument(arguments, "epicuserid");
	_epic_language = to_lower(argument(arguments, "epiclocale"));
	if (!_binding) {
		engine::log_error("EpicPlatform: no store binding in this build, the store is off");
		// Counting as started makes `when_ready` run calls at once instead of queueing them for a
		// report that cannot come. `_init_success` stays false, and that flag is what keeps the
		// null binding from being dereferenced.
		_initialized = true;
		return;
	}
	// Connected before `initialize`, so a binding that reports from inside that call is still
	// heard.
	_binding->init_finished.connect([this](bool success) { _on_init_finished(success); });
	_binding->client_id = _settings.client_id;
	_binding->client_secret = _settings.client_secret;
	_binding->product_id = _settings.product_id;
	_binding->exchange_code = argument(arguments, "AUTH_PASSWORD");
	_binding->sandbox_id = argument(arguments, "epicsandboxid");
	_binding->deployment_id = argument(arguments, "epicdeploymentid");
	_binding->initialize(_settings.application_name, _settings.version);
}

EpicPlatform::~EpicPlatform() = default;

std::string EpicPlatform::language_from_locale(std::string_view locale) {
	const std::string code = to_lower(locale);
	// The two script tags come before the general rules, because the two-letter fallback would
	// turn both into "zh".
	if (code == "zh-hans") {
		return "zh";
	}
	if (code == "zh-hant") {
		return "zh_TW";
	}
	if (is_game_language(code)) {
		return code;
	}
	// A regional locale falls back to its language: "pt-br" is not listed, but "pt" is. "nl-nl"
	// fails both tests and ends as "en", as does an empty locale.
	if (code.size() >= 2 && is_game_language(std::string_view(code).substr(0, 2))) {
		return code.substr(0, 2);
	}
	return "en";
}

std::string EpicPlatform::describe_arguments(const std::map<std::string, std::string>& arguments) {
	// Only what we read is shown. The password is masked under any spelling,
	// and other tokens are only counted: a launcher may pass a secret as a
	// bare token, which the parser then takes for a name.
	static constexpr std::array<std::string_view, 4> SHOWN = {
			"epicuserid", "epiclocale", "epicsandboxid", "epicdeploymentid"};
	std::string text;
	int others = 0;
	// The map yields its keys sorted, capitals first, so AUTH_PASSWORD, epiclocale "fr" and one
	// unknown token give "AUTH_PASSWORD=******** epiclocale=fr (1 other arguments)".
	for (const auto& [key, value] : arguments) {
		std::string shown;
		if (to_lower(key) == "auth_password") {
			shown = key + "=" + std::string(MASK);
		} else if (std::find(SHOWN.begin(), SHOWN.end(), key) != SHOWN.end()) {
			shown = key + "=" + value;
		} else {
			++others;
			continue;
		}
		text += text.empty() ? shown : " " + shown;
	}
	if (others > 0) {
		text += (text.empty() ? "" : " ") + std::string("(") + std::to_string(others) + " other arguments)";
	}
	return text.empty() ? "no arguments" : text;
}

void EpicPlatform::_on_init_finished(bool success) {
	if (_initialized) {
		engine::log_warning("EpicPlatform: the store reported its start twice, the first report stands");
		return;
	}
	// Both flags are set before the queue runs, so a waiting call that queries the store gets its
	// real answer.
	_initialized = true;
	_init_success = success;
	if (!success) {
		engine::log_warning("EpicPlatform: the store did not start, achievements and counters are off");
	}
	std::vector<std::function<void()>> waiting;
	// The queue is emptied into a local first; a call that uses `when_ready` again runs
	// immediately and never alters the vector being walked. Waiting calls run in the order they
	// were added, after a failed start too, so each tests `_init_success` itself.
	waiting.swap(_waiting);
	for (auto& call : waiting) {
		call();
	}
}

bool EpicPlatform::_asked_too_early(std::string_view what) const {
	if (_initialized) {
		return false;
	}
	engine::log_warning("EpicPlatform: " + std::string(what) +
						" asked before the store started, answering as for no store; ask through when_ready");
	return true;
}

void EpicPlatform::when_ready(std::function<void()> call) {
	if (!call) {
		return;
	}
	if (_initialized) {
		call();
		return;
	}
	_waiting.push_back(std::move(call));
}

bool EpicPlatform::is_challenge_completed(std::string_view challenge_id) {
	if (_asked_too_early("achievement " + std::string(challenge_id))) {
		return false;
	}
	return _init_success && _binding->is_achievement_unlocked(challenge_id);
}

void EpicPlatform::complete_challenge(std::string_view challenge_id) {
	// The id is copied into a string because the call may run long after the caller's view has
	// expired.
	when_ready([this, id = std::string(challenge_id)]() {
		if (_init_success && !_binding->is_achievement_unlocked(id)) {
			_binding->unlock_achievement(id);
		}
	});
}

long long EpicPlatform::get_stat(std::string_view key) {
	if (_asked_too_early("counter " + std::string(key))) {
		return 0;
	}
	return _init_success ? _binding->get_stat(key) : 0;
}

void EpicPlatform::set_stat(std::string_view key, long long value) {
	// Updates made before the report are all kept and sent in order, so two early values for one
	// key both reach the binding.
	when_ready([this, name = std::string(key), value]() {
		if (_init_success) {
			_binding->ingest_stat(name, value);
		}
	});
}

} // namespace game
