#pragma once

#include "game/entities/units/unit/hit_type.h"

#include "engine/core/math.h"
#include "engine/core/node.h"

#include <memory>

namespace engine {
class Node2D;
class PackedScene;
} // namespace engine

namespace game {

class Entity;
class Item;
class TakeDamageArgs;
class Unit;

// The arena's visual feedback (node `EffectsManager` of the wave scene):
// particle bursts and the hit sprite on unit events and material pick-ups,
// at most MAX_GRAPHICAL_EFFECTS purely graphical ones alive ("more than
// 100" stops new ones, so 101 may live). Main connects the units' and
// pick-ups' signals to the handlers below.
//
// Its rolls (whether a hit shows the sprite, its turn) use the cosmetic
// generator, so effects on screen never change a gameplay roll.
class EffectsManager : public engine::Node {
	ENGINE_NODE(EffectsManager, engine::Node)
public:
	static constexpr int MAX_GRAPHICAL_EFFECTS = 100;

	std::shared_ptr<const engine::PackedScene> heal_particles;
	std::shared_ptr<const engine::PackedScene> stats_boost_particles;
	std::shared_ptr<const engine::PackedScene> speed_removed_particles;
	std::shared_ptr<const engine::PackedScene> hit_particles;
	std::shared_ptr<const engine::PackedScene> directional_hit_particles;
	std::shared_ptr<const engine::PackedScene> hit_effect;
	std::shared_ptr<const engine::PackedScene> gold_pickup_particles;

	int current_graphical_effects = 0;

	// Makes `scene` in the current scene at `position`, turned to the
	// direction's angle − π; particles get max(1, amount × scale) and start.
	// Nothing (null) for a scale of 0 or less, or when graphical only and
	// more than MAX_GRAPHICAL_EFFECTS live.
	engine::Node* play(const std::shared_ptr<const engine::PackedScene>& scene, engine::Vector2 position,
			engine::Vector2 direction, bool is_particle = true, double effect_scale = 1.0,
			bool is_graphical_only = true);
	engine::Node* play_directional_hit_particles(engine::Vector2 position, engine::Vector2 direction,
			double effect_scale);

	void on_enemy_healed(Entity* enemy);
	void on_stats_boosted(Entity* unit);
	void on_enemy_speed_removed(Unit* enemy);
	// A material's `picked_up`.
	void on_gold_picked_up(Item* gold, int player_index);
	// Above 0 and with the setting "visual_effects" on: hit particles along
	// the knockback at the hit's effect scale, and the hit sprite when a
	// roll under 1 is below that scale.
	void on_unit_took_damage(Unit* unit, int value, engine::Vector2 knockback_direction, double knockback_amount,
			bool is_crit, bool is_dodge, bool is_protected, bool armor_did_something, const TakeDamageArgs& args,
			HitType hit_type);
	void clean_up_room() { _cleaning_up = true; }
	bool is_cleaning_up() const { return _cleaning_up; }

private:
	void _on_effect_destroyed();
	bool _cleaning_up = false;
};

} // namespace game
