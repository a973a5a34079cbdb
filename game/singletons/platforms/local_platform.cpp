/*
 * Stands in for a store by keeping counters in a map whose key set is fixed at construction. Reads
 * and writes both look a key up without inserting it, so a misspelt name is logged and never
 * becomes a counter.
 */
#include "game/singletons/platforms/local_platform.h"

#include "engine/core/log.h"

#include <utility>

namespace game {

LocalPlatform::LocalPlatform(PlatformLinks links) : _links(std::move(links)) {
	for (std::string_view key : STAT_KEYS) {
		_stats.emplace(std::string(key), 0);
	}
	engine::log_info("LocalPlatform: local platform initialized");
}

bool LocalPlatform::is_challenge_completed(std::string_view challenge_id) {
	(void)challenge_id;
	return false;
}

void LocalPlatform::complete_challenge(std::string_view challenge_id) {
	// Only logged: the completion is not remembered, so a later query for the same id still
	// answers false.
	engine::log_info("LocalPlatform: Local Challenge completed: " + std::string(challenge_id));
}

long long LocalPlatform::get_stat(std::string_view key) {
	auto it = _stats.find(key);
	if (it == _stats.end()) {
		engine::log_warning("LocalPlatform: no lifetime counter '" + std::string(key) + "', answering 0");
		return 0;
	}
	return it->second;
}

void LocalPlatform::set_stat(std::string_view key, long long value) {
	auto it = _stats.find(key);
	if (it == _stats.end()) {
		engine::log_warning("LocalPlatform: no lifetime counter '" + std::string(key) + "', value dropped");
		return;
	}
	// Replaces the total, adding nothing: setting 10 and then 4 leaves 4.
	it->second = value;
}

} // namespace game
