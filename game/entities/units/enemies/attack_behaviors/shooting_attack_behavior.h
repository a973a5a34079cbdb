#pragma once

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"

#include "engine/core/math.h"
#include "engine/core/signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class PackedScene;
} // namespace engine

namespace game {

class Projectile;

// The attack of enemies that fire projectiles: one volley at the firing
// point of the owner's shoot animation, its pattern (count, start points,
// directions, speeds) from the settings below. The owner sets
// `projectile_damage` for the wave. Projectiles go under the current scene's
// `Projectiles` node and are filled at the end of the frame.
//
// The cooldown runs from the end of each volley's animation; `initial_cooldown`
// ticks pass before it starts counting at all.
class ShootingAttackBehavior : public AttackBehavior {
	ENGINE_NODE(ShootingAttackBehavior, AttackBehavior)
public:
	static constexpr const char* DEFAULT_PROJECTILE_SCENE = "scenes/projectiles/enemy_projectile.json";

	engine::Signal<> shot;              // the shoot animation was started
	engine::Signal<> finished_shooting; // it ended and the next cooldown was drawn
	engine::Signal<> entered_long_cooldown;

	// Scene settings (angles in radians, distances in pixels, speeds in
	// pixels per second, cooldowns in ticks).
	std::shared_ptr<const engine::PackedScene> projectile_scene; // none: the standard enemy projectile
	int projectile_speed = 3000;
	int projectile_speed_randomization = 0;
	int speed_change_after_each_projectile = 0;
	double cooldown = 60.0;
	int initial_cooldown = 0;
	int max_cd_randomization = 10;
	int long_cooldown_every_x_shoots = 0;
	int long_cooldown = 0;
	int damage = 1;
	double damage_increase_each_wave = 1.0;
	int min_range = 0;
	int max_range = 500;
	double attack_anim_speed = 1.0;
	double base_direction_randomization = 0.0;
	bool base_direction_constant_spread = false;
	bool alternate_between_base_direction_spread = false;
	bool random_direction = false;
	int number_projectiles = 1;
	double projectile_spread = 0.0;
	bool spawn_projectiles_on_target = false;
	int projectile_spawn_spread = 0;
	bool projectile_spawn_only_on_borders = false;
	std::vector<double> specific_degrees_spawns; // degrees
	bool constant_spread = false;
	double constant_spread_rand_base_pos = 0.0;
	bool atleast_one_projectile_on_target = false;
	bool shoot_towards_unit = false;
	bool shoot_in_unit_direction = false;
	bool shoot_away_from_unit = false;
	bool shoot_from_proj_pos_towards_player = false;
	double random_rotation = 0.0;
	bool rotate_projectile = true;
	bool delete_projectile_on_death = false;

	// Set by others.
	int projectile_damage = 0;
	std::uint32_t custom_collision_layer = 0; // 0: the projectile's own
	std::shared_ptr<engine::Material> custom_sprite_material;

	Behavior& init(engine::Node2D& parent) override;
	void physics_process(double delta) override;
	void animation_finished(std::string_view anim_name) override;
	void shoot() override;

	engine::Vector2 get_projectile_spawn_pos(engine::Vector2 target_pos, int projectile_index, double base_pos);
	// `target_pos` turned about the owner by `rand_rot`.
	engine::Vector2 get_new_target_pos(engine::Vector2 target_pos, double rand_rot) const;
	// Made now, placed at `pos`, added and filled at the end of the frame;
	// the pointer is good for this call only. Null when nothing can be made.
	Projectile* spawn_projectile(double rot, engine::Vector2 pos, int spd);
	double get_cd();

	// A message when `specific_degrees_spawns` is used and shorter than the
	// volley (the missing entries take random border angles); else empty.
	std::string check_specific_degrees_spawns() const;
	// The scene-file form of `projectile_scene`: a content path.
	void set_projectile_scene_path(const std::string& path);
	const std::string& get_projectile_scene_path() const { return _projectile_scene_path; }

	double get_current_cd() const { return _current_cd; }
	void set_current_cd(double value) { _current_cd = value; }
	double get_current_initial_cooldown() const { return _current_initial_cooldown; }
	int get_shots_taken() const { return _shots_taken; }
	double get_last_base_direction_spread() const { return _last_base_direction_spread; }

protected:
	void _ready();

private:
	engine::Node* _find_projectiles_node();
	const engine::PackedScene* _scene_to_fire();

	double _current_initial_cooldown = 0.0;
	engine::NodeRef<engine::Node> _projectiles_node;
	double _current_cd = 0.0;
	int _shots_taken = 0;
	double _last_base_direction_spread = 0.0;
	std::string _projectile_scene_path;
	bool _reported_missing_node = false;
};

} // namespace game
