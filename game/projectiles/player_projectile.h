#pragma once

#include "game/projectiles/projectile.h"

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <memory>
#include <optional>
#include <vector>

namespace game {

class Effect;
class RangedWeaponStats;

// What players' ranged weapons, turrets and on-hit effects fire, always made
// by WeaponService::spawn_projectile. Adds to the base a range limit, piercing
// and bouncing (bounces are used up first), extra pierces and bounces on
// critical hits, and the life-steal roll of every hit.
//
// `enable_physics_process` (from the scene) only decides whether the
// projectile flies, stops at its range and turns; a spent projectile is
// removed and its hitbox switched off either way.
class PlayerProjectile : public Projectile {
	ENGINE_NODE(PlayerProjectile, Projectile)
public:
	static constexpr double PROJECTILE_ADDITIONAL_DISTANCE = 100.0;
	static constexpr double MANUAL_AIM_ADDITIONAL_DISTANCE = 50.0;
	static constexpr double TURN_PER_TICK_DEGREES = 25.0;

	// Scene settings.
	bool enable_physics_process = false;
	int rotation_speed = 0; // only tested against 0

	engine::Vector2 spawn_position;

	// The live stats that fired it, as they were then; null before it is
	// given one. Projectiles fired from equal stats share one record, so
	// what changes as it flies is kept in the projectile: the pierces and
	// bounces left and the range, all taken from the stats when given.
	const RangedWeaponStats* get_weapon_stats() const { return _weapon_stats.get(); }
	void set_weapon_stats(std::shared_ptr<const RangedWeaponStats> stats);
	int get_piercing() const { return _piercing; }
	int get_bounce() const { return _bounce; }
	double get_max_range() const { return _max_range; }

	// The player credited (the hitbox source's), or none.
	std::optional<int> get_player_index() const;

	// The sprite takes the "projectile_opacity" setting.
	void init() override;
	// The hitbox's effects = `effects` (copies made for this projectile); the
	// last ProjectilesOnHitEffect among them sets the on-hit projectiles.
	// `set_from` must have been called.
	virtual void set_effects(const std::vector<std::shared_ptr<Effect>>& effects);
	// Turns toward a random enemy of the thing hit's spawner (any direction
	// without one), drops the range limit and the knockback, and loses damage.
	void bounce(engine::Node* thing_hit);

protected:
	void _ready();
	void _physics_process(double delta);
	void _on_hit(engine::Node* thing_hit, int damage_dealt) override;

private:
	void _on_Hitbox_critically_hit_something(engine::Node* thing_hit, int damage_dealt);

	std::shared_ptr<const RangedWeaponStats> _weapon_stats;
	int _piercing = 0;
	int _bounce = 0;
	double _max_range = 0.0;
};

} // namespace game
