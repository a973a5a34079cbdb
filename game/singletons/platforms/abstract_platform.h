#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// The kinds of store or launcher the game can run under.
enum class PlatformType : int { STEAM = 0, EPIC = 1, LOCAL = 2 };

// The two web addresses every platform offers the main menu. Settings of the
// build, empty by default (the menu then has nothing to open).
struct PlatformLinks {
	std::string dlc_link;        // the content pack's store page
	std::string more_games_link; // the maker's page of other games
};

// What the game asks of the store it runs under: a user id, a language,
// achievements, lifetime statistics and two web addresses. Holds no state.
// Every operation of this base prints "Method needs to be overwritten" and
// answers a neutral value (0, empty text, false); each implementation
// overrides all of them.
//
// A store may need time to start. `is_ready` says whether it has; until then
// queries answer their neutral value, while unlocks and statistic updates
// wait and are sent once it is. A caller that needs a store's answer asks
// through `when_ready` (or the two `request_` helpers), which call back at
// once when the store is ready and otherwise when it becomes so, without
// blocking the game. Callbacks run on the game thread and must not outlive
// what they capture; the platform keeps them until it is ready or destroyed.
class AbstractPlatform {
public:
	virtual ~AbstractPlatform() = default;

	virtual PlatformType get_type() const;
	// "user" when the store gives none. A text of "0" means not on that store.
	virtual std::string get_user_id() const;
	virtual bool is_challenge_completed(std::string_view challenge_id);
	virtual void complete_challenge(std::string_view challenge_id);
	// A language code of the game ("en", "zh_TW", ...).
	virtual std::string get_language() const;
	// A lifetime counter ("enemies_killed", "materials_collected", "trees_killed",
	// "steps_taken", "enemies_killed_far_away").
	virtual long long get_stat(std::string_view key);
	virtual void set_stat(std::string_view key, long long value);
	virtual void reinitialize_store_data();
	virtual void open_mods_page();
	virtual std::string get_dlc_link() const;
	virtual std::string get_more_games_link() const;

	virtual bool is_ready() const { return true; }
	// Runs `call` now when ready, else once the store has started (or failed to).
	virtual void when_ready(std::function<void()> call) {
		if (call) {
			call();
		}
	}

	void request_challenge_completed(std::string challenge_id, std::function<void(bool)> done);
	void request_stat(std::string key, std::function<void(long long)> done);

protected:
	AbstractPlatform() = default;
	AbstractPlatform(const AbstractPlatform&) = delete;
	AbstractPlatform& operator=(const AbstractPlatform&) = delete;
};

} // namespace game
