#pragma once

#include "game/singletons/combat_node_hooks.h"

#include <memory>

namespace game {

// Answers the builder turret's item texts (the copied weapon's name and its
// stats block) from BuilderTurret, and hands every node request to the
// combat nodes it wraps. Installed with `WeaponService::set_node_hooks`.
class BuilderTurretTexts final : public CombatNodeHooks {
public:
	// `nodes` null: the base hooks, which make nothing.
	explicit BuilderTurretTexts(std::unique_ptr<CombatNodeHooks> nodes);

	engine::Node* spawn_projectile(engine::Vector2 position, const RangedWeaponStats& stats, double direction,
			engine::Node* from, const WeaponServiceSpawnProjectileArgs& args) override;
	engine::Node* explode(const ExplodingEffect& effect, const WeaponServiceExplodeArgs& args) override;
	std::string get_best_ranged_weapon_name(int player_index) const override;
	std::string get_builder_turret_stats_text(int player_index) const override;

private:
	std::unique_ptr<CombatNodeHooks> _nodes;
};

} // namespace game
