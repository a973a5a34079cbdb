/*
 * Gives each store operation a fallback that logs an error and hands back a neutral value, so a
 * missing override shows in the log while the game goes on. The two request helpers are not
 * fallbacks: they wrap a virtual query in a call handed to when_ready, so they follow whatever
 * timing and answers a derived platform has.
 */
#include "game/singletons/platforms/abstract_platform.h"

#include "engine/core/log.h"

#include <utility>

namespace game {

namespace {
void not_overridden() { engine::log_error("AbstractPlatform: Method needs to be overwritten"); }
} // namespace

PlatformType AbstractPlatform::get_type() const {
	not_overridden();
	// The value 0 is also STEAM, so only the log tells this answer from a real one.
	return static_cast<PlatformType>(0);
}

std::string AbstractPlatform::get_user_id() const {
	not_overridden();
	return {};
}

bool AbstractPlatform::is_challenge_completed(std::string_view challenge_id) {
	(void)challenge_id;
	not_overridden();
	return false;
}

void AbstractPlatform::complete_challenge(std::string_view challenge_id) {
	(void)challenge_id;
	not_overridden();
}

std::string AbstractPlatform::get_language() const {
	not_overridden();
	return {};
}

long long AbstractPlatform::get_stat(std::string_view key) {
	(void)key;
	not_overridden();
	return 0;
}

void AbstractPlatform::set_stat(std::string_view key, long long value) {
	(void)key;
	(void)value;
	not_overridden();
}

void AbstractPlatform::reinitialize_store_data() { not_overridden(); }

void AbstractPlatform::open_mods_page() { not_overridden(); }

std::string AbstractPlatform::get_dlc_link() const {
	not_overridden();
	return {};
}

std::string AbstractPlatform::get_more_games_link() const {
	not_overridden();
	return {};
}

void AbstractPlatform::request_challenge_completed(std::string challenge_id, std::function<void(bool)> done) {
	// The call may run much later, so it owns its copy of the id; done must hold a function, as it
	// is called unchecked.
	when_ready([this, id = std::move(challenge_id), done = std::move(done)]() { done(is_challenge_completed(id)); });
}

void AbstractPlatform::request_stat(std::string key, std::function<void(long long)> done) {
	when_ready([this, key = std::move(key), done = std::move(done)]() { done(get_stat(key)); });
}

} // namespace game
