/*
 * Builds effect objects from content and from saved records, and turns effects back into records.
 * Both ways in create the object through the effect registry's instantiate. The codec at the end
 * lets a record table hold a list of effects by passing its rows to the list functions above it.
 */
#include "game/content/effect_content.h"

#include "game/content/content_reader.h"
#include "game/effects/effect.h"
#include "game/effects/effect_registry.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"

namespace game {

std::shared_ptr<Effect> read_effect(ContentReader& in) {
	const EffectRegistry& registry = effect_registry();
	const std::string effect_id = in.get_string("effect_id", std::string(Effect::ID));
	if (!registry.has_id(effect_id)) {
		in.error("effect_id", "unknown effect class \"" + effect_id + "\"");
		return nullptr;
	}
	std::shared_ptr<Effect> effect = registry.instantiate({{"effect_id", effect_id}});
	// Field errors go to the reader and do not stop the effect from being returned, so a caller
	// has to check in.ok() as well as null.
	effect->read_content(in);
	for (const std::string& field : in.unread_keys()) {
		// Marks the key as read, so a later warn_unknown_keys on this reader does not report it
		// twice. The loop runs over a returned list of names, which marking does not disturb.
		in.get_raw(field);
		in.warning(field, "not a field of effect class \"" + effect_id + "\", ignored");
	}
	return effect;
}

std::vector<std::shared_ptr<Effect>> read_effects(ContentReader& in, std::string_view key) {
	std::vector<std::shared_ptr<Effect>> effects;
	for (ContentReader& member : in.get_object_list(key)) {
		if (auto effect = read_effect(member)) {
			effects.push_back(std::move(effect));
		}
	}
	return effects;
}

engine::VariantList serialize_effects(const std::vector<std::shared_ptr<Effect>>& effects) {
	engine::VariantList records;
	for (const auto& effect : effects) {
		// Null entries are skipped, so there can be fewer records than effects.
		if (effect) {
			records.emplace_back(effect->serialize());
		}
	}
	return records;
}

std::vector<std::shared_ptr<Effect>> deserialize_effects(const engine::Variant& records) {
	if (!records.is_list()) {
		return {};
	}
	std::vector<std::shared_ptr<Effect>> effects;
	for (const engine::Variant& record : records.as_list()) {
		if (!record.is_map()) {
			continue;
		}
		if (auto effect = effect_registry().instantiate(record.as_map())) {
			effects.push_back(std::move(effect));
		}
	}
	return effects;
}

std::vector<std::shared_ptr<Effect>> duplicate_effects(const std::vector<std::shared_ptr<Effect>>& effects) {
	std::vector<std::shared_ptr<Effect>> copies;
	copies.reserve(effects.size());
	for (const auto& effect : effects) {
		if (effect) {
			copies.push_back(effect->duplicate());
		}
	}
	return copies;
}

namespace field_codec {

void Effects::save(const List& value, const FieldInfo& f, engine::VariantMap& record) {
	record.set(f.name, serialize_effects(value));
}

void Effects::load(List& value, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* records = record.find(f.name)) {
		// A key holding something other than a list empties the field.
		value = deserialize_effects(*records);
	} else if (f.resets) {
		value.clear();
	}
}

void Effects::read(List& value, const FieldInfo& f, ContentReader& in) {
	if (in.has(f.name)) {
		// A written list replaces the default one whole.
		value = read_effects(in, f.name);
	}
}

} // namespace field_codec

} // namespace game
