#pragma once

#include "game/items/item_enums.h"

#include "engine/core/signal.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class ChallengeData;

// Completes challenges, once and for good: records them in the progress
// store, unlocks their reward there, writes the save and announces the
// completion. The challenge table is the catalogue's list of challenges
// (content packs add and remove theirs); the service checks the
// lifetime-counter challenges and the stat-threshold challenges itself.
// A global service owned by Services (`ChallengeService::get()`).
class ChallengeService {
public:
	static ChallengeService& get();

	// A challenge was completed just now (never for one already completed).
	engine::Signal<std::shared_ptr<ChallengeData>> challenge_completed;

	// The challenge table, in order.
	const std::vector<std::shared_ptr<ChallengeData>>& challenges() const;
	// The challenges with a stat threshold (not the three checked by hand), in table order.
	// Rebuilt whenever the table changed (content packs add and remove challenges).
	const std::vector<std::shared_ptr<ChallengeData>>& stat_challenges();
	void set_stat_challenges();

	std::shared_ptr<ChallengeData> get_chal(std::string_view my_id);
	bool is_challenge_completed(std::string_view chal_id);
	// Nothing for a completed challenge; a message for an id the table lacks.
	void complete_challenge(std::string_view chal_id);
	// Completes it when `value` reaches its threshold (at most it with
	// `check_below`); silent for an id the table lacks.
	void try_complete_challenge(std::string_view chal_id, long long value, bool check_below = false);
	// "CHAL_SURVIVOR", "CHAL_GATHERER", "CHAL_LUMBERJACK", "CHAL_CAUTIOUS" against the lifetime counters.
	void check_counted_challenges();
	void check_stat_challenges(int player_index);
	// The first challenge with that reward type whose reward has the entry's id; null for none.
	std::shared_ptr<ChallengeData> find_challenge_from_reward(RewardType reward_type, const engine::Object& reward_data);
	void complete_all_challenges();
	// Unlocks the rewards of completed challenges that the store does not
	// list yet: a reward whose content pack was switched off when the
	// challenge was completed is unlocked once the pack is back.
	void unlock_rewards_of_completed_challenges();

private:
	// True when the reward was newly added to the store's list.
	bool _unlock_reward(const ChallengeData& challenge);
	// Rebuilds the id index and the stat list whenever the table differs from the one they were built from.
	void _sync_table();

	std::vector<std::shared_ptr<ChallengeData>> _stat_challenges;
	std::unordered_map<std::string, std::shared_ptr<ChallengeData>> _by_id;
	std::vector<const ChallengeData*> _indexed_table; // the table the two above were built from; never dereferenced
};

} // namespace game
