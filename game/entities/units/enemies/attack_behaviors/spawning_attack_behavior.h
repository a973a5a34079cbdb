#pragma once

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"

#include "engine/core/math.h"
#include "engine/core/signal.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class PackedScene;
}

namespace game {

// The attack of enemies that summon others: at the firing point of the
// owner's shoot animation it asks for `nb_to_spawn` enemies (more or fewer
// for a boss, after the players' enemy count), never spawning them itself.
// Bound to an Enemy, its request goes to the enemy's
// `_on_AttackBehavior_wanted_to_spawn_an_enemy`, which adds the source and
// the charming player and passes it on to the spawner.
class SpawningAttackBehavior : public AttackBehavior {
	ENGINE_NODE(SpawningAttackBehavior, AttackBehavior)
public:
	static constexpr double NEVER = 99999999.0;

	engine::Signal<std::shared_ptr<const engine::PackedScene>, engine::Vector2> wanted_to_spawn_an_enemy;

	// Scene settings (cooldowns in ticks, distances in pixels).
	std::shared_ptr<const engine::PackedScene> enemy_to_spawn;
	double cooldown = 60.0;
	int max_cd_randomization = 10;
	double attack_anim_speed = 1.0;
	int nb_to_spawn = 1;
	bool spawn_at_random_pos = false;
	int spawn_in_radius_around_unit = -1; // side of the square around the owner; -1: off
	int max_nb_of_spawns = -1;            // over the owner's life; -1: no limit, 0: none

	Behavior& init(engine::Node2D& parent) override;
	void physics_process(double delta) override;
	void animation_finished(std::string_view anim_name) override;
	void shoot() override;
	double get_cd() const { return draw_cooldown(cooldown, max_cd_randomization); }
	// Enemies one summon asks for.
	int get_nb_to_spawn() const;

	// The scene-file form of `enemy_to_spawn`: a content path.
	void set_enemy_to_spawn_path(const std::string& path);
	const std::string& get_enemy_to_spawn_path() const { return _enemy_to_spawn_path; }

	double get_current_cd() const { return _current_cd; }
	void set_current_cd(double value) { _current_cd = value; }
	int get_current_nb_of_spawns() const { return _current_nb_of_spawns; }

protected:
	void _ready();

private:
	bool _limit_allows() const { return max_nb_of_spawns == -1 || max_nb_of_spawns > _current_nb_of_spawns; }

	int _current_nb_of_spawns = 0;
	double _current_cd = 0.0;
	std::string _enemy_to_spawn_path;
};

} // namespace game
