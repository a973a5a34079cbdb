#pragma once

#include "engine/core/node.h"
#include "engine/core/signal.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Timer;
}

namespace game {

class WaveData;
class WaveGroupData;
class WaveUnitData;
class ZoneData;

// Decides which spawn groups of the running wave are due and hands each to
// the entity spawner through `group_spawn_timing_reached`. `init` completes
// the wave's group list (groups of every wave, loot groups, bosses, groups
// asked for by effects, conditional groups, elites and hordes, content-pack
// groups); then, once per second of the wave clock, due groups roll their
// chance and start repeating at shrinking intervals. A node of the wave
// scene; the wave controller calls `init` during its set-up.
class WaveManager final : public engine::Node {
	ENGINE_NODE(WaveManager, engine::Node)
public:
	using GroupPtr = std::shared_ptr<WaveGroupData>;

	// One repeating group: repeats left, current interval and the remaining
	// time of the wave at which it next repeats.
	struct RepeatEntry {
		GroupPtr data;
		int repeating = 0;
		double repeating_interval = 0.0;
		double reduce_repeating_interval = 0.0;
		double min_repeating_interval = 0.0;
		double next_repeat = 0.0;
	};

	engine::Signal<GroupPtr> group_spawn_timing_reached;

	// Scene settings: the template of elite and endless-boss groups, and the
	// groups the debug switch `spawn_debug_enemies` adds.
	GroupPtr elite_group;
	std::vector<GroupPtr> debug_groups;

	// Read by scene behaviours; `current_wave_data->groups_data` is the live list.
	std::shared_ptr<ZoneData> current_zone_data;
	std::shared_ptr<WaveData> current_wave_data;

	// Set-up for one wave; `wave_data` must be a copy owned by this wave.
	void init(engine::Timer& wave_timer, std::shared_ptr<ZoneData> zone_data, std::shared_ptr<WaveData> wave_data);
	// A BOSS entry with the scene of the catalogue boss of that id (none for an unknown id).
	std::shared_ptr<WaveUnitData> create_boss_wave_unit_data(std::string_view boss_id) const;
	// A copy of `elite_group` with one BOSS entry per catalogue elite of each
	// id: the ids given, then the endless elites when asked.
	GroupPtr init_elite_group(const std::vector<std::string>& elites_to_spawn = {}, bool add_endless_elites = true) const;
	// Appended to the live list; checked from the next check on.
	void add_groups(const std::vector<GroupPtr>& groups);
	// Stops checking and forgets the repeats.
	void clean_up_room();

	const std::vector<RepeatEntry>& get_groups_to_repeat() const { return _groups_to_repeat; }
	engine::Timer* get_wave_timer() const { return _wave_timer.get(); }

	// The endless elites of the current wave: none up to the run's last
	// normal wave, then ceil((wave - 20) / 10) random elites of the zone.
	static std::vector<std::string> get_additional_elites_endless();
	// A group file from a save or an effect: only paths inside the content
	// folder are read; anything else is refused with a message. A template
	// (the scene's elite group) may come without units.
	static GroupPtr load_group(std::string_view path, bool is_template = false);

protected:
	void _physics_process(double delta);

private:
	void _add_groups_in_all_waves(std::vector<GroupPtr>& groups) const;
	void _add_extra_loot_groups(std::vector<GroupPtr>& groups) const;
	void _fill_boss_groups(std::vector<GroupPtr>& set_aside);
	void _add_effect_groups(std::vector<GroupPtr>& set_aside) const;
	void _add_elites_and_hordes(std::vector<GroupPtr>& set_aside) const;
	void _check();
	bool _is_due(const WaveGroupData& group, double elapsed) const;

	engine::NodeRef<engine::Timer> _wave_timer;
	std::vector<GroupPtr> _groups_to_remove;
	std::vector<RepeatEntry> _groups_to_repeat;
	// Remaining whole seconds at the last check; -1 so the first tick checks
	// even a clock shorter than a second.
	int _last_time_checked = -1;
	bool _stopped = false;
};

} // namespace game
