#pragma once

#include "engine/core/node_2d.h"

#include <vector>

namespace game {

class Weapon;

// The node under a player that holds its weapons. Its scene holds fixed
// attach points for one to six weapons: groups `One` to `Six`, the group
// for n weapons holding `Attach1` to `Attach`n. More than six weapons stand
// on a circle instead.
class WeaponsContainer : public engine::Node2D {
	ENGINE_NODE(WeaponsContainer, engine::Node2D)
public:
	static constexpr int MAX_ATTACH_GROUPS = 6;

	// Attaches weapon i of n at its point (idle angle 0).
	void update_weapons_positions(const std::vector<Weapon*>& weapons) const;
	// Where weapon `index` of `count` is attached; the origin for a missing point.
	engine::Vector2 get_attach_position(int index, int count) const;
};

} // namespace game
