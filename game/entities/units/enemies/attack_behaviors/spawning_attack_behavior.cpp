/*
 * Runs a summoning attack as a loop: `physics_process` counts the cooldown down and starts the
 * owner's shoot animation, `shoot` emits one request per enemy, and `animation_finished` draws the
 * next cooldown. Until that last step the cooldown stays spent, so `play` is called again on each
 * tick.
 */
#include "game/entities/units/enemies/attack_behaviors/spawning_attack_behavior.h"

#include "game/entities/units/enemies/enemy.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/zone_service.h"

#include "engine/core/animation_player.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <algorithm>
#include <cmath>

namespace game {

void SpawningAttackBehavior::_ready() { _current_cd = max_nb_of_spawns == 0 ? NEVER : get_cd(); }

Behavior& SpawningAttackBehavior::init(engine::Node2D& parent) {
	AttackBehavior::init(parent);
	// Calling `init` again must not connect twice, or one request would reach the enemy two times.
	if (Enemy* enemy = get_enemy();
			enemy && !wanted_to_spawn_an_enemy.is_connected(enemy, &Enemy::_on_AttackBehavior_wanted_to_spawn_an_enemy)) {
		wanted_to_spawn_an_enemy.connect(enemy, &Enemy::_on_AttackBehavior_wanted_to_spawn_an_enemy);
	}
	return *this;
}

void SpawningAttackBehavior::set_enemy_to_spawn_path(const std::string& path) {
	_enemy_to_spawn_path = path;
	engine::ResourceLoader* loader = Services::get().resource_loader();
	enemy_to_spawn = loader && !path.empty() ? loader->load_as<engine::PackedScene>(path) : nullptr;
}

void SpawningAttackBehavior::physics_process(double delta) {
	count_down(_current_cd, delta);
	Enemy* enemy = get_enemy();
	if (enemy == nullptr || _current_cd > 0.0 || !_limit_allows()) {
		return;
	}
	if (engine::AnimationPlayer* player = enemy->get_animation_player()) {
		player->set_speed_scale(attack_anim_speed);
		player->play(enemy->shoot_animation_name);
	}
}

int SpawningAttackBehavior::get_nb_to_spawn() const {
	const Enemy* enemy = get_enemy();
	if (enemy == nullptr || !enemy->is_boss()) {
		return nb_to_spawn;
	}
	// The effect is a percentage: 4 to spawn with a sum of 50 gives 6, and a sum of -100 gives 0,
	// which is raised to 1.
	const double more = static_cast<double>(RunData::get().sum_all_player_effects("number_of_enemies")) / 100.0;
	return std::max(1, static_cast<int>(std::round(nb_to_spawn * (1.0 + more))));
}

void SpawningAttackBehavior::shoot() {
	const Enemy* enemy = get_enemy();
	if (enemy == nullptr) {
		return;
	}
	const ZoneService& zones = ZoneService::get();
	const int count = get_nb_to_spawn();
	for (int i = 0; i < count; ++i) {
		// Restarts from the owner for each enemy, so every draw in the area is centred on the
		// owner and not on the previous result.
		engine::Vector2 position = enemy->get_global_position();
		if (spawn_at_random_pos) {
			position = zones.get_rand_pos();
		} else if (spawn_in_radius_around_unit != -1) {
			position = zones.get_rand_pos_in_area(position, spawn_in_radius_around_unit);
		}
		wanted_to_spawn_an_enemy.emit(enemy_to_spawn, position);
		// Counts enemies, not summons: with 3 per summon and a maximum of 6, the second summon
		// uses up the limit.
		++_current_nb_of_spawns;
	}
}

void SpawningAttackBehavior::animation_finished(std::string_view anim_name) {
	if (Enemy::is_shooting_anim(anim_name)) {
		// Once the limit is used up the cooldown is parked at `NEVER`.
		_current_cd = _limit_allows() ? get_cd() : NEVER;
	}
}

} // namespace game
