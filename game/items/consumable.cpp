/*
 * Plays a random pick-up sound when a consumable is taken and answers what kinds of effect its
 * data holds.
 */
#include "game/items/consumable.h"

#include "game/effects/consumable_damage_effect.h"
#include "game/effects/consumable_healing_effect.h"
#include "game/items/consumable_data.h"
#include "game/singletons/sound_manager.h"
#include "game/singletons/utils.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace game {

namespace {

// Matches by dynamic type, so classes derived from E count as well; missing data, an empty effect
// list or a null effect gives no match.
template <class E>
bool has_effect_of(const ConsumableData* data) {
	if (data == nullptr) {
		return false;
	}
	return std::any_of(data->effects.begin(), data->effects.end(),
			[](const std::shared_ptr<Effect>& effect) { return dynamic_cast<const E*>(effect.get()) != nullptr; });
}

} // namespace

void Consumable::pickup(int player_index) {
	Item::pickup(player_index);
	// The base pick-up has already run, so data without sounds only makes it silent. This check
	// also keeps the last index below from being -1.
	if (!consumable_data || consumable_data->pickup_sounds.empty()) {
		return;
	}
	const auto last = static_cast<std::int64_t>(consumable_data->pickup_sounds.size()) - 1;
	// The cosmetic generator keeps the choice of sound from shifting gameplay rolls. With three
	// sounds the range is 0 to 2.
	const std::string& path =
			consumable_data->pickup_sounds[static_cast<std::size_t>(Utils::get().cosmetic_rng().randi_range(0, last))];
	if (std::shared_ptr<engine::Sound> sound = SoundManager::get().load_sound(path)) {
		SoundManager::get().play(std::move(sound), 0.0, 0.1);
	}
}

bool Consumable::has_healing_effect() const { return has_effect_of<ConsumableHealingEffect>(consumable_data.get()); }

bool Consumable::has_damage_effect() const { return has_effect_of<ConsumableDamageEffect>(consumable_data.get()); }

} // namespace game
