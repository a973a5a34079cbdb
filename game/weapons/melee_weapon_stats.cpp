/*
 * Adds the melee fields to a weapon record: the seconds between attacks, the text lines and the
 * saved form. Both cooldown methods build a throwaway MeleeShootingData for the attack's own time
 * and add the pause after it. serialize and deserialize_and_merge use the same keys, so a new
 * field belongs in both.
 */
#include "game/weapons/melee_weapon_stats.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/services.h"
#include "game/weapons/melee_shooting_data.h"

namespace game {

// A cooldown of 30 with a multiplier of 2 adds 30 × 2 / 60 = 1 second to the attack time.
double MeleeWeaponStats::get_cooldown_value(int player_index, double multiplier) const {
	return MeleeShootingData(*this, player_index, true).get_total_atk_duration() + cooldown * multiplier / 60.0;
}

double MeleeWeaponStats::get_base_cooldown_value(const WeaponStats& base_stats, double multiplier) const {
	return MeleeShootingData(base_stats, 0, false).get_total_atk_duration() + base_stats.cooldown * multiplier / 60.0;
}

std::string MeleeWeaponStats::get_type_text() const { return tr("MELEE"); }

void MeleeWeaponStats::_append_last_lines(std::vector<std::string>& lines) const {
	if (deal_dmg_on_return) {
		lines.push_back(tr("DEALS_DAMAGE_ON_RETURN"));
	}
	if (alternate_attack_type) {
		lines.push_back(tr("ALTERNATES_ATTACK_TYPE"));
	}
}

engine::VariantMap MeleeWeaponStats::serialize() const {
	engine::VariantMap record = WeaponStats::serialize();
	record.set("deal_dmg_on_return", deal_dmg_on_return);
	record.set("attack_type", static_cast<int>(attack_type));
	record.set("alternate_attack_type", alternate_attack_type);
	return record;
}

void MeleeWeaponStats::deserialize_and_merge(const engine::VariantMap& record) {
	WeaponStats::deserialize_and_merge(record);
	effect_helpers::read_flag(record, "deal_dmg_on_return", deal_dmg_on_return);
	effect_helpers::read_flag(record, "alternate_attack_type", alternate_attack_type);
	// Only 1 means a sweep; other numbers fall back to a thrust.
	attack_type = read_whole(record, "attack_type", static_cast<int>(attack_type)) == 1 ? AttackType::SWEEP
																					   : AttackType::THRUST;
}

} // namespace game
