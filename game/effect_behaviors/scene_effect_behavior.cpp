/*
 * Stores the wave's two nodes as references for derived behaviours to use.
 */
#include "game/effect_behaviors/scene_effect_behavior.h"

namespace game {

SceneEffectBehavior& SceneEffectBehavior::init(engine::Node* entity_spawner, engine::Node* wave_manager) {
	_entity_spawner_ref = entity_spawner;
	_wave_manager = wave_manager;
	return *this;
}

} // namespace game
