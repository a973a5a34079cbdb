#include "game/effects/weapons/projectiles_on_hit_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_rules.h"

namespace game {

std::vector<std::string> ProjectilesOnHitEffect::get_args(int player_index) const {
	const WeaponRules& rules = services().weapon_rules();
	const auto live = rules.init_stats(weapon_stats, player_index, WeaponRules::StatsUse::RANGED, {});
	return {
			Utils::whole_to_text(value),
			Utils::whole_to_text(live.damage),
			Utils::whole_to_text(live.bounce + 1),
			rules.get_scaling_stats_icon_text(WeaponRules::read_scaling_stats(weapon_stats)),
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
