#pragma once

#include "game/entities/units/enemies/enemy.h"

namespace game {

// An egg that hatches once: when its spawning attack asks for its hatchling
// it passes the request on and dies as a kill (it drops loot).
class SlasherEgg : public Enemy {
	ENGINE_NODE(SlasherEgg, Enemy)
public:
	void _on_AttackBehavior_wanted_to_spawn_an_enemy(
			std::shared_ptr<const engine::PackedScene> enemy_scene, engine::Vector2 at_position) override;
};

} // namespace game
