/*
 * Turns registry entries into live behaviour nodes by loading each entry's scene and instantiating
 * it as the wanted type. Both public functions go through one template helper, which logs a
 * failure and returns null, so a bad entry costs only itself. The probe's instance dies with its
 * local pointer, while scene behaviours are handed to the container.
 */
#include "game/effect_behaviors/effect_behavior_instancing.h"

#include "game/effect_behaviors/scene_effect_behavior.h"
#include "game/effect_behaviors/unit_effect_behavior.h"
#include "game/items/effect_behavior_data.h"

#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <memory>
#include <string>

namespace game::effect_behavior_instancing {

namespace {

template <class T>
std::unique_ptr<T> instance(const EffectBehaviorData& data, engine::ResourceLoader& loader, const char* kind) {
	std::shared_ptr<engine::PackedScene> scene = loader.load_as<engine::PackedScene>(data.scene);
	// A missing scene and a scene of another kind both end as null, so one check covers them.
	std::unique_ptr<T> behavior = scene ? scene->instantiate_as<T>() : nullptr;
	if (!behavior) {
		engine::log_error("EffectBehaviorService: \"" + data.scene + "\" is no " + kind + "; skipped");
	}
	return behavior;
}

} // namespace

bool probe(const EffectBehaviorData& data, engine::ResourceLoader& loader) {
	std::unique_ptr<UnitEffectBehavior> behavior = instance<UnitEffectBehavior>(data, loader, "unit effect behaviour");
	return behavior && behavior->should_add_on_spawn();
}

int add_scene_behaviors(const std::vector<EffectBehaviorService::Entry>& entries, engine::Node* entity_spawner,
		engine::Node* wave_manager, engine::Node& container, engine::ResourceLoader& loader) {
	int added = 0;
	for (const EffectBehaviorService::Entry& entry : entries) {
		if (!entry) {
			continue;
		}
		std::unique_ptr<SceneEffectBehavior> behavior =
				instance<SceneEffectBehavior>(*entry, loader, "scene effect behaviour");
		if (!behavior) {
			continue;
		}
		// `init` must come first: `add_child` takes the pointer over and leaves `behavior` empty.
		behavior->init(entity_spawner, wave_manager);
		container.add_child(std::move(behavior));
		++added;
	}
	return added;
}

} // namespace game::effect_behavior_instancing
