#pragma once

#include "engine/core/variant.h"

#include <map>
#include <string>
#include <string_view>

namespace game {

// Enemy multipliers of the settings, 1.0 meaning unchanged.
struct EnemyScaling {
	double health = 1.0;
	double damage = 1.0;
	double speed = 1.0;
};

// The settings the run state and the shared utilities read.
struct RunSettings {
	EnemyScaling enemy_scaling;
	int background = 0;     // 0: chosen from the zone; n: the n-th background
	double font_size = 1.0; // scale of the interface texts
};

// What the run state asks of the progress store. This base keeps the
// settings and counts the lifetime statistics in memory and has no saved
// run; the real store (ProgressData, with its save file) derives from it,
// and a test may put a base or its own in its place.
class ProgressStore {
public:
	virtual ~ProgressStore() = default;

	virtual RunSettings& settings() { return _settings; }
	virtual void add_lifetime_stat(std::string_view name, long long amount) { _lifetime_stats[std::string(name)] += amount; }
	virtual long long get_lifetime_stat(std::string_view name) const {
		auto it = _lifetime_stats.find(std::string(name));
		return it == _lifetime_stats.end() ? 0 : it->second;
	}
	// Brings the content packs' resources back to the packs switched on in the settings.
	virtual void reset_dlc_resources_to_active_dlcs() {}
	// A resumed run plays with the packs it was started with ("enabled_dlcs" of the record).
	virtual void update_dlc_resources_based_on_run_state(const engine::VariantMap& state) { (void)state; }
	// The saved run the main menu may continue; "has_run_state" false when there is none.
	virtual engine::VariantMap get_saved_run_state() const { return {{"has_run_state", false}}; }
	// A lost wave is retried: the saved run becomes the last shop save again
	// (none when there was none) and the save is written.
	virtual void restore_last_saved_run_state() {}

private:
	RunSettings _settings;
	std::map<std::string, long long> _lifetime_stats;
};

} // namespace game
