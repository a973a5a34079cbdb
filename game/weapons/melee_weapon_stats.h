#pragma once

#include "game/weapons/weapon_enums.h"
#include "game/weapons/weapon_stats.h"

namespace game {

// A melee weapon's stats record: the attack moves and the return stroke.
class MeleeWeaponStats final : public WeaponStats {
public:
	using AttackType = MeleeAttackType;

	// Content fields.
	bool deal_dmg_on_return = false; // the hitbox stays on while the sprite comes back
	AttackType attack_type = AttackType::THRUST;
	bool alternate_attack_type = false; // thrust and sweep take turns

	std::shared_ptr<WeaponStats> duplicate() const override { return std::make_shared<MeleeWeaponStats>(*this); }
	std::string_view type_name() const override { return "melee"; }

	// The total attack duration of the melee timing record (with the player's
	// attack speed) plus `cooldown` × multiplier / 60.
	double get_cooldown_value(int player_index, double multiplier = 1.0) const override;
	double get_base_cooldown_value(const WeaponStats& base_stats, double multiplier = 1.0) const override;
	std::string get_type_text() const override;

	engine::VariantMap serialize() const override;
	void deserialize_and_merge(const engine::VariantMap& record) override;

protected:
	void _append_last_lines(std::vector<std::string>& lines) const override;
};

} // namespace game
