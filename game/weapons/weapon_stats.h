#pragma once

#include "engine/core/variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class BurningData;
class Effect;

// The part of a stats record that only a live record carries: the burn the
// weapon deals and the attack speed its bonuses add. A copy never carries
// it: copying or assigning a record gives these fields their defaults, so a
// record handed on (to a weapon node, a projectile, as the start of a live
// record) starts without them and code that needs them sets them again.
struct WeaponStatsRunTime {
	WeaponStatsRunTime();
	WeaponStatsRunTime(const WeaponStatsRunTime&);
	WeaponStatsRunTime& operator=(const WeaponStatsRunTime&);
	~WeaponStatsRunTime();

	// A copy starts this part afresh, so records compare by their content alone.
	friend bool operator==(const WeaponStatsRunTime&, const WeaponStatsRunTime&) { return true; }

	std::shared_ptr<BurningData> burning_data; // never null; chance 0 means no burn
	double attack_speed_mod = 0.0;             // extra attack speed in percent points
};

// A weapon's numbers: the base record a weapon entry holds (its content),
// or the live record the weapon service builds from it for one player.
// Also the stats of structures, turrets, explosions and effect projectiles.
// Records are copyable values (see WeaponStatsRunTime for what a copy
// drops); `duplicate` copies through the most derived class.
class WeaponStats : public WeaponStatsRunTime {
public:
	using ScalingStats = std::vector<std::pair<std::string, double>>; // [stat key, coefficient]

	static constexpr std::string_view COLOR_CLOSE = "[/color]";

	// Content fields: serialised, copied, read from content.
	int cooldown = 60; // fixed-rate ticks between two attacks
	int damage = 1;
	double accuracy = 1.0; // 1: no random aim spread
	double crit_chance = 0.03;
	double crit_damage = 1.5;
	int min_range = 0; // pixels; nearer targets are ignored
	int max_range = 150;
	int knockback = 0; // negative pulls toward the attacker
	double knockback_piercing = 0.0;
	bool can_have_positive_knockback = true;
	bool can_have_negative_knockback = false;
	double effect_scale = 1.0;
	ScalingStats scaling_stats = {{"stat_melee_damage", 1.0}};
	double lifesteal = 0.0; // chance per hit to heal the owner 1 point
	std::vector<std::string> shooting_sounds; // content paths; one is played per attack
	int sound_db_mod = -5;
	bool is_healing = false;
	std::string custom_on_cooldown_sprite; // content path; empty for none
	int recoil = 25;                       // pixels
	double recoil_duration = 0.1;          // seconds
	int additional_cooldown_every_x_shots = -1; // -1: never
	double additional_cooldown_multiplier = -1.0;
	int speed_percent_modifier = 0; // speed change of what is hit, in percent

	WeaponStats() = default;
	WeaponStats(const WeaponStats&) = default;
	WeaponStats& operator=(const WeaponStats&) = default;
	virtual ~WeaponStats() = default;
	// Field by field, the run-time part left out: a copy equals its source.
	bool operator==(const WeaponStats&) const = default;

	// A copy of the most derived class, by the copy rule above.
	virtual std::shared_ptr<WeaponStats> duplicate() const { return std::make_shared<WeaponStats>(*this); }
	// "base", "melee" or "ranged": the "type" of the serialised form.
	virtual std::string_view type_name() const { return "base"; }
	bool is_melee() const { return type_name() == "melee"; }
	bool is_ranged() const { return type_name() == "ranged"; }

	// Adds `amount` to the numeric content field named `field` (the names the
	// bonus effects use, as in the serialised form) or to `attack_speed_mod`;
	// whole fields drop the fraction of the sum. False for a name that is no
	// numeric field.
	bool add_to_field(std::string_view field, double amount);

	// Seconds of one full attack cycle of this live record for the player
	// (its attack speed counted), with the cooldown times `multiplier`; 0 here.
	virtual double get_cooldown_value(int player_index, double multiplier = 1.0) const;
	// The same worked out from `base_stats` without the player's stats; 0 here.
	virtual double get_base_cooldown_value(const WeaponStats& base_stats, double multiplier = 1.0) const;

	// The tooltip of this live record against the base content record;
	// `effects` are the weapon's (health-scaled damage is shown with them).
	std::string get_text(const WeaponStats& base_stats, int player_index,
			const std::vector<std::shared_ptr<Effect>>& effects = {}) const;
	// The translated "MELEE" or "RANGED"; empty here.
	virtual std::string get_type_text() const { return ""; }

	// Line builders of the tooltip.
	std::string get_damage_text(
			const WeaponStats& base_stats, int player_index, const std::vector<std::shared_ptr<Effect>>& effects) const;
	std::string get_crit_damage_text(const WeaponStats& base_stats) const;
	std::string get_crit_chance_text(const WeaponStats& base_stats) const;
	std::string get_cooldown_text(const WeaponStats& base_stats, int player_index, double multiplier = 1.0) const;
	std::string get_knockback_text(const WeaponStats& base_stats) const;
	std::string get_range_text(const WeaponStats& base_stats) const;
	std::string get_lifesteal_text(const WeaponStats& base_stats) const;
	std::string get_additional_cooldown_text(const WeaponStats& base_stats, int player_index) const;

	// Plain values only ("type" and resource paths are the only strings).
	virtual engine::VariantMap serialize() const;
	// Reads every key back onto this record; a key that is absent or
	// unreadable keeps the field's value (so older saves without
	// "can_bounce" or "speed_percent_modifier" read their defaults).
	virtual void deserialize_and_merge(const engine::VariantMap& record);
	// A new record of the class the record's "type" names ("ranged",
	// "melee", anything else the base class) with the record merged in.
	static std::shared_ptr<WeaponStats> from_record(const engine::VariantMap& record);

	// Colour markup shared by the tooltip lines: a label in the secondary
	// font colour; the opener of a value against its base (green above,
	// white equal, red below); the grey "| base" suffix.
	static std::string get_label(std::string_view key);
	static std::string get_signed_opener(double value, double base_value);
	static std::string get_base_suffix(const std::string& base_text);
	// A real number with at most six significant digits, trailing zeros cut
	// ("7" for 0.07 × 100, "1.5", "0.183").
	static std::string format_number(double number);

protected:
	// Lines that only a derived class writes, between the range line and the
	// lifesteal line, and after the long-reload line.
	virtual void _append_type_lines(std::vector<std::string>& lines, const WeaponStats& base_stats) const;
	virtual void _append_last_lines(std::vector<std::string>& lines) const;
	// "x" and the projectile count when it is not 1 (ranged records).
	virtual std::string _projectiles_suffix() const { return ""; }
	struct FieldRef {
		int* whole = nullptr;
		double* real = nullptr;
	};
	virtual FieldRef _find_field(std::string_view field);
};

} // namespace game
