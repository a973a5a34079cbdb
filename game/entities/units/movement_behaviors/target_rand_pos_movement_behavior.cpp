/*
 * Draws each goal from the owner's bounds as they are at that moment.
 */
#include "game/entities/units/movement_behaviors/target_rand_pos_movement_behavior.h"

#include "engine/core/random_number_generator.h"

namespace game {

engine::Vector2 TargetRandPosMovementBehavior::get_new_target() {
	engine::RandomNumberGenerator& rng = engine::global_rng();
	const engine::Vector2 low = _min_pos();
	const engine::Vector2 high = _max_pos();
	// Drawing y before x would give other points for the same random sequence.
	const double x = rng.randf_range(low.x, high.x);
	const double y = rng.randf_range(low.y, high.y);
	return {x, y};
}

} // namespace game
