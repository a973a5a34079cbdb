#pragma once

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/variant.h"

#include <memory>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

namespace game {

class BurningData;
class Unit;
class Effect;
class ExplodingEffect;

// What an explosion is made with (see WeaponRules::explode).
struct WeaponServiceExplodeArgs {
	engine::Vector2 pos;
	int damage = 0;
	std::vector<std::pair<std::string, double>> scaling_stats;
	double accuracy = 1.0;
	double crit_chance = 0.0;
	double crit_damage = 1.0;
	std::shared_ptr<BurningData> burning_data; // none: the explosion does not burn
	int from_player_index = -1;
	bool is_healing = false;
	std::string damage_tracking_key;
};

// How a special projectile (one not fired by a weapon) is launched.
struct WeaponServiceSpawnProjectileArgs {
	engine::Vector2 knockback_direction;
	bool deferred = false;
	std::vector<std::shared_ptr<Effect>> effects;
	std::string damage_tracking_key;
	std::unique_ptr<engine::Node> instance_node; // launched in place of a new projectile when given
	int from_player_index = -1;
};

// What effect texts and the run rules ask of the weapon stat computation,
// explosions and the builder turret. This base answers without any weapon
// nodes: the burn and damage-bonus rules are complete; a stats record
// "initialised" for a player is read as it stands (no bonuses), the
// builder turret knows no weapon and explosions are not made. A weapon
// service that has them is installed with `Services::set_weapon_rules`.
class WeaponRules {
public:
	using ScalingStats = std::vector<std::pair<std::string, double>>; // [stat key, factor]

	// How a stats record is initialised: as a weapon's base stats (explosions
	// of item effects), as ranged stats (projectiles), as a structure's.
	enum class StatsUse { BASE, RANGED, STRUCTURE };
	// The numbers effect texts show of initialised stats.
	struct InitializedStats {
		int damage = 1;
		int cooldown = 60; // fixed-rate ticks
		int nb_projectiles = 1;
		int bounce = 0;
		std::shared_ptr<BurningData> burning_data; // none without a burn
	};

	virtual ~WeaponRules() = default;
	// The damage a weapon gains from its scaling stats for this player.
	virtual double get_scaling_stats_value(const ScalingStats& scaling_stats, int player_index) const;

	// `stats` is a weapon stats record; `effects` the holder's effects (a
	// structure's, or one new exploding effect for item explosions).
	virtual InitializedStats init_stats(const engine::VariantMap& stats, int player_index, StatsUse use,
			const std::vector<std::shared_ptr<Effect>>& effects) const;
	// A new burn from `base` (none: an empty record) for this player: the
	// player's global burn fills or adds to it unless `is_global`, the
	// player's burning spread adds, then elemental damage and the damage
	// bonus (a structure's own burn instead grows by its percent damage).
	virtual std::shared_ptr<BurningData> init_burning_data(
			const BurningData* base, int player_index, bool is_global = false, bool is_structure = false) const;
	// max(1, round(max(1, value) × (1 + "stat_percent_damage" / 100))).
	virtual int apply_damage_bonus(int value, int player_index) const;
	// A cooldown after the player's structure attack speed; 0 or below is
	// returned unchanged. This base changes nothing.
	virtual int apply_structure_attack_speed_effects(int base_cooldown, int player_index) const;
	// value × the missing health in percent / `per_health_percent_amount`,
	// rounded; 0 when `max_health` or `per_health_percent_amount` is 0.
	static int apply_inverted_health_bonus(int value, int per_health_percent_amount, int current_health, int max_health);
	// The scaling-stat icon texts of each pair, joined without separator.
	std::string get_scaling_stats_icon_text(const ScalingStats& scaling_stats) const;
	// The pairs of a stats record's "scaling_stats"; malformed pairs skipped.
	static ScalingStats read_scaling_stats(const engine::VariantMap& stats);

	// Builder turret: the display name (a text key) of the player's best
	// ranged weapon, empty without one; and the stats block its text starts
	// with, empty without one.
	virtual std::string get_best_ranged_weapon_name(int player_index) const;
	virtual std::string get_builder_turret_stats_text(int player_index) const;

	// Makes one explosion of `effect` with `args`. This base makes none.
	virtual void explode(const ExplodingEffect& effect, const WeaponServiceExplodeArgs& args);

	// A new projectile node from a ranged stats record's "projectile_scene"
	// (a content path); null, with a log line, when it has none or the
	// scene cannot be made.
	virtual std::unique_ptr<engine::Node> instance_projectile(const engine::VariantMap& weapon_stats) const;
	// Launches a projectile of `weapon_stats` from `entity_from` at the angle
	// `direction` (radians), or toward a random enemy with
	// `auto_target_enemy`, credited to `from`. Returns the projectile, or
	// null when none was launched. This base launches none and drops
	// `args.instance_node`.
	virtual engine::Node* manage_special_spawn_projectile(Unit& entity_from, const engine::VariantMap& weapon_stats,
			double direction, bool auto_target_enemy, engine::Node* entity_spawner_ref, engine::Node* from,
			WeaponServiceSpawnProjectileArgs args);
};

} // namespace game
