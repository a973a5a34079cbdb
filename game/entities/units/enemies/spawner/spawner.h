#pragma once

#include "game/entities/units/enemies/enemy.h"

#include <memory>
#include <string>

namespace game {

// An enemy that asks for three `enemy_to_spawn` around the place it dies,
// unless it dies in the wave's clean-up. A charmed spawner's offspring are
// charmed by the same player.
class Spawner : public Enemy {
	ENGINE_NODE(Spawner, Enemy)
public:
	static constexpr int NB_SPAWNED_ON_DEATH = 3;
	static constexpr double SPAWN_AREA = 200.0;

	std::shared_ptr<const engine::PackedScene> enemy_to_spawn;

	void die(const DieArgs& args = DieArgs{}) override;
	// The scene files' form: a content path (empty: none).
	void set_enemy_to_spawn_path(const std::string& path);
	const std::string& get_enemy_to_spawn_path() const { return _enemy_to_spawn_path; }

private:
	std::string _enemy_to_spawn_path;
};

} // namespace game
