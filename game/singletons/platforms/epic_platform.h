#pragma once

#include "game/singletons/platforms/abstract_platform.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class EpicBinding;

// The Epic Games Store platform, over a binding the build supplies (the game
// itself has none, and the facade never chooses this one).
//
// At construction it reads the launcher's command line (through Utils): the
// user id ("epicuserid"), the locale ("epiclocale"), and the one-time
// password ("AUTH_PASSWORD"), sandbox and deployment, which go to the binding
// with the build's three settings before it is initialised. The password is
// never printed: the launch line it logs has it masked.
//
// Until the binding reports (`init_finished`) the store is not ready:
// unlocks and counter updates wait and are sent then; achievement and counter
// queries should be asked through `when_ready` or the `request_` helpers. A
// failed start leaves queries at false and 0 and drops unlocks and updates
// silently; the user id and language still come from the command line.
class EpicPlatform final : public AbstractPlatform {
public:
	// Settings of the build, never shown to players; empty unless the build fills them.
	struct Settings {
		std::string client_id;
		std::string client_secret;
		std::string product_id;
		PlatformLinks links; // the Epic store's pages
		std::string application_name = "Zanquil";
		std::string version = "1.1.5.1 HF2";
	};

	// The game's language codes, the progress store's list.
	static constexpr std::array<std::string_view, 13> LANGUAGES = {
			"en", "fr", "zh", "zh_TW", "ja", "ko", "ru", "pl", "es", "pt", "de", "tr", "it"};
	static constexpr std::string_view MASK = "********";

	// Without a binding the store counts as started and failed.
	EpicPlatform(std::unique_ptr<EpicBinding> binding, Settings settings);
	~EpicPlatform() override;

	// A launcher locale (any case) as a game language: "zh-hans" -> "zh",
	// "zh-hant" -> "zh_TW", a game code as itself, else its first two letters
	// when they are one, else "en".
	static std::string language_from_locale(std::string_view locale);
	// The command line for the log: the arguments read here as "key=value",
	// the password masked, any other argument only counted.
	static std::string describe_arguments(const std::map<std::string, std::string>& arguments);

	bool initialized() const { return _initialized; }
	bool init_success() const { return _init_success; }

	PlatformType get_type() const override { return PlatformType::EPIC; }
	std::string get_user_id() const override { return _user_id.empty() ? "user" : _user_id; }
	bool is_challenge_completed(std::string_view challenge_id) override;
	void complete_challenge(std::string_view challenge_id) override;
	std::string get_language() const override { return language_from_locale(_epic_language); }
	long long get_stat(std::string_view key) override;
	void set_stat(std::string_view key, long long value) override;
	void reinitialize_store_data() override {}
	void open_mods_page() override {}
	std::string get_dlc_link() const override { return _settings.links.dlc_link; }
	std::string get_more_games_link() const override { return _settings.links.more_games_link; }

	bool is_ready() const override { return _initialized; }
	void when_ready(std::function<void()> call) override;

private:
	void _on_init_finished(bool success);
	bool _asked_too_early(std::string_view what) const;

	std::unique_ptr<EpicBinding> _binding; // own
	Settings _settings;
	bool _initialized = false;
	bool _init_success = false;
	std::string _user_id;
	std::string _epic_language; // lower case
	std::vector<std::function<void()>> _waiting;
};

} // namespace game
