#pragma once

namespace game {

// The kinds of entity the wave spawner creates.
enum class EntityType {
	PLAYER = 0,
	ENEMY = 1,
	NEUTRAL = 2, // trees
	STRUCTURE = 3,
	BOSS = 4,
};

} // namespace game
