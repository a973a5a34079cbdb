/*
 * Delegates movement and goal to one of two child behaviours, chosen by a single flag. The range
 * check runs inside get_movement, so asking for the goal alone never triggers detection.
 */
#include "game/entities/units/movement_behaviors/detect_target_movement_behavior.h"

#include "game/entities/units/unit/unit.h"
#include "game/singletons/run_data.h"

#include <cmath>

namespace game {

void DetectTargetMovementBehavior::_ready() {
	_before = get_node<MovementBehavior>("MovementBehaviorBeforeTargetDetection");
	_after = get_node<MovementBehavior>("MovementBehaviorAfterTargetDetection");
}

Behavior& DetectTargetMovementBehavior::init(engine::Node2D& parent) {
	EnemyMovementBehavior::init(parent);
	// Either child may be absent; the owner then stands still in that phase.
	for (MovementBehavior* behavior : {_before.get(), _after.get()}) {
		if (behavior) {
			behavior->init(parent);
		}
	}
	return *this;
}

MovementBehavior* DetectTargetMovementBehavior::get_behavior_in_force() const {
	return _detected ? _after.get() : _before.get();
}

engine::Vector2 DetectTargetMovementBehavior::get_movement() {
	if (!_detected) {
		const Unit* target = _target();
		const double range = detection_range;
		// Squared distances avoid a square root: with range 300, a target exactly 300 away gives
		// 90000 <= 90000 and is detected.
		if (target && target->get_global_position().distance_squared_to(_owner_position()) <= range * range) {
			detected_player.emit();
			if (Unit* owner = _owner()) {
				// The product is cut toward zero: a bonus of 25 at factor 0.5 adds 12.
				owner->bonus_speed += static_cast<int>(std::trunc(
						speed_bonus_on_target_detection * RunData::get().current_run_accessibility_settings.speed));
			}
			_detected = true;
		}
	}
	// Chosen after the check, so the new behaviour already steers on the detection tick.
	MovementBehavior* behavior = get_behavior_in_force();
	return behavior ? behavior->get_movement() : engine::Vector2();
}

std::optional<engine::Vector2> DetectTargetMovementBehavior::get_target_position() const {
	const MovementBehavior* behavior = get_behavior_in_force();
	return behavior ? behavior->get_target_position() : std::nullopt;
}

void DetectTargetMovementBehavior::set_detected(bool is_detected) { _detected = is_detected; }

} // namespace game
