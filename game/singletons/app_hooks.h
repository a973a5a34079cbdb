#pragma once

#include <string_view>

namespace game {

// Calls the run state makes into application services built after it
// (challenges, the platform layer, input), so it needs none of them to be
// tested. Each does nothing here; Services installs the version that
// reaches the real services, and a test may install one that records.
class AppHooks {
public:
	virtual ~AppHooks() = default;

	// Challenge service: complete every challenge (debug switch at start-up).
	virtual void complete_all_challenges() {}
	// Challenge service: complete one challenge (the run state has checked its threshold).
	virtual void complete_challenge(std::string_view chal_id) { (void)chal_id; }
	// Challenge service: check the stat challenges of a player after a stats update.
	virtual void check_stat_challenges(int player_index) { (void)player_index; }
	// Platform layer: reinitialise the store's data (debug switch at start-up).
	virtual void reinitialize_store_data() {}
	// Input service: hide the mouse pointer when a run is reset.
	virtual void hide_mouse() {}
};

} // namespace game
