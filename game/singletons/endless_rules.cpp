/*
 * Answers questions about elite waves and endless scaling from the run state passed in, keeping
 * nothing between calls. Extra elites also draw on the catalogue and the shared random generator.
 */
#include "game/singletons/endless_rules.h"

#include "game/effects/record_values.h"
#include "game/singletons/run_catalogue.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

double EndlessRules::get_endless_factor(int wave) {
	const double n = std::max(0, wave - ENDLESS_START_WAVE);
	// At wave 40, n is 20 and the multiplier 2 + 5 × 0.2 = 3, so the factor is 20 × 21 / 2 / 100 ×
	// 3 = 6.3.
	const double multiplier = BASE_MULTIPLIER + std::max(0.0, (wave - STEEPER_FROM_WAVE) * 0.2);
	return n * (n + 1.0) / 2.0 / 100.0 * multiplier;
}

double EndlessRules::get_endless_factor(const RunData& run) { return get_endless_factor(run.current_wave); }

bool EndlessRules::is_elite_wave(const RunData& run, int type) {
	for (const engine::Variant& entry : run.elites_spawn) {
		// An entry needs a wave first and a type second; the size check keeps both reads in
		// bounds.
		if (!entry.is_list() || entry.as_list().size() < 2) {
			continue;
		}
		const engine::VariantList& event = entry.as_list();
		if (read_whole(event[0], -1) != run.current_wave) {
			continue;
		}
		if (type == -1 || read_whole(event[1], -1) == type) {
			return true;
		}
	}
	return false;
}

std::vector<std::string> EndlessRules::get_additional_elites_endless(const RunData& run) {
	std::vector<std::string> drawn;
	if (run.current_wave <= run.nb_of_waves) {
		return drawn;
	}
	// Adding 9 makes the integer division round up: wave 30 gives 19 / 10 = 1 and wave 31 gives 20
	// / 10 = 2. A run with fewer than 20 normal waves can get 0 here.
	const int wanted = (std::max(0, run.current_wave - ENDLESS_START_WAVE) + 9) / 10;
	const std::vector<std::string> elites = services().catalogue().get_elite_ids_from_zone(run.current_zone);
	if (elites.empty()) {
		if (wanted > 0) {
			engine::log_warning("EndlessRules: zone " + std::to_string(run.current_zone) + " has no elites");
		}
		return drawn;
	}
	Utils& utils = Utils::get();
	for (int i = 0; i < wanted; ++i) {
		drawn.push_back(*utils.get_rand_element(elites));
	}
	return drawn;
}

bool EndlessRules::should_show_endless_button(const RunData& run) {
	return run.current_wave == 19 && !run.is_endless_run;
}

} // namespace game
