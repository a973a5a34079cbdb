/*
 * Passes the first spawn request to the base handler, then dies, so the dead check swallows later
 * requests.
 */
#include "game/entities/units/enemies/slasher_egg/slasher_egg.h"

namespace game {

void SlasherEgg::_on_AttackBehavior_wanted_to_spawn_an_enemy(
		std::shared_ptr<const engine::PackedScene> enemy_scene, engine::Vector2 at_position) {
	if (dead) {
		return; // hatched already
	}
	Enemy::_on_AttackBehavior_wanted_to_spawn_an_enemy(std::move(enemy_scene), at_position);
	die();
}

} // namespace game
