/*
 * Produces the description numbers of a turret from its stats record, worked out for one player.
 * The flags choose one of three argument layouts, and is_spawning is tested before is_burning. A
 * text must therefore match the layout of its flags.
 */
#include "game/effects/items/turret_effect.h"

#include "game/effects/burning_data.h"
#include "game/effects/effect_helpers.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include <cmath>

namespace game {

std::vector<std::string> TurretEffect::get_args(int player_index) const {
	const WeaponService& weapons = WeaponService::get();
	const auto base = RangedWeaponStats::from_ranged_record(stats);
	WeaponServiceInitStatsArgs args;
	// The structure's own effects are passed along so that the live stats take them into account.
	args.effects = effects;
	const auto live = weapons.init_structure_stats(*base, player_index, args);
	if (is_spawning) {
		// The attack speed effects are applied to the cooldown here, as a separate step after the
		// stats. A result of 100 ticks gives 1.666 seconds, shown as 1.7.
		const int ticks = weapons.apply_structure_attack_speed_effects(live->cooldown, player_index);
		const double seconds = std::round(ticks / 60.0 * 10.0) / 10.0;
		return {Utils::real_to_text(seconds)};
	}
	// The icons come from the base record, not from the live stats; an empty record shows none.
	const std::string scaling = stats.empty() ? std::string() : weapons.get_scaling_stats_icon_text(base->scaling_stats);
	if (is_burning) {
		const int duration = live->burning_data->duration;
		const int damage = live->burning_data->damage;
		return {Utils::whole_to_text(duration), Utils::whole_to_text(damage), scaling, effect_helpers::tr_upper(key)};
	}
	return {
			Utils::whole_to_text(live->damage),
			scaling,
			Utils::whole_to_text(live->nb_projectiles),
			Utils::whole_to_text(live->bounce),
			effect_helpers::tr_upper(key),
	};
}

void TurretEffect::_add_custom_args() {
	// Only the burning layout starts with a duration. Without the flag, argument 0 is the damage
	// or the interval and gets no rule here.
	if (is_burning) {
		CustomArg duration;
		duration.arg_index = 0;
		duration.arg_sign = Sign::NEUTRAL;
		custom_args.push_back(duration);
	}
}

std::span<const Field<TurretEffect>> TurretEffect::fields() {
	static constexpr Field<TurretEffect> FIELDS[] = {
			field::real<&TurretEffect::shooting_animation_speed>("shooting_animation_speed"),
			field::flag<&TurretEffect::is_burning>("is_burning"),
			field::flag<&TurretEffect::is_spawning>("is_spawning"),
			field::text<&TurretEffect::tracking_key>("tracking_key"),
	};
	return FIELDS;
}

} // namespace game
