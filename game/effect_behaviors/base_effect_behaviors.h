#pragma once

#include <string_view>

namespace engine {
class ResourceLoader;
}

namespace game {

class EffectBehaviorService;

// The base game's effect behaviours, listed in content and known to the registry.
namespace base_effect_behaviors {

// Content path of the list: {"scene_effect_behaviors": [{"scene": path}, ...],
// "enemy_effect_behaviors": [...], "player_effect_behaviors": [...]}.
inline constexpr std::string_view REGISTRY_PATH = "effect_behaviors/base.json";

// Appends the listed behaviours to the registry and plugs in the probe. An
// unreadable list is logged and leaves the registry without base entries.
// The probe is `effect_behavior_instancing::probe` with the current loader.
void install(EffectBehaviorService& registry, engine::ResourceLoader& loader);

} // namespace base_effect_behaviors

} // namespace game
