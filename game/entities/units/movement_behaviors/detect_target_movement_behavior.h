#pragma once

#include "game/entities/units/movement_behaviors/enemy_movement_behavior.h"

#include "engine/core/signal.h"

#include <optional>

namespace game {

// Moves with its child `MovementBehaviorBeforeTargetDetection` until the
// target comes within `detection_range` (distance at most the range), then
// once and for good: sends `detected_player`, adds
// `speed_bonus_on_target_detection` (times the run's enemy speed factor) to
// the owner's bonus speed and moves with `MovementBehaviorAfterTargetDetection`.
class DetectTargetMovementBehavior : public EnemyMovementBehavior {
	ENGINE_NODE(DetectTargetMovementBehavior, EnemyMovementBehavior)
public:
	engine::Signal<> detected_player;

	int detection_range = 300;
	int speed_bonus_on_target_detection = 300;

	// Binds itself and both sub-behaviours.
	Behavior& init(engine::Node2D& parent) override;
	engine::Vector2 get_movement() override;
	std::optional<engine::Vector2> get_target_position() const override;
	// From outside: the mark and the matching sub-behaviour; the bonus speed is untouched.
	void set_detected(bool is_detected);
	bool is_detected() const { return _detected; }
	MovementBehavior* get_behavior_in_force() const;

protected:
	void _ready();

private:
	engine::NodeRef<MovementBehavior> _before;
	engine::NodeRef<MovementBehavior> _after;
	bool _detected = false;
};

} // namespace game
