/*
 * Fires volleys of projectiles in patterns chosen by flags. The update waits out the cooldowns and
 * starts the owner's animation, the animation's firing point calls `shoot()`, and its end draws
 * the next cooldown. `shoot()` settles the volley's common values first, then gives each
 * projectile a start, a direction and a speed. `spawn_projectile()` makes the projectile at once
 * but puts it into the scene by a deferred call, which must not rely on this behaviour or its
 * owner still being there.
 */
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"

#include "game/entities/units/enemies/enemy.h"
#include "game/projectiles/projectile.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {

std::shared_ptr<const engine::PackedScene> load_scene(const std::string& path) {
	engine::ResourceLoader* loader = Services::get().resource_loader();
	return loader ? loader->load_as<engine::PackedScene>(path) : nullptr;
}

} // namespace

void ShootingAttackBehavior::_ready() {
	_projectiles_node = _find_projectiles_node();
	_current_cd = get_cd();
	_current_initial_cooldown = initial_cooldown;
	// Starts on the positive side, so with a positive setting of 0.5 the first alternating volley
	// turns by -0.5, the next by 0.5.
	_last_base_direction_spread = base_direction_randomization;
}

Behavior& ShootingAttackBehavior::init(engine::Node2D& parent) { return AttackBehavior::init(parent); }

void ShootingAttackBehavior::set_projectile_scene_path(const std::string& path) {
	_projectile_scene_path = path;
	// An empty path drops the scene, and the next projectile then loads the default one.
	projectile_scene = path.empty() ? nullptr : load_scene(path);
}

// An empty result means there is nothing to report. Four angles for six projectiles give a
// message, as the last two have no angle of their own.
std::string ShootingAttackBehavior::check_specific_degrees_spawns() const {
	if (!projectile_spawn_only_on_borders || specific_degrees_spawns.empty() ||
			static_cast<int>(specific_degrees_spawns.size()) >= number_projectiles) {
		return {};
	}
	return "specific_degrees_spawns has " + std::to_string(specific_degrees_spawns.size()) + " entries for " +
			std::to_string(number_projectiles) + " projectiles (number_projectiles); the others start at random angles";
}

engine::Node* ShootingAttackBehavior::_find_projectiles_node() {
	engine::SceneTree* tree = get_tree();
	engine::Node* scene = tree ? tree->current_scene() : nullptr;
	return scene ? scene->get_node_or_null("Projectiles") : nullptr;
}

const engine::PackedScene* ShootingAttackBehavior::_scene_to_fire() {
	// Loaded on first use and kept. After a failed load the pointer is still null, so each later
	// projectile tries again.
	if (!projectile_scene) {
		projectile_scene = load_scene(_projectile_scene_path.empty() ? DEFAULT_PROJECTILE_SCENE : _projectile_scene_path);
	}
	return projectile_scene.get();
}

// Not a plain getter: a due long cooldown resets the volley count and emits its signal, so call it
// once per cooldown.
double ShootingAttackBehavior::get_cd() {
	if (long_cooldown_every_x_shoots != 0 && _shots_taken >= long_cooldown_every_x_shoots) {
		_shots_taken = 0;
		entered_long_cooldown.emit();
		return long_cooldown;
	}
	return draw_cooldown(cooldown, max_cd_randomization);
}

void ShootingAttackBehavior::physics_process(double delta) {
	// The normal cooldown does not run meanwhile, so the waits add up: 30 initial ticks and a draw
	// of 60 make about 90 before the first shot.
	if (_current_initial_cooldown > 0.0) {
		count_down(_current_initial_cooldown, delta);
		return;
	}
	count_down(_current_cd, delta);
	// The cooldown first: it is this node's own number, the enemy and its animation are further away.
	if (_current_cd > 0.0) {
		return;
	}
	Enemy* enemy = get_enemy();
	// The cooldown stays at 0 until the animation ends, so without the animation test each update
	// in between would start the attack and emit `shot` again.
	if (enemy == nullptr || enemy->is_playing_shoot_animation() || !_is_target_in_range(min_range, max_range)) {
		return;
	}
	if (engine::AnimationPlayer* player = enemy->get_animation_player()) {
		player->set_speed_scale(attack_anim_speed);
		player->play(enemy->shoot_animation_name);
	}
	// Tells of the start of the attack; the projectiles leave later, when the animation calls
	// `shoot()`.
	shot.emit();
}

void ShootingAttackBehavior::animation_finished(std::string_view anim_name) {
	if (Enemy::is_shooting_anim(anim_name)) {
		// Drawn here and not in `shoot()`, so the cooldown counts from the end of the animation.
		_current_cd = get_cd();
		finished_shooting.emit();
	}
}

// Turns the point around the owner and keeps its distance: with the owner at (0, 0), (100, 0)
// turned by half pi becomes (0, 100).
engine::Vector2 ShootingAttackBehavior::get_new_target_pos(engine::Vector2 target_pos, double rand_rot) const {
	const Enemy* enemy = get_enemy();
	const engine::Vector2 centre = enemy ? enemy->get_global_position() : engine::Vector2();
	return centre + (target_pos - centre).rotated(rand_rot);
}

engine::Vector2 ShootingAttackBehavior::get_projectile_spawn_pos(
		engine::Vector2 target_pos, int projectile_index, double base_pos) {
	const Enemy* enemy = get_enemy();
	const engine::Vector2 owner = enemy ? enemy->get_global_position() : engine::Vector2();
	const double half = static_cast<double>(projectile_spawn_spread / 2);
	const engine::Vector2 centre = spawn_projectiles_on_target ? target_pos : owner;
	engine::RandomNumberGenerator& rng = engine::global_rng();
	if (projectile_spawn_only_on_borders) {
		double angle = 0.0;
		const auto index = static_cast<std::size_t>(projectile_index);
		if (!specific_degrees_spawns.empty() && index < specific_degrees_spawns.size()) {
			// Listed angles are relative to the aim: an entry of 90 puts the projectile a quarter
			// turn from the line between owner and target.
			angle = specific_degrees_spawns[index] * std::numbers::pi / 180.0 + (target_pos - owner).angle();
		} else if (constant_spread && specific_degrees_spawns.empty()) {
			// Even steps around the circle: four projectiles stand at 0, 90, 180 and 270 degrees
			// from `base_pos`. Used only with an empty list; past the end of a filled list the
			// angle is random.
			angle = base_pos + projectile_index * 2.0 * std::numbers::pi / number_projectiles;
		} else {
			angle = rng.randf_range(0.0, 2.0 * std::numbers::pi);
		}
		return centre + engine::Vector2::from_angle(angle) * half;
	}
	if (atleast_one_projectile_on_target && projectile_index == 0) {
		return centre;
	}
	// Drawn on each axis alone, so the starts fill a square around the centre, not a disc.
	const double x = rng.randf_range(-half, half);
	const double y = rng.randf_range(-half, half);
	return centre + engine::Vector2(x, y);
}

void ShootingAttackBehavior::shoot() {
	Enemy* enemy = get_enemy();
	const Unit* target = _target();
	if (enemy == nullptr || target == nullptr) {
		return;
	}
	engine::RandomNumberGenerator& rng = engine::global_rng();
	const engine::Vector2 owner = enemy->get_global_position();
	engine::Vector2 aim = target->get_global_position();

	double turn = 0.0;
	// Turns by exactly the setting to one side or the other, where the branch below draws from the
	// whole range between.
	if (base_direction_constant_spread) {
		if (alternate_between_base_direction_spread) {
			turn = _last_base_direction_spread < 0.0 ? base_direction_randomization : -base_direction_randomization;
		} else {
			turn = Utils::get().randi_range(0, 1) == 0 ? -base_direction_randomization : base_direction_randomization;
		}
		_last_base_direction_spread = turn;
	} else if (base_direction_randomization != 0.0) {
		turn = rng.randf_range(-base_direction_randomization, base_direction_randomization);
	}
	if (shoot_in_unit_direction) {
		aim = owner + enemy->get_movement();
	}
	// Drawn once, like the rotation below, so the whole volley shares them and its spacing stays
	// even.
	const double circle_start =
			constant_spread_rand_base_pos > 0.0 ? rng.randf_range(0.0, constant_spread_rand_base_pos) : 0.0;
	const double rotation = random_rotation != 0.0 ? rng.randf_range(-random_rotation, random_rotation) : 0.0;

	for (int i = 0; i < number_projectiles; ++i) {
		const engine::Vector2 start = get_projectile_spawn_pos(aim, i, circle_start);
		const double base_direction = (aim - owner).angle() + turn;
		double direction = 0.0;
		if (constant_spread && number_projectiles > 1) {
			// A fan from edge to edge: three projectiles with a spread of 0.5 go at -0.5, 0 and
			// 0.5 from the base direction. A single projectile would divide by zero here, so it
			// takes another branch.
			direction = base_direction - projectile_spread + i * (2.0 * projectile_spread / (number_projectiles - 1));
		} else if (random_direction) {
			direction = rng.randf_range(-std::numbers::pi, std::numbers::pi);
		} else {
			direction = rng.randf_range(base_direction - projectile_spread, base_direction + projectile_spread);
		}
		// The aim point carries on to the later projectiles of the volley.
		if (shoot_away_from_unit) {
			aim = rotation != 0.0 ? get_new_target_pos(start, rotation) : start;
			direction = (aim - owner).angle();
		}
		if (shoot_towards_unit) {
			// The owner becomes the aim, so projectiles started around it or on the target
			// converge on the shooter.
			aim = owner;
			direction = (aim - start).angle();
		}
		if (shoot_from_proj_pos_towards_player) {
			// Reads the target's position again instead of `aim`, which an earlier projectile or
			// setting may have moved.
			const Unit* current = _target();
			const engine::Vector2 target_pos = current ? current->get_global_position() : aim;
			aim = rotation != 0.0 ? get_new_target_pos(target_pos, rotation) : target_pos;
			direction = (aim - start).angle();
		}
		// A speed of 300 with a change of 50 gives 300, 350 and 400; a randomization of 20 then
		// draws the third from 380 to 420.
		double speed = projectile_speed + i * speed_change_after_each_projectile;
		if (projectile_speed_randomization != 0) {
			speed = rng.randf_range(speed - projectile_speed_randomization, speed + projectile_speed_randomization);
		}
		spawn_projectile(direction, start, static_cast<int>(std::trunc(speed)));
	}
	// Counts volleys, not projectiles, towards the long cooldown.
	++_shots_taken;
}

// Returns the projectile before it is in the scene, or null on failure. Until the deferred call
// runs, the closure owns it, and it is destroyed with the closure if the parent node is gone by
// then. Velocity and damage set by the caller before that are overwritten.
Projectile* ShootingAttackBehavior::spawn_projectile(double rot, engine::Vector2 pos, int spd) {
	Enemy* enemy = get_enemy();
	if (get_tree() == nullptr) {
		return nullptr;
	}
	// Looked up again once the stored node is gone or was not found before.
	if (!_projectiles_node.get()) {
		_projectiles_node = _find_projectiles_node();
	}
	engine::Node* parent = _projectiles_node.get();
	const engine::PackedScene* scene = _scene_to_fire();
	if (parent == nullptr || scene == nullptr) {
		// One flag covers each failure in this method, so a behaviour logs a single error however
		// many projectiles fail.
		if (!_reported_missing_node) {
			_reported_missing_node = true;
			engine::log_error(std::string("ShootingAttackBehavior: ") +
					(parent ? "no projectile scene to fire" : "the current scene has no \"Projectiles\" node") +
					"; this behaviour fires nothing");
		}
		return nullptr;
	}
	std::unique_ptr<Projectile> made = scene->instantiate_as<Projectile>();
	if (!made) {
		if (!_reported_missing_node) {
			_reported_missing_node = true;
			engine::log_error("ShootingAttackBehavior: the projectile scene's root is no Projectile");
		}
		return nullptr;
	}
	made->set_position(pos);
	Projectile* projectile = made.get();
	const double factor = RunData::get().current_run_accessibility_settings.speed;
	engine::NodeRef<Enemy> owner = enemy;
	engine::NodeRef<engine::Node> under = parent;
	// A closure holding the unique_ptr itself could not be copied; the shared holder makes it
	// copyable and still lets the projectile be moved out once.
	auto holder = std::make_shared<std::unique_ptr<Projectile>>(std::move(made));
	const engine::Vector2 velocity = engine::Vector2::from_angle(rot) * (spd * factor);
	// The settings are copied into the closure, which does not capture `this`, so it still works
	// when the behaviour is destroyed before it runs.
	const bool rotate = rotate_projectile;
	const int damage_value = projectile_damage;
	const std::uint32_t layer = custom_collision_layer;
	const std::shared_ptr<engine::Material> material = custom_sprite_material;
	const bool delete_on_death = delete_projectile_on_death;
	get_tree()->call_deferred([holder, owner, under, velocity, rot, rotate, damage_value, layer, material,
									  delete_on_death] {
		engine::Node* node = under.get();
		if (node == nullptr || !*holder) {
			return;
		}
		Projectile& added = node->add_child(std::move(*holder));
		// Null when the shooter is gone by now; the projectile still flies, without an owner and
		// without the link to its death.
		Enemy* shooter = owner.get();
		added.set_from(shooter);
		added.velocity = velocity;
		if (rotate) {
			added.set_rotation(rot);
		}
		added.set_damage(damage_value);
		// 0 keeps the layer that the projectile's scene gives it.
		if (layer != 0) {
			added.set_collision_layer(layer);
		}
		if (material) {
			added.set_sprite_material(material);
		}
		if (delete_on_death && shooter) {
			shooter->died.connect(&added, &Projectile::on_entity_died);
		}
	});
	return projectile;
}

} // namespace game
