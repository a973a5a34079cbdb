#pragma once

#include <string_view>

namespace engine {
class ResourceLoader;
}

namespace game {

class EffectBehaviorService;
struct EffectBehaviorData;

// The base game's effect behaviours, listed in content and known to the registry.
namespace base_effect_behaviors {

// Content path of the list: {"scene_effect_behaviors": [{"scene": path}, ...],
// "enemy_effect_behaviors": [...], "player_effect_behaviors": [...]}.
inline constexpr std::string_view REGISTRY_PATH = "effect_behaviors/base.json";

// Appends the listed behaviours to the registry and plugs in the probe. An
// unreadable list is logged and leaves the registry without base entries.
void install(EffectBehaviorService& registry, engine::ResourceLoader& loader);

// Instances the entry's scene, unattached, asks it `should_add_on_spawn()`
// and frees it. A scene that is missing or no unit behaviour answers false.
bool probe(const EffectBehaviorData& data, engine::ResourceLoader& loader);

} // namespace base_effect_behaviors

} // namespace game
