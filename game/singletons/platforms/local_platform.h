#pragma once

#include "game/singletons/platforms/abstract_platform.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace game {

// The platform of a build that runs under no store: one user "user", English,
// no achievements, and the five lifetime counters kept in memory for this
// program run only (they start at 0 at every start).
class LocalPlatform final : public AbstractPlatform {
public:
	static constexpr std::array<std::string_view, 5> STAT_KEYS = {
			"enemies_killed", "materials_collected", "trees_killed", "steps_taken", "enemies_killed_far_away"};

	explicit LocalPlatform(PlatformLinks links = {});

	PlatformType get_type() const override { return PlatformType::LOCAL; }
	std::string get_user_id() const override { return "user"; }
	bool is_challenge_completed(std::string_view challenge_id) override;
	void complete_challenge(std::string_view challenge_id) override;
	std::string get_language() const override { return "en"; }
	// An unknown key answers 0 and is refused by set_stat, with a warning.
	long long get_stat(std::string_view key) override;
	void set_stat(std::string_view key, long long value) override;
	void reinitialize_store_data() override {}
	void open_mods_page() override {}
	std::string get_dlc_link() const override { return _links.dlc_link; }
	std::string get_more_games_link() const override { return _links.more_games_link; }

private:
	PlatformLinks _links;
	std::map<std::string, long long, std::less<>> _stats;
};

} // namespace game
