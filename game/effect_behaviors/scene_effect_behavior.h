#pragma once

#include "engine/core/node.h"
#include "engine/core/object.h"

namespace game {

// The base of the behaviours that live in the wave scene and see the whole
// wave through the entity spawner and the wave manager.
class SceneEffectBehavior : public engine::Node {
	ENGINE_NODE(SceneEffectBehavior, engine::Node)
public:
	// Keeps both and returns the behaviour.
	virtual SceneEffectBehavior& init(engine::Node* entity_spawner, engine::Node* wave_manager);

protected:
	engine::NodeRef<engine::Node> _entity_spawner_ref;
	engine::NodeRef<engine::Node> _wave_manager;
};

} // namespace game
