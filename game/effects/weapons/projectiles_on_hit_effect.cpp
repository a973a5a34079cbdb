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
	const auto live = weapons.init_ranged_stats(*base, player_index, true);
	return {
			Utils::whole_to_text(value),
			Utils::whole_to_text(live->damage),
			Utils::whole_to_text(live->bounce + 1),
			weapon_stats.empty() ? std::string() : weapons.get_scaling_stats_icon_text(base->scaling_stats),
	};
}

engine::VariantMap ProjectilesOnHitEffect::serialize() const {
	engine::VariantMap record = NullEffect::serialize();
	if (!weapon_stats.empty()) {
		record.set("weapon_stats", weapon_stats);
	}
	record.set("auto_target_enemy", auto_target_enemy);
	return record;
}

void ProjectilesOnHitEffect::deserialize_and_merge(const engine::VariantMap& record) {
	NullEffect::deserialize_and_merge(record);
	if (const engine::Variant* saved = record.find("weapon_stats"); saved && saved->is_map()) {
		weapon_stats = saved->as_map();
		weapon_stats.set("type", "ranged");
	}
	effect_helpers::read_flag(record, "auto_target_enemy", auto_target_enemy);
}

void ProjectilesOnHitEffect::_copy_content_from(const Effect& from) {
	NullEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const ProjectilesOnHitEffect*>(&from)) {
		weapon_stats = other->weapon_stats;
		auto_target_enemy = other->auto_target_enemy;
	}
}

} // namespace game
