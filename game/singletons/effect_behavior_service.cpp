/*
 * Keeps the list of enemy behaviours in force, either as a full copy of the base list or filtered
 * through a plugged-in probe. Both ways replace the previous list.
 */
#include "game/singletons/effect_behavior_service.h"

#include "game/items/effect_behavior_data.h"
#include "game/singletons/services.h"

#include <algorithm>

namespace game {

EffectBehaviorService& EffectBehaviorService::get() { return services().effect_behavior_service(); }

void EffectBehaviorService::reset() { active_enemy_effect_behavior_data = enemy_effect_behaviors; }

void EffectBehaviorService::update_active_effect_behaviors() {
	active_enemy_effect_behavior_data.clear();
	if (!_probe) {
		return; // the base answer of every behaviour: not added
	}
	for (const Entry& entry : enemy_effect_behaviors) {
		// The null check must come first, because the probe takes a reference.
		if (entry && _probe(*entry)) {
			active_enemy_effect_behavior_data.push_back(entry);
		}
	}
}

// Each listed entry removes at most one match, so an entry present twice in the target loses one
// copy; absent ones are ignored.
void EffectBehaviorService::remove_entries(std::vector<Entry>& from, const std::vector<Entry>& entries) {
	for (const Entry& entry : entries) {
		if (auto it = std::find(from.begin(), from.end(), entry); it != from.end()) {
			from.erase(it);
		}
	}
}

} // namespace game
