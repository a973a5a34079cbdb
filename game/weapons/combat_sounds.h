#pragma once

#include "engine/core/math.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace game {

// Plays one sound, picked at random (cosmetic generator), from a list of
// content paths: through SoundManager (heard the same everywhere) or
// SoundManager2D (at a point of the arena). An empty list, a node outside
// the tree or a tree without audio plays nothing.
class CombatSounds {
public:
	static bool play_random(const engine::Node& from, const std::vector<std::string>& paths, double volume_db,
			double pitch_rand, bool always_play = false);
	static bool play_random_2d(const engine::Node& from, const std::vector<std::string>& paths,
			engine::Vector2 position, double volume_db, double pitch_rand, bool always_play = false);
};

} // namespace game
