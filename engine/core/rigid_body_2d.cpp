/*
 * Changes a body's mass, keeping the old value when the new one is refused.
 */
#include "engine/core/rigid_body_2d.h"

#include "engine/core/log.h"

#include <string>

namespace engine {

void RigidBody2D::set_mass(double mass) {
	// Negated so that NaN, which fails every comparison, is refused too.
	if (!(mass > 0.0)) {
		log_error("RigidBody2D: mass " + std::to_string(mass) + " refused; it must be above 0");
		return;
	}
	_mass = mass;
	_note_change();
}

} // namespace engine
