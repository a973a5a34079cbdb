#pragma once

#include <string>

namespace game {

// One effect behaviour (a compiled behaviour class placed by its scene) that
// the effect-behaviour registry creates for players, enemies or the wave.
struct EffectBehaviorData {
	std::string scene; // content path
};

} // namespace game
