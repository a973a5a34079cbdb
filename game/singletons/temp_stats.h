#pragma once

#include "engine/core/variant.h"

#include <array>
#include <string_view>

namespace game {

// A per-player layer of stats on top of the permanent ones: changes that
// last a wave or less (gains on hits, boosts, stats while moving). Emptied
// at the start of every wave, at each run reset and when a player dies. The
// full value of a stat is the permanent, temporary and linked values summed
// (Utils::get_stat). A global service (see Services).
class TempStats {
public:
	static constexpr int SLOTS = 4;

	static TempStats& get();

	TempStats() = default;
	virtual ~TempStats() = default;
	TempStats(const TempStats&) = delete;
	TempStats& operator=(const TempStats&) = delete;

	// Empty until the first reset; afterwards every stat key is present.
	std::array<engine::VariantMap, SLOTS> player_stats;
	// Set by every change; cleared by RunData::emit_stats_updated.
	std::array<bool, SLOTS> are_player_stats_dirty{};

	virtual void reset();
	// The player's table becomes the zeroed stat table; the dirty flag stays.
	virtual void reset_player(int player_index);
	void add_stat(std::string_view stat_name, int value, int player_index);
	void remove_stat(std::string_view stat_name, int value, int player_index);
	// The table's value times the stat's gain factor; 0 for the dummy player
	// and for names not in the table (matched exactly).
	double get_stat(std::string_view stat_name, int player_index) const;

protected:
	static bool _is_slot(int player_index) { return player_index >= 0 && player_index < SLOTS; }
};

} // namespace game
