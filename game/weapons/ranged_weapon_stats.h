#pragma once

#include "game/weapons/weapon_stats.h"

namespace game {

// A ranged weapon's (or structure's, or effect projectile's) stats record:
// the projectiles it shoots.
class RangedWeaponStats final : public WeaponStats {
public:
	// Content fields.
	int nb_projectiles = 1;
	double projectile_spread = 0.0; // radians each side of the aim
	int piercing = 0;
	double piercing_dmg_reduction = 0.5;
	int bounce = 0;
	double bounce_dmg_reduction = 0.5;
	bool can_bounce = true; // false forces the live bounce to 0
	int projectile_speed = 3000;
	bool increase_projectile_speed_with_range = false;
	std::string projectile_scene; // content path; empty for the default bullet

	std::shared_ptr<WeaponStats> duplicate() const override { return std::make_shared<RangedWeaponStats>(*this); }
	bool operator==(const RangedWeaponStats&) const = default;
	std::string_view type_name() const override { return "ranged"; }

	// 2 × `recoil_duration` + `cooldown` × multiplier / 60.
	double get_cooldown_value(int player_index, double multiplier = 1.0) const override;
	double get_base_cooldown_value(const WeaponStats& base_stats, double multiplier = 1.0) const override;
	std::string get_type_text() const override;
	std::string get_bounce_text(const RangedWeaponStats& base_stats) const;
	std::string get_piercing_text(const RangedWeaponStats& base_stats) const;

	engine::VariantMap serialize() const override;
	void deserialize_and_merge(const engine::VariantMap& record) override;
	// A ranged record with `record` merged in, whatever its "type".
	static std::shared_ptr<RangedWeaponStats> from_ranged_record(const engine::VariantMap& record);

protected:
	void _append_type_lines(std::vector<std::string>& lines, const WeaponStats& base_stats) const override;
	std::string _projectiles_suffix() const override;
	FieldRef _find_field(std::string_view field) override;
};

} // namespace game
