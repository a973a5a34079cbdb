#pragma once

#include "game/entities/entity_type.h"

#include "engine/core/math.h"

namespace game {

// Where and what the entity spawner builds at once (`spawn_entity`); known
// as EntitySpawner::SpawnEntityArgs.
struct SpawnEntityArgs {
	engine::Vector2 position;
	int player_index = -1; // -1: the body belongs to no player
	EntityType type = EntityType::PLAYER;

	SpawnEntityArgs() = default;
	SpawnEntityArgs(engine::Vector2 position_, EntityType type_) : position(position_), type(type_) {}
};

} // namespace game
