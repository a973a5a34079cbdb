#pragma once

#include "game/singletons/platforms/abstract_platform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The shape of the Steam platform, with no store behind it: the game has no
// Steam binding, so this answers fixed values (every challenge completed, no
// counters) and is never chosen by the facade. A store build would put its
// binding's calls here.
class SteamPlatform final : public AbstractPlatform {
public:
	static constexpr std::uint64_t DEFAULT_STEAM_ID = 1;

	explicit SteamPlatform(std::uint64_t steam_id = DEFAULT_STEAM_ID, PlatformLinks links = {});

	std::uint64_t steam_id() const { return _steam_id; }

	PlatformType get_type() const override { return PlatformType::STEAM; }
	// The decimal id; "user" when it is 0.
	std::string get_user_id() const override;
	bool is_challenge_completed(std::string_view challenge_id) override;
	void complete_challenge(std::string_view challenge_id) override { (void)challenge_id; }
	std::string get_language() const override { return "en"; }
	long long get_stat(std::string_view key) override;
	void set_stat(std::string_view key, long long value) override;
	void reinitialize_store_data() override;
	void open_mods_page() override {}
	std::string get_dlc_link() const override { return _links.dlc_link; }
	std::string get_more_games_link() const override { return _links.more_games_link; }

private:
	std::uint64_t _steam_id;
	PlatformLinks _links;
};

} // namespace game
