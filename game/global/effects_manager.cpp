/*
 * Places short-lived effect scenes in the current scene when units or pick-ups report an event.
 * The handlers all lead to `play`, which refuses, builds, counts, scales and turns the effect.
 * They share the live count, raised in `play` and lowered when a counted effect sends `destroyed`,
 * and the cleaning-up flag, which silences gold pick-ups alone.
 */
#include "game/global/effects_manager.h"

#include "game/entities/entity.h"
#include "game/entities/units/unit/take_damage_args.h"
#include "game/entities/units/unit/unit.h"
#include "game/items/materials/item.h"
#include "game/particles/my_particles.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"
#include "game/visual_effects/hit_effect.h"

#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/particles_2d.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Node* EffectsManager::play(const std::shared_ptr<const engine::PackedScene>& scene, engine::Vector2 position,
		engine::Vector2 direction, bool is_particle, double effect_scale, bool is_graphical_only) {
	if (!scene || effect_scale <= 0.0) {
		return nullptr;
	}
	if (is_graphical_only && current_graphical_effects > MAX_GRAPHICAL_EFFECTS) {
		return nullptr;
	}
	engine::Node* instance = Utils::get().instance_scene_on_main(*scene, position);
	if (!instance) {
		return nullptr;
	}
	if (is_graphical_only) {
		// Just these two types are counted, since their `destroyed` signal is what lowers the
		// count again. Anything else would raise it for good, so it plays uncounted.
		if (auto* particles = dynamic_cast<MyParticles*>(instance)) {
			++current_graphical_effects;
			particles->destroyed.connect(this, &EffectsManager::_on_effect_destroyed);
		} else if (auto* sprite = dynamic_cast<HitEffect*>(instance)) {
			++current_graphical_effects;
			sprite->destroyed.connect(this, &EffectsManager::_on_effect_destroyed);
		}
	}
	if (auto* particles = dynamic_cast<engine::Particles2D*>(instance); particles && is_particle) {
		// The amount is cut to a whole number but kept at 1 or more: 8 particles at scale 0.3 give
		// 2.4, so 2, and at 0.1 give 0.8, so 1.
		particles->set_amount(std::max(1, static_cast<int>(particles->amount * effect_scale)));
		particles->restart();
	}
	if (auto* node_2d = dynamic_cast<engine::Node2D*>(instance)) {
		node_2d->set_rotation(direction.angle() - engine::PI);
	}
	return instance;
}

void EffectsManager::_on_effect_destroyed() { --current_graphical_effects; }

engine::Node* EffectsManager::play_directional_hit_particles(engine::Vector2 position, engine::Vector2 direction,
		double effect_scale) {
	return play(directional_hit_particles, position, direction, true, effect_scale);
}

void EffectsManager::on_enemy_healed(Entity* enemy) {
	if (enemy) {
		play(heal_particles, enemy->get_global_position(), engine::Vector2());
	}
}

void EffectsManager::on_stats_boosted(Entity* unit) {
	if (unit) {
		play(stats_boost_particles, unit->get_global_position(), engine::Vector2());
	}
}

void EffectsManager::on_enemy_speed_removed(Unit* enemy) {
	if (enemy) {
		play(speed_removed_particles, enemy->get_global_position(), engine::Vector2());
	}
}

void EffectsManager::on_gold_picked_up(Item* gold, int) {
	if (gold && !_cleaning_up) {
		play(gold_pickup_particles, gold->get_global_position(), engine::Vector2());
	}
}

void EffectsManager::on_unit_took_damage(Unit* unit, int value, engine::Vector2 knockback_direction, double, bool,
		bool, bool, bool, const TakeDamageArgs& args, HitType) {
	if (!unit || value <= 0 || !Services::get().settings().visual_effects) {
		return;
	}
	Utils& utils = Utils::get();
	engine::Vector2 at = unit->get_global_position() + knockback_direction * utils.get_effect_distance(unit->get_sprite());
	double scale = args.get_effect_scale();
	play(hit_particles, at, knockback_direction, true, scale);
	engine::RandomNumberGenerator& rng = utils.cosmetic_rng();
	// The sprite is rolled apart from the particles: a scale of 0.4 lets it through on about 40%
	// of hits, and a scale above 1 on each one.
	if (rng.randf() < scale) {
		// The sprite gets a random direction of its own instead of the knockback's.
		engine::Vector2 turn(rng.randf_range(-1.0, 1.0), rng.randf_range(-1.0, 1.0));
		play(hit_effect, at, turn, false, scale);
	}
}

} // namespace game
