/*
 * Computes the four text arguments from the projectiles' own weapon record as it works out for the
 * given player, and binds the two added fields to their record keys.
 */
#include "game/effects/weapons/projectiles_on_hit_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

namespace game {

std::vector<std::string> ProjectilesOnHitEffect::get_args(int player_index) const {
	const WeaponService& weapons = WeaponService::get();
	const auto base = RangedWeaponStats::from_ranged_record(weapon_stats);
	// Damage and bounces come from these per-player stats, while the scaling icons below are read
	// from the base record.
	const auto live = weapons.init_ranged_stats(*base, player_index, true);
	// A live bounce of 2 is shown as 3; an empty record gives an empty icon text.
	return {
			Utils::whole_to_text(value),
			Utils::whole_to_text(live->damage),
			Utils::whole_to_text(live->bounce + 1),
			weapon_stats.empty() ? std::string() : weapons.get_scaling_stats_icon_text(base->scaling_stats),
	};
}

std::span<const Field<ProjectilesOnHitEffect>> ProjectilesOnHitEffect::fields() {
	static constexpr Field<ProjectilesOnHitEffect> FIELDS[] = {
			field::custom<effect_helpers::RangedStats, &ProjectilesOnHitEffect::weapon_stats>("weapon_stats"),
			field::flag<&ProjectilesOnHitEffect::auto_target_enemy>("auto_target_enemy"),
	};
	return FIELDS;
}

} // namespace game
