/*
 * Files a cooldown bound in a sorted per-player list and takes it out again through the record
 * kept in _applied.
 */
#include "game/effects/items/weapon_cooldown_effect.h"

#include "game/singletons/utils.h"

#include <algorithm>
#include <cmath>

namespace game {

void WeaponCooldownEffect::apply(int player_index) {
	engine::VariantList* list = entry_lists::find(*this, key, player_index);
	if (!list) {
		return;
	}
	// Appending and then sorting keeps the list ascending; equal bounds from several effects each
	// keep their own element.
	list->emplace_back(value);
	std::stable_sort(list->begin(), list->end(),
			[](const engine::Variant& a, const engine::Variant& b) { return a.as_real() < b.as_real(); });
	_applied.push(player_index, {key, engine::Variant(value), 0});
}

void WeaponCooldownEffect::unapply(int player_index) {
	entry_lists::remove(*this, _applied, key, engine::Variant(value), player_index);
}

std::vector<std::string> WeaponCooldownEffect::get_args(int) const {
	// The cast keeps the division real. At 60 ticks per second, 50 ticks give 0.8333, shown as
	// 0.83.
	const double seconds = std::round(static_cast<double>(value) / Utils::TICKS_PER_SECOND * 100.0) / 100.0;
	return {Utils::real_to_text(seconds)};
}

} // namespace game
