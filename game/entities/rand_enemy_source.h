#pragma once

namespace game {

class Unit;

// What bouncing projectiles and auto-targeted on-hit projectiles ask of the
// wave's spawner: a random live enemy. The spawner node implements it next
// to its engine base; a unit whose spawner is not one gets no target.
class RandEnemySource {
public:
	virtual ~RandEnemySource() = default;
	// A random live enemy other than `excluded` (null excludes none); null when there is none.
	virtual Unit* get_rand_enemy(const Unit* excluded = nullptr) = 0;
};

} // namespace game
