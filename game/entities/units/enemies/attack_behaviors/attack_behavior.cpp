/*
 * Holds what the concrete attacks share: a weak link to the owning enemy, the random cooldown, the
 * countdown and the range test. With no enemy or no target, the range test fails, so an attack
 * that relies on it does not start.
 */
#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"

#include "game/entities/units/enemies/enemy.h"
#include "game/singletons/utils.h"

#include "engine/core/random_number_generator.h"

#include <algorithm>
#include <cmath>

namespace game {

Behavior& AttackBehavior::init(engine::Node2D& parent) {
	Behavior::init(parent);
	_enemy = dynamic_cast<Enemy*>(&parent);
	return *this;
}

Enemy* AttackBehavior::get_enemy() const { return _enemy.get(); }

double AttackBehavior::draw_cooldown(double cooldown, int max_cd_randomization) {
	// 60 with 10 draws from 50 to 70. 5 with 10 draws from 1 to 15, as the lower bound is held at
	// one tick; the upper bound is never below the lower.
	const double low = std::max(1.0, cooldown - max_cd_randomization);
	const double high = std::max(low, cooldown + max_cd_randomization);
	return engine::global_rng().randf_range(low, high);
}

void AttackBehavior::count_down(double& counter, double delta) {
	counter = std::max(0.0, counter - Utils::get().physics_one(delta));
}

Unit* AttackBehavior::_target() const {
	const Enemy* enemy = _enemy.get();
	return enemy ? enemy->get_target() : nullptr;
}

bool AttackBehavior::_is_target_in_range(int min_range, int max_range) const {
	const Enemy* enemy = _enemy.get();
	const Unit* target = _target();
	if (enemy == nullptr || target == nullptr) {
		return false;
	}
	const double distance = enemy->get_global_position().distance_to(target->get_global_position());
	// A target at 300.9 pixels is still within a `max_range` of 300.
	const double whole = std::trunc(distance);
	return whole >= min_range && whole <= max_range;
}

} // namespace game
