#include "game/effects/effect_registry.h"

#include "game/effects/consumable_damage_effect.h"
#include "game/effects/consumable_healing_effect.h"
#include "game/effects/effect.h"
#include "game/effects/null_effect.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

void EffectRegistry::add_class(std::string_view id, Factory factory) {
	_classes.push_back({std::string(id), std::move(factory)});
}

void EffectRegistry::add_base_classes() {
	add_class<Effect>();
	add_class<NullEffect>();
	add_class<ConsumableHealingEffect>();
	add_class<ConsumableDamageEffect>();
}

bool EffectRegistry::has_id(std::string_view id) const {
	return std::any_of(_classes.begin(), _classes.end(), [&](const Entry& entry) { return entry.id == id; });
}

std::shared_ptr<Effect> EffectRegistry::instantiate(const engine::VariantMap& record) const {
	const engine::Variant* id = record.find("effect_id");
	if (!id || !id->is_string()) {
		return nullptr;
	}
	auto entry = std::find_if(
			_classes.begin(), _classes.end(), [&](const Entry& candidate) { return candidate.id == id->as_string(); });
	if (entry == _classes.end()) {
		return nullptr;
	}
	std::shared_ptr<Effect> effect = entry->factory();
	effect->deserialize_and_merge(record);
	return effect;
}

std::vector<std::shared_ptr<Effect>> EffectRegistry::instantiate_all(const engine::VariantList& records) const {
	std::vector<std::shared_ptr<Effect>> effects;
	for (const engine::Variant& record : records) {
		if (auto effect = instantiate(record.as_map())) {
			effects.push_back(std::move(effect));
		} else {
			engine::log_warning("EffectRegistry: no effect class for the record " + record.to_string() + ", left out");
		}
	}
	return effects;
}

} // namespace game
