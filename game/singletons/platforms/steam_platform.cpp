/*
 * Answers platform calls with constants, holding just an id and the store links; no call changes
 * its state.
 */
#include "game/singletons/platforms/steam_platform.h"

#include "engine/core/log.h"

#include <utility>

namespace game {

SteamPlatform::SteamPlatform(std::uint64_t steam_id, PlatformLinks links)
	: _steam_id(steam_id), _links(std::move(links)) {}

// The default id of 1 therefore gives "1", not "user".
std::string SteamPlatform::get_user_id() const { return _steam_id == 0 ? "user" : std::to_string(_steam_id); }

bool SteamPlatform::is_challenge_completed(std::string_view challenge_id) {
	(void)challenge_id;
	return true;
}

long long SteamPlatform::get_stat(std::string_view key) {
	(void)key;
	// Stays 0 even after `set_stat`, which discards its value.
	return 0;
}

void SteamPlatform::set_stat(std::string_view key, long long value) {
	(void)key;
	(void)value;
}

void SteamPlatform::reinitialize_store_data() { engine::log_info("SteamPlatform: steam reset data"); }

} // namespace game
