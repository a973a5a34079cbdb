/*
 * Fills the effect behaviour registry from a JSON list in content. install() sets the probe first,
 * then reads the file and passes each of its three lists through read_list(), and resets the
 * registry last.
 */
#include "game/effect_behaviors/base_effect_behaviors.h"

#include "game/effect_behaviors/effect_behavior_instancing.h"
#include "game/items/effect_behavior_data.h"
#include "game/singletons/effect_behavior_service.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"
#include "engine/core/resource_loader.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game::base_effect_behaviors {

namespace {

// Appends to `into` and keeps what is there, so a second install() on the same registry would list
// the entries twice. A missing list is accepted silently; a faulty entry costs only itself.
void read_list(const nlohmann::json& root, const char* name, std::vector<EffectBehaviorService::Entry>& into) {
	auto it = root.find(name);
	if (it == root.end()) {
		return;
	}
	if (!it->is_array()) {
		engine::log_warning(std::string(REGISTRY_PATH) + ": \"" + name + "\" is no list; ignored");
		return;
	}
	for (const nlohmann::json& item : *it) {
		auto scene = item.is_object() ? item.find("scene") : item.end();
		// The object test comes first, so `scene` is only compared and read when it came from a
		// real lookup.
		if (!item.is_object() || scene == item.end() || !scene->is_string() || scene->get<std::string>().empty()) {
			engine::log_warning(std::string(REGISTRY_PATH) + ": an entry of \"" + name + "\" has no scene; skipped");
			continue;
		}
		auto entry = std::make_shared<EffectBehaviorData>();
		entry->scene = scene->get<std::string>();
		into.push_back(std::move(entry));
	}
}

} // namespace

void install(EffectBehaviorService& registry, engine::ResourceLoader& loader) {
	// The loader is looked up at each probe: the registry may outlive this one.
	registry.set_probe([](const EffectBehaviorData& data) {
		engine::ResourceLoader* current = Services::get().resource_loader();
		return current != nullptr && effect_behavior_instancing::probe(data, *current);
	});
	std::string error;
	std::optional<std::string> text = loader.read_text(REGISTRY_PATH, &error);
	if (!text) {
		engine::log_error(std::string(REGISTRY_PATH) + ": unreadable (" + error + "); no base effect behaviours");
		return;
	}
	// Parsing without exceptions turns malformed text into a discarded value, which is no object,
	// so broken JSON and a wrong top level end in the same error below.
	const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
	if (!root.is_object()) {
		engine::log_error(std::string(REGISTRY_PATH) + ": not a JSON object; no base effect behaviours");
		return;
	}
	read_list(root, "scene_effect_behaviors", registry.scene_effect_behaviors);
	read_list(root, "enemy_effect_behaviors", registry.enemy_effect_behaviors);
	read_list(root, "player_effect_behaviors", registry.player_effect_behaviors);
	// Reached only when the file was usable, and after all three lists are complete. The early
	// returns above leave the probe set but skip this.
	registry.reset();
}

} // namespace game::base_effect_behaviors
