#pragma once

#include "game/entities/units/enemies/enemy.h"

namespace game {

// An enemy that speeds up when its detecting movement behaviour spots a
// player: `speed_modification_on_player_detection` pixels per second on top
// of the behaviour's own bonus, not scaled by the enemy speed factor.
class PatrollingEnemy : public Enemy {
	ENGINE_NODE(PatrollingEnemy, Enemy)
public:
	int speed_modification_on_player_detection = 300;

	void init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
			std::shared_ptr<const PlayerList> players_ref = nullptr, engine::Node* entity_spawner_ref = nullptr) override;
	void _on_MovementBehavior_detected_player();
};

} // namespace game
