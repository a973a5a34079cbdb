/*
 * Adds a tick counter to the wandering base, so a goal can be renewed from two places: on arrival
 * in get_movement, or on time in the physics tick. Both go through get_new_target, which restarts
 * the counter.
 */
#include "game/entities/units/movement_behaviors/target_rand_pos_around_player_movement_behavior.h"

#include "game/entities/units/unit/unit.h"
#include "game/singletons/utils.h"

#include "engine/core/random_number_generator.h"

#include <algorithm>
#include <cmath>

namespace game {

void TargetRandPosAroundPlayerMovementBehavior::_ready() {
	// Without a period there is nothing to count.
	if (update_every_x_frames == -1) {
		set_physics_process(false);
	}
}

Behavior& TargetRandPosAroundPlayerMovementBehavior::init(engine::Node2D& parent) {
	WanderingMovementBehavior::init(parent);
	const double spread = range_randomization;
	_range = static_cast<int>(std::trunc(range_around_player + engine::global_rng().randf_range(-spread, spread)));
	return *this;
}

void TargetRandPosAroundPlayerMovementBehavior::_physics_process(double delta) {
	// Covers a period set to -1 after _ready, when ticks are still on.
	if (update_every_x_frames == -1) {
		return;
	}
	_ticks_since_new_target += Utils::get().physics_one(delta);
	// The small tolerance absorbs rounding in the summed ticks, which could otherwise delay the
	// renewal by one tick.
	if (_ticks_since_new_target >= update_every_x_frames - 1e-9) {
		_renew_target();
	}
}

engine::Vector2 TargetRandPosAroundPlayerMovementBehavior::get_new_target() {
	_ticks_since_new_target = 0.0;
	engine::RandomNumberGenerator& rng = engine::global_rng();
	const Unit* target = _target();
	// Without a target the owner wanders around its own position.
	const engine::Vector2 centre = target ? target->get_global_position() : _owner_position();
	const double range = _range;
	const double x = rng.randf_range(-range, range);
	const double y = rng.randf_range(-range, range);
	const engine::Vector2 low = _min_pos();
	const engine::Vector2 high = _max_pos();
	// A centre at x 950 with a draw of 200 and a high bound of 1000 gives 1000. The inner max
	// keeps the limits ordered, as std::clamp requires.
	return {std::clamp(centre.x + x, low.x, std::max(low.x, high.x)),
			std::clamp(centre.y + y, low.y, std::max(low.y, high.y))};
}

} // namespace game
