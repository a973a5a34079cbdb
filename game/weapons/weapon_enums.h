#pragma once

namespace game {

// The two melee attack moves; the values are those saved in "attack_type".
enum class MeleeAttackType : int {
	THRUST = 0,
	SWEEP = 1,
};

} // namespace game
