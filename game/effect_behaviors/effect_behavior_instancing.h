#pragma once

#include "game/singletons/effect_behavior_service.h"

#include <vector>

namespace engine {
class Node;
class ResourceLoader;
} // namespace engine

namespace game {

// Making effect behaviours from their registry entries: the registry's probe
// and the wave scene's behaviours (players make theirs in Player). Entries
// whose scene is missing or of another kind are logged and skipped.
namespace effect_behavior_instancing {

// Instances the entry's scene, unattached, asks it `should_add_on_spawn()`
// and frees it. A scene that is missing or no unit behaviour answers false.
bool probe(const EffectBehaviorData& data, engine::ResourceLoader& loader);

// One instance of each entry, `init` with the spawner and the wave manager,
// added under `container` without asking. Returns how many were added.
int add_scene_behaviors(const std::vector<EffectBehaviorService::Entry>& entries, engine::Node* entity_spawner,
		engine::Node* wave_manager, engine::Node& container, engine::ResourceLoader& loader);

} // namespace effect_behavior_instancing

} // namespace game
