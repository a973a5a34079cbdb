/*
 * Describes, saves and looks up what a ranged weapon shoots. Two tables of names and member
 * pointers drive the bonus lookup, serialize and deserialize_and_merge, so a number added there is
 * covered by all three, while the flags and the scene path are handled by hand. The text methods
 * compare the live record with a base record to pick the colour of each figure. The cooldown
 * methods take the attack time from RangedShootingData.
 */
#include "game/weapons/ranged_weapon_stats.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"
#include "game/weapons/ranged_shooting_data.h"

#include <cmath>

namespace game {

namespace {

// A member pointer names the field without an object; this->*member then reads or writes it in the
// record at hand.
struct WholeField {
	std::string_view name;
	int RangedWeaponStats::*member;
};
struct RealField {
	std::string_view name;
	double RangedWeaponStats::*member;
};

// The numeric projectile fields a bonus entry may name.
constexpr WholeField WHOLE_FIELDS[] = {
		{"nb_projectiles", &RangedWeaponStats::nb_projectiles},
		{"piercing", &RangedWeaponStats::piercing},
		{"bounce", &RangedWeaponStats::bounce},
		{"projectile_speed", &RangedWeaponStats::projectile_speed},
};
constexpr RealField REAL_FIELDS[] = {
		{"projectile_spread", &RangedWeaponStats::projectile_spread},
		{"piercing_dmg_reduction", &RangedWeaponStats::piercing_dmg_reduction},
		{"bounce_dmg_reduction", &RangedWeaponStats::bounce_dmg_reduction},
};

} // namespace

// A recoil_duration of 0.1 and a cooldown of 30 give 0.2 + 30 / 60 = 0.7 seconds with a multiplier
// of 1.
double RangedWeaponStats::get_cooldown_value(int player_index, double multiplier) const {
	return RangedShootingData(*this, player_index, true).get_total_atk_duration() + cooldown * multiplier / 60.0;
}

// Reads base_stats alone, not this record, and the player index of 0 has no effect with global
// stats off.
double RangedWeaponStats::get_base_cooldown_value(const WeaponStats& base_stats, double multiplier) const {
	return RangedShootingData(base_stats, 0, false).get_total_atk_duration() + base_stats.cooldown * multiplier / 60.0;
}

std::string RangedWeaponStats::get_type_text() const { return tr("RANGED"); }

// One projectile needs no suffix; 3 gives x3 and 0 gives x0.
std::string RangedWeaponStats::_projectiles_suffix() const {
	return nb_projectiles != 1 ? "x" + Utils::whole_to_text(nb_projectiles) : "";
}

// Reductions are compared with the sign turned, so that a smaller loss ranks higher: -0.3 is above
// the base's -0.5. Rounding keeps 0.29 × 100, a hair under 29 in floating point, from showing as
// 28.
std::string RangedWeaponStats::get_bounce_text(const RangedWeaponStats& base_stats) const {
	return Text::get().text("PIERCING_FORMATTED",
			{get_label("BOUNCE"),
					get_signed_opener(bounce, base_stats.bounce) + Utils::whole_to_text(bounce) + std::string(COLOR_CLOSE),
					get_signed_opener(-bounce_dmg_reduction, -base_stats.bounce_dmg_reduction) +
							Utils::whole_to_text(std::llround(bounce_dmg_reduction * 100.0)) + std::string(COLOR_CLOSE)});
}

std::string RangedWeaponStats::get_piercing_text(const RangedWeaponStats& base_stats) const {
	return Text::get().text("PIERCING_FORMATTED",
			{get_label("PIERCING"),
					get_signed_opener(piercing, base_stats.piercing) + Utils::whole_to_text(piercing) +
							std::string(COLOR_CLOSE),
					get_signed_opener(-piercing_dmg_reduction, -base_stats.piercing_dmg_reduction) +
							Utils::whole_to_text(std::llround(piercing_dmg_reduction * 100.0)) +
							std::string(COLOR_CLOSE)});
}

void RangedWeaponStats::_append_type_lines(std::vector<std::string>& lines, const WeaponStats& base_stats) const {
	// A base record of another class compares as a default ranged record.
	const RangedWeaponStats fallback;
	const auto* base = dynamic_cast<const RangedWeaponStats*>(&base_stats);
	const RangedWeaponStats& ranged_base = base ? *base : fallback;
	// A bounce count is hidden while can_bounce is false, whatever its value.
	if (bounce > 0 && can_bounce) {
		lines.push_back(get_bounce_text(ranged_base));
	}
	if (piercing > 0) {
		lines.push_back(get_piercing_text(ranged_base));
	}
}

// Hands out a pointer into this record, in the first slot for whole numbers and the second for
// real ones; it holds only as long as the record lives.
WeaponStats::FieldRef RangedWeaponStats::_find_field(std::string_view field) {
	for (const WholeField& entry : WHOLE_FIELDS) {
		if (entry.name == field) {
			return {&(this->*entry.member), nullptr};
		}
	}
	for (const RealField& entry : REAL_FIELDS) {
		if (entry.name == field) {
			return {nullptr, &(this->*entry.member)};
		}
	}
	return WeaponStats::_find_field(field);
}

engine::VariantMap RangedWeaponStats::serialize() const {
	engine::VariantMap record = WeaponStats::serialize();
	for (const WholeField& entry : WHOLE_FIELDS) {
		record.set(entry.name, this->*entry.member);
	}
	for (const RealField& entry : REAL_FIELDS) {
		record.set(entry.name, this->*entry.member);
	}
	record.set("can_bounce", can_bounce);
	record.set("increase_projectile_speed_with_range", increase_projectile_speed_with_range);
	if (!projectile_scene.empty()) {
		record.set("projectile_scene", projectile_scene);
	}
	return record;
}

void RangedWeaponStats::deserialize_and_merge(const engine::VariantMap& record) {
	WeaponStats::deserialize_and_merge(record);
	for (const WholeField& entry : WHOLE_FIELDS) {
		int& field = this->*entry.member;
		// The present value doubles as the fallback, so a key the record lacks changes nothing.
		field = static_cast<int>(read_whole(record, entry.name, field));
	}
	for (const RealField& entry : REAL_FIELDS) {
		effect_helpers::read_real(record, entry.name, this->*entry.member);
	}
	effect_helpers::read_flag(record, "can_bounce", can_bounce);
	effect_helpers::read_flag(record, "increase_projectile_speed_with_range", increase_projectile_speed_with_range);
	effect_helpers::read_text(record, "projectile_scene", projectile_scene);
}

std::shared_ptr<RangedWeaponStats> RangedWeaponStats::from_ranged_record(const engine::VariantMap& record) {
	auto stats = std::make_shared<RangedWeaponStats>();
	stats->deserialize_and_merge(record);
	return stats;
}

} // namespace game
