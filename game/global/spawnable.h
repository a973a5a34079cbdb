#pragma once

#include "engine/core/variant.h"

namespace game {

// What the entity spawner tells a structure it builds beyond what every
// entity takes; structures implement it next to their engine base
// (`class Turret : public Structure, public Spawnable`). Players and enemies
// are told through their own classes. A body that is none gets nothing more.
class Spawnable {
public:
	virtual ~Spawnable() = default;

	// Given before the body enters the scene, when the index is 0 or more.
	virtual void set_spawn_player_index(int player_index) { (void)player_index; }
	// A structure's effect (the request's data), before it enters the scene.
	virtual void set_spawn_data(const engine::Variant& data) { (void)data; }
};

} // namespace game
