#include "game/content/effect_content.h"

#include "game/content/content_reader.h"
#include "game/effects/effect.h"
#include "game/effects/effect_registry.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"

namespace game {

namespace {

const std::vector<std::string_view> STORAGE_METHODS = {
		"sum", "key_value", "replace", "append_key", "append_key_value"};
const std::vector<std::string_view> SIGNS = {
		"positive", "negative", "neutral", "from_value", "from_arg", "override"};
const std::vector<std::string_view> ARG_VALUES = {"usual", "value", "key", "unique_weapons",
		"additional_weapons", "tier", "scaling_stat", "scaling_stat_value", "max_nb_of_waves", "tier_iv_weapons",
		"tier_i_weapons", "abs_value"};
const std::vector<std::string_view> FORMATS = {
		"usual", "percent", "arg_value_as_number", "remove_operator"};

} // namespace

std::shared_ptr<Effect> read_effect(ContentReader& in) {
	const EffectRegistry& registry = effect_registry();
	const std::string effect_id = in.get_string("effect_id", std::string(Effect::ID));
	if (!registry.has_id(effect_id)) {
		in.error("effect_id", "unknown effect class \"" + effect_id + "\"");
		return nullptr;
	}
	const std::shared_ptr<Effect> blank = registry.instantiate({{"effect_id", effect_id}});
	const engine::VariantMap known = blank->serialize();

	engine::VariantMap record{{"effect_id", effect_id}};
	record.set("key", in.get_string("key"));
	record.set("value", in.get_int("value", 0));
	record.set("text_key", in.get_string("text_key"));
	record.set("custom_key", in.get_string("custom_key"));
	record.set("storage_method", in.get_choice("storage_method", STORAGE_METHODS, 0));
	record.set("effect_sign", in.get_choice("effect_sign", SIGNS, static_cast<int>(Sign::FROM_VALUE)));
	engine::VariantList rules;
	for (ContentReader& rule : in.get_object_list("custom_args")) {
		rules.emplace_back(engine::VariantMap{
				{"arg_index", rule.get_int("arg_index", 0)},
				{"arg_sign", rule.get_choice("arg_sign", SIGNS, static_cast<int>(Sign::FROM_ARG))},
				{"arg_value", rule.get_choice("arg_value", ARG_VALUES, 0)},
				{"arg_format", rule.get_choice("arg_format", FORMATS, 0)},
				{"arg_key", rule.get_string("arg_key")},
		});
		rule.warn_unknown_keys();
	}
	record.set("custom_args", std::move(rules));

	// The class's own fields go through as written.
	for (const auto& [field, field_value] : in.fields()) {
		if (record.has(field)) {
			continue;
		}
		in.get_raw(field);
		if (!known.has(field) || field == "base_value" || field == "curse_factor") {
			in.warning(field, "not a field of effect class \"" + effect_id + "\", ignored");
			continue;
		}
		record.set(field, field_value);
	}
	return registry.instantiate(record);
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

} // namespace game
