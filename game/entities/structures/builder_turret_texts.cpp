/*
 * Answers the item-text questions from BuilderTurret's static functions, so no turret has to stand
 * in the arena. Spawn and explode requests pass unchanged to the wrapped hooks, which this object
 * owns.
 */
#include "game/entities/structures/builder_turret_texts.h"

#include "game/entities/structures/builder_turret.h"
#include "game/items/weapon_data.h"

namespace game {

// Base hooks replace a null argument, so `_nodes` is never null and the forwarding methods call it
// unchecked.
BuilderTurretTexts::BuilderTurretTexts(std::unique_ptr<CombatNodeHooks> nodes)
	: _nodes(nodes ? std::move(nodes) : std::make_unique<CombatNodeHooks>()) {}

engine::Node* BuilderTurretTexts::spawn_projectile(engine::Vector2 position, const RangedWeaponStats& stats,
		double direction, engine::Node* from, const WeaponServiceSpawnProjectileArgs& args) {
	return _nodes->spawn_projectile(position, stats, direction, from, args);
}

engine::Node* BuilderTurretTexts::explode(const ExplodingEffect& effect, const WeaponServiceExplodeArgs& args) {
	return _nodes->explode(effect, args);
}

std::string BuilderTurretTexts::get_best_ranged_weapon_name(int player_index) const {
	const std::shared_ptr<WeaponData> best = BuilderTurret::get_best_ranged_weapon(player_index);
	// Without a ranged weapon the name is empty.
	return best ? best->name : std::string();
}

std::string BuilderTurretTexts::get_builder_turret_stats_text(int player_index) const {
	return BuilderTurret::get_stats_text(player_index);
}

} // namespace game
