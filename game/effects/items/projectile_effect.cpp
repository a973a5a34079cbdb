/*
 * Adds a projectile entry to a player's list, removes it again, and describes the shot with the
 * player's live stats. Entries are plain values with no link back to the effect, so removal
 * rebuilds the entry from the fields and searches for an equal one. Both directions share one
 * lookup, which yields null when there is no list to change.
 */
#include "game/effects/items/projectile_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

namespace {
// An empty key and the dummy player give null silently; a key that is missing or holds no list is
// logged as well. The pointer leads into the player's own effects, so use it at once and do not
// keep it.
engine::VariantList* projectile_list(const std::string& key, int player_index) {
	if (key.empty() || player_index == RunData::DUMMY_PLAYER_INDEX) {
		return nullptr;
	}
	engine::Variant* list = RunData::get().get_player_effects(player_index).find(key);
	if (!list || !list->is_list()) {
		engine::log_warning("ProjectileEffect: names the unknown list '" + key + "'");
		return nullptr;
	}
	return &list->as_list();
}
} // namespace

engine::VariantList ProjectileEffect::to_entry() const {
	return {value, weapon_stats, auto_target_enemy, cooldown};
}

void ProjectileEffect::apply(int player_index) {
	if (engine::VariantList* list = projectile_list(key, player_index)) {
		list->emplace_back(to_entry());
	}
}

void ProjectileEffect::unapply(int player_index) {
	engine::VariantList* list = projectile_list(key, player_index);
	if (!list) {
		return;
	}
	// The fields must still hold what they held at apply, or nothing matches and the list stays as
	// it is. Two identical effects file two equal entries, and each removal takes out one.
	const engine::Variant entry(to_entry());
	if (auto it = std::find(list->begin(), list->end(), entry); it != list->end()) {
		list->erase(it);
	}
}

std::vector<std::string> ProjectileEffect::get_args(int player_index) const {
	const WeaponService& weapons = WeaponService::get();
	// `base` supplies the scaling stats for the icons, while `live` supplies the damage and
	// bounces worked out for this player.
	const auto base = RangedWeaponStats::from_ranged_record(weapon_stats);
	const auto live = weapons.init_ranged_stats(*base, player_index, true);
	// The bounce count is shown plus one, so 0 bounces reads as 1.
	return {
			Utils::whole_to_text(value),
			Utils::whole_to_text(live->damage),
			Utils::whole_to_text(live->bounce + 1),
			weapon_stats.empty() ? std::string() : weapons.get_scaling_stats_icon_text(base->scaling_stats),
			Utils::whole_to_text(cooldown),
	};
}

std::span<const Field<ProjectileEffect>> ProjectileEffect::fields() {
	static constexpr Field<ProjectileEffect> FIELDS[] = {
			field::custom<effect_helpers::RangedStats, &ProjectileEffect::weapon_stats>("weapon_stats"),
			field::flag<&ProjectileEffect::auto_target_enemy>("auto_target_enemy"),
			field::whole<&ProjectileEffect::cooldown>("cooldown"),
	};
	return FIELDS;
}

} // namespace game
