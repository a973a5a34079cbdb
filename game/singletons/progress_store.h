#pragma once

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
// settings and counts the lifetime statistics in memory; the real store
// with its save file replaces it.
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

private:
	RunSettings _settings;
	std::map<std::string, long long> _lifetime_stats;
};

} // namespace game
