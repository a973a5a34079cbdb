#pragma once

#include "engine/core/area_2d.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class CollisionShape2D;
}

namespace game {

class BurningData;
class Effect;
class RangedWeaponStats;
struct WeaponServiceExplodeArgs;

// The part of a hit package that comes from a stats record (a weapon's
// stats, an explosion's arguments). Known as Hitbox::Args.
struct HitboxArgs {
	std::vector<std::pair<std::string, double>> scaling_stats;
	double accuracy = 1.0;
	double crit_chance = 0.0;
	double crit_damage = 0.0; // not 1: a package set without args never multiplies a crit
	std::shared_ptr<BurningData> burning_data; // a fresh record of chance 0 unless set
	bool is_healing = false;

	HitboxArgs();
	// The six fields of a stats record, as set_from_weapon_stats copies them.
	template <class S>
	explicit HitboxArgs(const S& stats)
		: scaling_stats(stats.scaling_stats),
		  accuracy(stats.accuracy),
		  crit_chance(stats.crit_chance),
		  crit_damage(stats.crit_damage),
		  burning_data(stats.burning_data),
		  is_healing(stats.is_healing) {}

	// Copies the six fields of the same names from any stats record that has
	// them (weapon stats, explosion arguments) and returns itself.
	template <class S>
	HitboxArgs& set_from_weapon_stats(const S& stats) {
		scaling_stats = stats.scaling_stats;
		accuracy = stats.accuracy;
		crit_chance = stats.crit_chance;
		crit_damage = stats.crit_damage;
		burning_data = stats.burning_data;
		is_healing = stats.is_healing;
		return *this;
	}
	HitboxArgs& set_from_explode_args(const WeaponServiceExplodeArgs& args);
};

// Projectiles a hit launches from the unit it struck.
struct ProjectilesOnHit {
	int count = 0;
	std::shared_ptr<const RangedWeaponStats> stats; // their live stats; none launches nothing
	bool auto_target = false;
};

// A damage package: the overlap area of an attack (a melee strike, a
// projectile, an explosion, an enemy's body, an aura). The unit whose
// hurtbox it enters reads the package at that moment, runs its damage
// pipeline and reports back through the four notifications, which are sent
// on as signals for the owner. Owners may change the package between hits.
//
// Its one collision shape is the child `Collision`.
class Hitbox : public engine::Area2D {
	ENGINE_NODE(Hitbox, engine::Area2D)
public:
	using Args = HitboxArgs;

	engine::Signal<engine::Node*, int> hit_something;            // thing hit, damage dealt
	engine::Signal<engine::Node*, int> critically_hit_something; // thing hit, damage dealt
	engine::Signal<engine::Node*> killed_something;
	engine::Signal<int> added_gold_on_crit; // materials so far

	bool deals_damage = true; // false: a hit only reports 0 damage
	int damage = 1;
	engine::Vector2 knockback_direction;
	double knockback_amount = 0.0;   // negative pulls toward the attacking player
	double knockback_piercing = 0.0; // share 0..1 of the target's resistance ignored
	double crit_chance = 0.0;
	double crit_damage = 1.0;
	double effect_scale = 1.0;
	std::shared_ptr<BurningData> burning_data; // none: never burns
	// Checked at every overlap: false ignores hits at once, before the shape is switched off.
	bool active = true;
	double accuracy = 1.0;
	bool is_healing = false;
	std::optional<ProjectilesOnHit> projectiles_on_hit;
	std::vector<engine::ObjectRef> ignored_objects;
	std::vector<std::shared_ptr<Effect>> effects;
	int speed_percent_modifier = 0;
	engine::NodeRef<engine::Node> from; // the node credited; see HitSource
	std::string damage_tracking_key;    // empty: not tracked
	std::vector<std::pair<std::string, double>> scaling_stats;
	int player_attack_id = -1;

	// `damage` = value with the fraction dropped, then the six fields of `args`.
	void set_damage(double value, Args args = Args());
	void set_knockback(engine::Vector2 direction, double amount, double piercing);
	bool is_ignoring(const engine::Object& object) const;

	// Sends `hit_something`, then adds the damage to the source player's
	// tracked value under `damage_tracking_key` (a source without a player
	// tracks nothing).
	void emit_hit_something(engine::Node* thing_hit, int damage_dealt);
	void emit_critically_hit_something(engine::Node* thing_hit, int damage_dealt);
	void emit_killed_something(engine::Node* thing_killed);
	void emit_added_gold_on_crit(int gold_added);

	// Whether the shape asked for last is off.
	bool is_disabled() const;
	// Switch the shape at the end of the frame.
	void enable();
	void disable();

protected:
	void _ready();

private:
	void _switch_shape(bool disabled);
	engine::CollisionShape2D* _collision = nullptr; // own child
};

} // namespace game
