#include "game/effects/items/effect_with_sub_effects.h"

#include "game/effects/effect_helpers.h"

namespace game {

void EffectWithSubEffects::apply(int player_index) {
	effect_helpers::file_effect(*this, weak_from_this().lock(), key, player_index);
}

void EffectWithSubEffects::unapply(int player_index) { effect_helpers::unfile_effect(*this, key, player_index); }

std::vector<std::string> EffectWithSubEffects::get_args(int player_index) const {
	std::vector<std::string> args = Effect::get_args(player_index);
	for (const auto& sub_effect : sub_effects) {
		if (sub_effect) {
			for (std::string& arg : sub_effect->get_args(player_index)) {
				args.push_back(std::move(arg));
			}
		}
	}
	return args;
}

engine::VariantMap EffectWithSubEffects::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("sub_effects", effect_helpers::write_effect_records(sub_effects));
	return record;
}

void EffectWithSubEffects::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	const engine::Variant* records = record.find("sub_effects");
	if (!records || !records->is_list()) {
		return;
	}
	for (const engine::Variant& sub_record : records->as_list()) {
		if (!sub_record.is_map()) {
			continue;
		}
		auto sub_effect = std::make_shared<Effect>();
		sub_effect->deserialize_and_merge(sub_record.as_map());
		sub_effects.push_back(std::move(sub_effect));
	}
}

void EffectWithSubEffects::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const EffectWithSubEffects*>(&from)) {
		sub_effects = other->sub_effects;
	}
}

} // namespace game
