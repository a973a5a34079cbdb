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
	args.effects = effects;
	const auto live = weapons.init_structure_stats(*base, player_index, args);
	if (is_spawning) {
		const int ticks = weapons.apply_structure_attack_speed_effects(live->cooldown, player_index);
		const double seconds = std::round(ticks / 60.0 * 10.0) / 10.0;
		return {Utils::real_to_text(seconds)};
	}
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
	if (is_burning) {
		CustomArg duration;
		duration.arg_index = 0;
		duration.arg_sign = Sign::NEUTRAL;
		custom_args.push_back(duration);
	}
}

engine::VariantMap TurretEffect::serialize() const {
	engine::VariantMap record = StructureEffect::serialize();
	record.set("shooting_animation_speed", shooting_animation_speed);
	record.set("is_burning", is_burning);
	record.set("is_spawning", is_spawning);
	record.set("tracking_key", tracking_key);
	return record;
}

void TurretEffect::deserialize_and_merge(const engine::VariantMap& record) {
	StructureEffect::deserialize_and_merge(record);
	effect_helpers::read_real(record, "shooting_animation_speed", shooting_animation_speed);
	effect_helpers::read_flag(record, "is_burning", is_burning);
	effect_helpers::read_flag(record, "is_spawning", is_spawning);
	effect_helpers::read_text(record, "tracking_key", tracking_key);
}

void TurretEffect::_copy_content_from(const Effect& from) {
	StructureEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const TurretEffect*>(&from)) {
		shooting_animation_speed = other->shooting_animation_speed;
		is_burning = other->is_burning;
		is_spawning = other->is_spawning;
		tracking_key = other->tracking_key;
	}
}

} // namespace game
