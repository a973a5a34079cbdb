/*
 * Listens to the movement behaviour's detection signal and adds a flat speed bonus when it fires.
 */
#include "game/entities/units/enemies/patrolling_enemy.h"

#include "game/entities/units/movement_behaviors/detect_target_movement_behavior.h"

namespace game {

void PatrollingEnemy::init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
		std::shared_ptr<const PlayerList> p_players_ref, engine::Node* entity_spawner_ref) {
	Enemy::init(zone_min_pos, zone_max_pos, std::move(p_players_ref), entity_spawner_ref);
	if (auto* detect = get_node<DetectTargetMovementBehavior>("MovementBehavior")) {
		// A second init must not connect again, or one detection would add the bonus twice: 600
		// instead of 300.
		if (!detect->detected_player.is_connected(this, &PatrollingEnemy::_on_MovementBehavior_detected_player)) {
			detect->detected_player.connect(this, &PatrollingEnemy::_on_MovementBehavior_detected_player);
		}
	}
}

void PatrollingEnemy::_on_MovementBehavior_detected_player() { bonus_speed += speed_modification_on_player_detection; }

} // namespace game
