#pragma once

#include <string>
#include <vector>

namespace game {

class RunData;

// The run's elite schedule read by wave and the endless scaling: whether the
// current wave brings an elite or a horde, the extra elites of late endless
// waves, the endless factor that makes everything harder after wave 20, and
// whether the shops offer endless mode. Stateless: every answer is read
// from the run state at the moment of the call. The schedules themselves are
// drawn by RunData (init_elites_spawn, init_bosses_spawn).
class EndlessRules {
public:
	static constexpr int ENDLESS_START_WAVE = 20; // fixed, not the run's number of waves
	static constexpr int STEEPER_FROM_WAVE = 35;
	static constexpr double BASE_MULTIPLIER = 2.0;

	// With n = max(0, wave − 20) and m = 2 + max(0, (wave − 35) × 0.2):
	// n (n + 1) / 2 / 100 × m. 0 up to wave 20; 0.02 at 21, 0.3 at 25, 1.1
	// at 30, 2.4 at 35, 2.992 at 36.
	static double get_endless_factor(int wave);
	// The factor of the run's current wave.
	static double get_endless_factor(const RunData& run);

	// Whether an entry of the elite schedule is at the current wave and, unless
	// `type` is -1, of that EliteType. Malformed entries are skipped.
	static bool is_elite_wave(const RunData& run, int type = -1);
	// Empty up to the run's last normal wave; then ⌈(wave − 20) / 10⌉ elite
	// ids of the run's zone, each drawn on its own (repeats possible, seeded
	// generator). Empty (with a warning) when the zone has no elites.
	static std::vector<std::string> get_additional_elites_endless(const RunData& run);
	// At wave 19 of a run that is not endless.
	static bool should_show_endless_button(const RunData& run);
};

} // namespace game
