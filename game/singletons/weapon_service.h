#pragma once

#include "game/weapons/weapon_stats.h"

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Node;
class Node2D;
} // namespace engine

namespace game {

class BurningData;
class CombatNodeHooks;
class Effect;
class ExplodingEffect;
class MeleeWeaponStats;
class RangedWeaponStats;
class SetData;
class WeaponData;

// What a weapon or structure hands the stat computation besides its base record.
struct WeaponServiceInitStatsArgs {
	std::string weapon_id;                        // the weapon family ("weapon_bonus" entries match it)
	std::vector<std::shared_ptr<SetData>> sets;   // the weapon's sets ("weapon_class_bonus" entries match them)
	std::vector<std::shared_ptr<Effect>> effects; // the weapon's or structure's own effects
	engine::ObjectRef from;                       // the node the stats are for; may be gone
};

// What an explosion is made with (see WeaponService::explode).
struct WeaponServiceExplodeArgs {
	engine::Vector2 pos;
	int damage = 0;
	WeaponStats::ScalingStats scaling_stats;
	double accuracy = 1.0;
	double crit_chance = 0.0;
	double crit_damage = 1.0;
	std::shared_ptr<BurningData> burning_data; // none: the explosion does not burn
	int from_player_index = -1;
	bool is_healing = false;
	std::vector<engine::ObjectRef> ignored_objects; // nodes the explosion must not hit
	std::string damage_tracking_key;
	engine::ObjectRef from; // the node credited with the explosion; none for an item's
};

// What a projectile is made with besides its stats (see WeaponService::spawn_projectile).
struct WeaponServiceSpawnProjectileArgs {
	engine::Vector2 knockback_direction;
	bool deferred = false;                        // made at the end of the frame
	std::vector<std::shared_ptr<Effect>> effects; // carried by the projectile (copied)
	std::string damage_tracking_key;
	engine::ObjectRef instance_node; // a projectile node to use instead of a new one (deferred only)
	int from_player_index = -1;      // whose on-crit effects are added; below 0 none
};

// The stats a ranged weapon uses for every x-th shot.
struct WeaponServiceEveryXStats {
	std::shared_ptr<RangedWeaponStats> new_current_stats; // the live record to keep, with its burn
	// [x, stats] in the order the entries came; a later entry with the same x replaced an earlier one.
	std::vector<std::pair<int, std::shared_ptr<RangedWeaponStats>>> stats_every_x_shots;
};

// Turns a base stats record and one player's effects and stats into the
// live record a weapon node, structure, turret, explosion or effect
// projectile uses, and answers the damage rules built on the same numbers.
// A global service (see Services), reached as `WeaponService::get()`.
//
// The init operations read only their inputs and the player's current
// effects and stats (they are re-run on every stat change) and never change
// the base record; each returns a new record. What needs nodes (projectiles,
// explosions, the builder turret's weapon) goes through the installed
// CombatNodeHooks.
class WeaponService {
public:
	using ScalingStats = WeaponStats::ScalingStats;
	using Args = WeaponServiceInitStatsArgs;

	static constexpr int MIN_RANGE = 25;   // pixels
	static constexpr int MIN_COOLDOWN = 2; // ticks
	// The bullet fired by stats that name no projectile scene.
	static constexpr std::string_view DEFAULT_PROJECTILE_SCENE = "scenes/projectiles/bullet_projectile.json";
	// Played by the player when a weapon breaks.
	static constexpr std::array<std::string_view, 3> BREAKING_SOUNDS = {
			"sounds/weapon_break_1.wav",
			"sounds/weapon_break_2.wav",
			"sounds/weapon_break_3.wav",
	};

	WeaponService();
	~WeaponService();
	WeaponService(const WeaponService&) = delete;
	WeaponService& operator=(const WeaponService&) = delete;

	static WeaponService& get();

	// The live record of a weapon or structure: melee when `base` is melee,
	// ranged otherwise (a plain WeaponStats base too).
	std::shared_ptr<WeaponStats> init_base_stats(const WeaponStats& base, int player_index, const Args& args = {},
			bool is_structure = false, bool is_special_spawn = false) const;
	// init_base_stats, then the range with half the range stat and the floor.
	std::shared_ptr<MeleeWeaponStats> init_melee_stats(
			const MeleeWeaponStats& base, int player_index, const Args& args = {}) const;
	// init_base_stats, the range with the range stat, then the projectile steps.
	std::shared_ptr<RangedWeaponStats> init_ranged_stats(const RangedWeaponStats& base, int player_index,
			bool is_special_spawn = false, const Args& args = {}) const;
	// As a structure: structure range and percent damage, no player crit
	// (unless "structures_can_crit"), lifesteal or attack speed; a
	// BurningEffect among `args.effects` gives the burn.
	std::shared_ptr<RangedWeaponStats> init_structure_stats(const RangedWeaponStats& base, int player_index,
			const Args& args = {}, bool is_normal_engineering_burn = false) const;
	// The stats of the live record's every-x-th shots (ranged records only;
	// an empty result otherwise). Applies each entry's sub-effects to the
	// player's effects while its stats are made and takes them out again.
	WeaponServiceEveryXStats init_stats_every_x_projectiles(
			const WeaponStats& live, const RangedWeaponStats& base, int player_index, const Args& args = {}) const;

	// A new burn from `base` (none: an empty record) for the player.
	std::shared_ptr<BurningData> init_burning_data(
			const BurningData* base, int player_index, bool is_global = false, bool is_structure = false) const;
	// max(1, round(max(1, value) × (1 + "stat_percent_damage" / 100))).
	int apply_damage_bonus(int value, int player_index) const;
	// max(1, damage + the scaling sum), whole.
	int apply_scaling_stats_to_damage(int damage, const ScalingStats& scaling_stats, int player_index) const;
	// Σ stat × coefficient; "stat_levels" stands for the player's level.
	double sum_scaling_stat_values(const ScalingStats& scaling_stats, int player_index) const;
	// The first pair with that key, or null.
	static const std::pair<std::string, double>* find_scaling_stat(
			std::string_view stat_key, const ScalingStats& scaling_stats);
	// value × the missing health in percent / `per_health_percent_amount`,
	// rounded; 0 when `max_health` or `per_health_percent_amount` is 0.
	static int apply_inverted_health_bonus(int value, int per_health_percent_amount, int current_health, int max_health);
	// The cooldown after an attack-speed fraction, whole, never below MIN_COOLDOWN.
	static int apply_attack_speed_mod_to_cooldown(int cooldown, double attack_speed);
	// "structure_attack_speed" plus the "structures_cooldown_reduction" scaling, in percent.
	double get_structure_attack_speed(int player_index) const;
	// A cooldown after the structure attack speed; 0 or below is returned unchanged.
	int apply_structure_attack_speed_effects(int cooldown, int player_index) const;
	// Rolls the player's "landmines_on_death_chance" entries in order; true
	// at the first success whose stat is among `source_stats`' scaling pairs
	// (the live stats of the weapon credited with the kill, null for any
	// other source), or is elemental damage on a burning enemy.
	bool should_spawn_landmines_on_enemy_death(
			const WeaponStats* source_stats, bool was_burning, int player_index) const;
	// The scaling-stat icon texts of each pair, joined without separator.
	std::string get_scaling_stats_icon_text(const ScalingStats& scaling_stats) const;
	// The tooltip of a weapon entry's live stats for the player against its base stats.
	std::string get_weapon_stats_text(const WeaponData& weapon, int player_index) const;

	// Copies of `effects` with the player's "pierce_on_crit" and
	// "bounce_on_crit" added (to an effect with that key, else as a new inert
	// one); with no player (below 0) the copies alone. The effects given are
	// never changed.
	std::vector<std::shared_ptr<Effect>> set_projectile_effects(
			const std::vector<std::shared_ptr<Effect>>& effects, int player_index = -1) const;

	// Through the node hooks; null while no combat nodes are installed.
	// A projectile of `stats` at `position` flying at `direction` (radians),
	// credited to `from`, carrying copies of `args.effects` with the on-crit
	// effects of `args.from_player_index`. Deferred: made now, added and
	// filled at the end of the frame with the stats as they are now.
	engine::Node* spawn_projectile(engine::Vector2 position, const RangedWeaponStats& stats, double direction,
			engine::Node* from, const WeaponServiceSpawnProjectileArgs& args);
	// A deferred projectile from `unit`'s position (on-hit, on-death and timed
	// effects): plays one of the stats' shooting sounds there and, with
	// `auto_target_enemy`, aims at a random enemy of `entity_spawner` other
	// than `unit` (keeping `direction` without one).
	engine::Node* manage_special_spawn_projectile(engine::Node2D& unit, const RangedWeaponStats& stats,
			double direction, bool auto_target_enemy, engine::Node* entity_spawner, engine::Node* from,
			WeaponServiceSpawnProjectileArgs args = {});
	// An explosion of `effect`'s scene, filled at the end of the frame. Null
	// (logged) when the effect names no scene or none could be made.
	engine::Node* explode(const ExplodingEffect& effect, const WeaponServiceExplodeArgs& args);
	CombatNodeHooks& node_hooks() { return *_node_hooks; }
	void set_node_hooks(std::unique_ptr<CombatNodeHooks> hooks);

private:
	// Steps 2 to 5 of init_base_stats: bonus entries and the weapon's effects
	// on the working copy; returns the set damage bonus.
	double _apply_bonuses(WeaponStats& working, WeaponStats& live, bool& is_exploding, int player_index,
			const Args& args) const;
	void _apply_cooldown_bounds(WeaponStats& live, int player_index) const;
	void _apply_knockback(const WeaponStats& base, const WeaponStats& working, WeaponStats& live,
			int player_index) const;
	void _apply_common_ranged_steps(const RangedWeaponStats& base, RangedWeaponStats& live, int player_index) const;
	std::unique_ptr<CombatNodeHooks> _node_hooks;
};

} // namespace game
