/*
 * Compares counters, stats or a given value with challenge thresholds and passes the ids that
 * qualify to complete_challenge, the one place where a completion is recorded, saved and
 * signalled. The id index and the stat list are caches over the catalogue's table; get_chal and
 * stat_challenges bring them up to date before reading, so no one has to announce a table change.
 * Catalogue and progress store are looked up anew on each use and may be absent, which leaves the
 * table empty or the completion unrecorded. Completing can run listeners and refresh the caches,
 * so the loops that complete challenges walk copies.
 */
#include "game/singletons/challenge_service.h"

#include "game/items/challenge_data.h"
#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/item_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/zones/zone_data.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

namespace {

// These ids are kept out of the plain stat list. The first two also need a number of structures,
// which check_stat_challenges tests after its main loop.
constexpr std::string_view ADVANCED_TECHNOLOGY = "chal_advanced_technology";
constexpr std::string_view MAGIC_AND_MACHINERY = "chal_magic_and_machinery";
constexpr std::string_view UNCORRUPTED = "chal_uncorrupted";

// Pairs a challenge's name, not its my_id, with the key of the lifetime counter that drives it.
struct CountedChallenge {
	std::string_view name;
	std::string_view counter;
};
constexpr CountedChallenge COUNTED[] = {{"CHAL_SURVIVOR", "enemies_killed"},
		{"CHAL_GATHERER", "materials_collected"}, {"CHAL_LUMBERJACK", "trees_killed"},
		{"CHAL_CAUTIOUS", "enemies_killed_far_away"}};

// The first entry of `entries` whose id is `id`, appended to `into` unless listed.
template <class List, class IdOf>
bool unlock_first(const List& entries, IdOf id_of, const std::string& id, std::vector<std::string>& into) {
	for (const auto& entry : entries) {
		if (entry && id_of(*entry) == id) {
			// An id already listed gives false just like an id with no entry, so true always means
			// the list grew by one.
			if (std::find(into.begin(), into.end(), id) != into.end()) {
				return false;
			}
			into.push_back(id);
			return true;
		}
	}
	return false;
}

// The reward's id as the store lists it.
std::string reward_id_of(const ChallengeData& challenge) {
	// Weapons and upgrades are unlocked under weapon_id and upgrade_id, not my_id. When the reward
	// is not of the type its reward_type announces, the code falls through to the my_id below.
	if (challenge.reward_type == RewardType::WEAPON || challenge.reward_type == RewardType::STARTING_WEAPON) {
		if (const auto* weapon = dynamic_cast<const WeaponData*>(challenge.reward.get())) {
			return weapon->weapon_id;
		}
	}
	if (challenge.reward_type == RewardType::UPGRADE) {
		if (const auto* upgrade = dynamic_cast<const UpgradeData*>(challenge.reward.get())) {
			return upgrade->upgrade_id;
		}
	}
	if (const auto* entry = dynamic_cast<const RunEntry*>(challenge.reward.get())) {
		return entry->my_id;
	}
	// Reached when there is no reward object or it is no RunEntry; a zone reward given only as
	// text takes this path.
	return challenge.reward_id;
}

} // namespace

ChallengeService& ChallengeService::get() { return Services::get().challenge_service(); }

const std::vector<std::shared_ptr<ChallengeData>>& ChallengeService::challenges() const {
	// Never installs a catalogue: a run may work on the plain RunCatalogue.
	static const std::vector<std::shared_ptr<ChallengeData>> none;
	const ItemService* catalogue = ItemService::find();
	return catalogue ? catalogue->challenges : none;
}

const std::vector<std::shared_ptr<ChallengeData>>& ChallengeService::stat_challenges() {
	_sync_table();
	return _stat_challenges;
}

// Leaves out null entries, so users of the list need no null check. The excluded ids would
// otherwise complete on their stat alone.
void ChallengeService::set_stat_challenges() {
	_stat_challenges.clear();
	for (const auto& challenge : challenges()) {
		if (challenge && !challenge->stat.empty() && challenge->my_id != ADVANCED_TECHNOLOGY &&
				challenge->my_id != MAGIC_AND_MACHINERY && challenge->my_id != UNCORRUPTED) {
			_stat_challenges.push_back(challenge);
		}
	}
}

void ChallengeService::_sync_table() {
	// The table is compared entry by entry, not by its size: a pack swapped
	// for another with as many challenges changes it all the same.
	const auto& table = challenges();
	const bool same = table.size() == _indexed_table.size() &&
			std::equal(table.begin(), table.end(), _indexed_table.begin(),
					[](const std::shared_ptr<ChallengeData>& entry, const ChallengeData* seen) { return entry.get() == seen; });
	if (same) {
		return;
	}
	_indexed_table.clear();
	_by_id.clear();
	for (const auto& challenge : table) {
		// Null entries are recorded too; skipping them would make the sizes differ and force a
		// rebuild on every call.
		_indexed_table.push_back(challenge.get());
		if (challenge) {
			// emplace keeps the entry already there, so of two challenges with the same id the
			// earlier in the table wins.
			_by_id.emplace(challenge->my_id, challenge);
		}
	}
	set_stat_challenges();
}

std::shared_ptr<ChallengeData> ChallengeService::get_chal(std::string_view my_id) {
	_sync_table();
	if (auto found = _by_id.find(std::string(my_id)); found != _by_id.end()) {
		return found->second;
	}
	return nullptr;
}

bool ChallengeService::is_challenge_completed(std::string_view chal_id) {
	// The store's list is read each time: a load may replace it with another of the same length.
	const ProgressData* store = ProgressData::find();
	return store && std::find(store->challenges_completed.begin(), store->challenges_completed.end(), chal_id) !=
			store->challenges_completed.end();
}

void ChallengeService::complete_challenge(std::string_view chal_id) {
	if (is_challenge_completed(chal_id)) {
		return;
	}
	// Holding the pointer here keeps the challenge alive through the save and the signal, even if
	// a listener changes the table.
	std::shared_ptr<ChallengeData> challenge = get_chal(chal_id);
	if (!challenge) {
		engine::log_error("challenge data not found for my_id " + std::string(chal_id));
		return;
	}
	ProgressData* store = ProgressData::find();
	if (!store) {
		engine::log_error("ChallengeService: no progress store to record " + std::string(chal_id));
		return;
	}
	// Recorded before the reward and the signal, so a listener that completes the same challenge
	// again is stopped by the check at the top.
	store->challenges_completed.emplace_back(chal_id);
	// The run's list receives only challenges whose reward was newly unlocked. If the unlock fails
	// the completion still stands, and unlock_rewards_of_completed_challenges can add the reward
	// later.
	if (_unlock_reward(*challenge)) {
		RunData::get().challenges_completed_this_run.push_back(challenge);
	}
	store->save();
	challenge_completed.emit(challenge);
}

bool ChallengeService::_unlock_reward(const ChallengeData& challenge) {
	ProgressData* store = ProgressData::find();
	// A zone needs no reward object, only its id as text; the other types need the object.
	if (!store || (!challenge.reward && challenge.reward_type != RewardType::ZONE) ||
			(challenge.reward_type == RewardType::ZONE && challenge.reward_id.empty())) {
		return false;
	}
	const ItemService* installed = ItemService::find();
	if (!installed) {
		return false;
	}
	const ItemService& catalogue = *installed;
	const std::string id = reward_id_of(challenge);
	const auto my_id = [](const auto& entry) { return entry.my_id; };
	switch (challenge.reward_type) {
	case RewardType::CHARACTER: return unlock_first(catalogue.characters, my_id, id, store->characters_unlocked);
	case RewardType::ITEM: return unlock_first(catalogue.items, my_id, id, store->items_unlocked);
	case RewardType::WEAPON:
	case RewardType::STARTING_WEAPON:
		return unlock_first(
				catalogue.weapons, [](const WeaponData& entry) { return entry.weapon_id; }, id, store->weapons_unlocked);
	case RewardType::CONSUMABLE: return unlock_first(catalogue.consumables, my_id, id, store->consumables_unlocked);
	case RewardType::UPGRADE:
		return unlock_first(
				catalogue.upgrades, [](const UpgradeData& entry) { return entry.upgrade_id; }, id,
				store->upgrades_unlocked);
	case RewardType::ZONE:
		for (const auto& zone : ZoneService::get().zones) {
			// Zone ids are numbers while the reward id is text, so they are compared in decimal
			// form: zone 2 matches "2" but not "02".
			if (zone && std::to_string(zone->my_id) == id) {
				if (std::find(store->zones_unlocked.begin(), store->zones_unlocked.end(), zone->my_id) !=
						store->zones_unlocked.end()) {
					return false;
				}
				store->zones_unlocked.push_back(zone->my_id);
				return true;
			}
		}
		return false;
	// Nothing is added to the store for a difficulty, so such a completion does not enter the
	// run's list either.
	case RewardType::DIFFICULTY: return false;
	}
	return false;
}

// Changes only the store's unlock lists in memory: it does not save, emit challenge_completed or
// touch the run's list. Repeating it is harmless, since listed ids are not added twice.
void ChallengeService::unlock_rewards_of_completed_challenges() {
	for (const auto& challenge : challenges()) {
		if (challenge && is_challenge_completed(challenge->my_id)) {
			(void)_unlock_reward(*challenge);
		}
	}
}

void ChallengeService::try_complete_challenge(std::string_view chal_id, long long value, bool check_below) {
	std::shared_ptr<ChallengeData> challenge = get_chal(chal_id);
	if (!challenge) {
		return;
	}
	// Equality counts in both directions. With a threshold of 5, a value of 5 always completes; 7
	// completes only without check_below and 3 only with it.
	if (check_below ? value <= challenge->value : value >= challenge->value) {
		complete_challenge(chal_id);
	}
}

void ChallengeService::check_counted_challenges() {
	ProgressData* store = ProgressData::find();
	if (!store) {
		return;
	}
	const auto table = challenges(); // a completion may change nothing here, but walk a copy all the same
	for (const auto& challenge : table) {
		if (!challenge) {
			continue;
		}
		for (const CountedChallenge& counted : COUNTED) {
			// Several challenges may share a name and differ in threshold. With a counter at 500,
			// one asking for 300 completes and one asking for 2000 stays open.
			if (challenge->name == counted.name && store->get_lifetime_stat(counted.counter) >= challenge->value) {
				complete_challenge(challenge->my_id);
			}
		}
	}
}

void ChallengeService::check_stat_challenges(int player_index) {
	const Utils& utils = Utils::get();
	// A copy, because complete_challenge goes through get_chal, which may rebuild the member list
	// while this loop is still walking it.
	const auto stat_challenges_now = stat_challenges();
	for (const auto& challenge : stat_challenges_now) {
		const double stat = utils.get_stat(challenge->stat, player_index);
		// The threshold's sign picks the direction. For -50 a stat of -60 qualifies and -40 does
		// not; for 50 a stat of 60 qualifies; for 0 only exactly 0 does.
		const bool reached = challenge->value < 0 ? stat <= challenge->value
				: challenge->value > 0            ? stat >= challenge->value
												  : stat == 0.0;
		if (reached) {
			complete_challenge(challenge->my_id);
		}
	}
	const auto check_structures = [&](std::string_view chal_id, std::string_view stat_name) {
		std::shared_ptr<ChallengeData> challenge = get_chal(chal_id);
		// Checked here so that an id the table lacks stays silent; complete_challenge would log an
		// error for it.
		if (!challenge || is_challenge_completed(chal_id)) {
			return;
		}
		const engine::Variant& structures = RunData::get().get_player_effect("structures", player_index);
		const std::size_t count = structures.is_list() ? structures.as_list().size() : 0;
		// The first additional argument is the number of structures required; without one the stat
		// alone decides. With a value of 20 and an argument of 5, a stat of 25 and four structures
		// do not complete it.
		const long long needed =
				challenge->additional_args.empty() ? 0 : challenge->additional_args.front().as_int();
		if (utils.get_stat(stat_name, player_index) >= challenge->value && static_cast<long long>(count) >= needed) {
			complete_challenge(chal_id);
		}
	};
	check_structures(ADVANCED_TECHNOLOGY, "stat_ranged_damage");
	check_structures(MAGIC_AND_MACHINERY, "stat_elemental_damage");
}

std::shared_ptr<ChallengeData> ChallengeService::find_challenge_from_reward(
		RewardType reward_type, const engine::Object& reward_data) {
	const auto* entry = dynamic_cast<const RunEntry*>(&reward_data);
	if (!entry) {
		return nullptr;
	}
	for (const auto& challenge : challenges()) {
		if (!challenge || challenge->reward_type != reward_type) {
			continue;
		}
		const auto* reward = dynamic_cast<const RunEntry*>(challenge->reward.get());
		// Matches by my_id for every reward type, unlike the unlock, which uses weapon_id or
		// upgrade_id for those types. The text id is compared only when the reward is absent or no
		// RunEntry.
		if (reward ? reward->my_id == entry->my_id : challenge->reward_id == entry->my_id) {
			return challenge;
		}
	}
	return nullptr;
}

void ChallengeService::complete_all_challenges() {
	const auto table = challenges();
	for (const auto& challenge : table) {
		if (challenge) {
			// Each challenge newly completed here saves the store and emits its own signal.
			complete_challenge(challenge->my_id);
		}
	}
}

} // namespace game
