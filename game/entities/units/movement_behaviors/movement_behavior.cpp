/*
 * Supplies the defaults a subclass inherits: a zero movement and no goal point.
 */
#include "game/entities/units/movement_behaviors/movement_behavior.h"

namespace game {

engine::Vector2 MovementBehavior::get_movement() { return engine::Vector2(); }

std::optional<engine::Vector2> MovementBehavior::get_target_position() const { return std::nullopt; }

} // namespace game
