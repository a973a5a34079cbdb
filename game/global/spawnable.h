#pragma once

#include "engine/core/variant.h"

namespace game {

// What the entity spawner tells a body it builds beyond what every entity
// takes: players and structures implement it next to their engine base
// (`class Player : public Unit, public Spawnable`); enemies take their source
// and charm through Enemy itself. A body that is none gets nothing more.
class Spawnable {
public:
	virtual ~Spawnable() = default;

	// Given before the body enters the scene, when the index is 0 or more.
	virtual void set_spawn_player_index(int player_index) { (void)player_index; }
	// A structure's effect (the request's data), before it enters the scene.
	virtual void set_spawn_data(const engine::Variant& data) { (void)data; }
	// A player, once in the scene and before `init`: its items take effect.
	virtual void apply_items_effects() {}
	// A co-op player: the device its movement reads.
	virtual void set_input_device(int device) { (void)device; }
};

} // namespace game
