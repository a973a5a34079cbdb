/*
 * Files the object under `key` without applying its sub-effects, and appends their arguments to
 * its own text. Loading replaces the inherited codec step so that each saved sub-effect becomes a
 * plain Effect.
 */
#include "game/effects/items/effect_with_sub_effects.h"

#include "game/content/effect_content.h"
#include "game/effects/effect_helpers.h"

namespace game {

void EffectWithSubEffects::apply(int player_index) {
	// The effect must already be owned by a shared_ptr, otherwise lock() gives null here. unapply
	// reads `key` again, so it has to stay the same in between.
	effect_helpers::file_effect(*this, weak_from_this().lock(), key, player_index);
}

void EffectWithSubEffects::unapply(int player_index) { effect_helpers::unfile_effect(*this, key, player_index); }

std::vector<std::string> EffectWithSubEffects::get_args(int player_index) const {
	std::vector<std::string> args = Effect::get_args(player_index);
	for (const auto& sub_effect : sub_effects) {
		if (sub_effect) {
			// The returned vector lives until the loop ends, so its strings can be moved out.
			// Positions depend on what precedes them: after two base arguments and a first
			// sub-effect with three, the second one starts at index 5.
			for (std::string& arg : sub_effect->get_args(player_index)) {
				args.push_back(std::move(arg));
			}
		}
	}
	return args;
}

namespace {
// Sub-effects: saved as effect records and read back as plain effects,
// whatever their "effect_id"; copies are new objects.
struct PlainEffects : field_codec::Effects {
	// Static functions are not virtual, so this one takes effect by hiding the inherited load when
	// PlainEffects is named as the codec. A field that is absent or not a list leaves `value`
	// untouched.
	static void load(List& value, const FieldInfo& f, const engine::VariantMap& record) {
		const engine::Variant* records = record.find(f.name);
		if (!records || !records->is_list()) {
			return;
		}
		for (const engine::Variant& sub_record : records->as_list()) {
			// Elements that are not maps are passed over without a message, so the loaded list can
			// be shorter than the saved one.
			if (sub_record.is_map()) {
				auto sub_effect = std::make_shared<Effect>();
				sub_effect->deserialize_and_merge(sub_record.as_map());
				value.push_back(std::move(sub_effect));
			}
		}
	}
};
} // namespace

std::span<const Field<EffectWithSubEffects>> EffectWithSubEffects::fields() {
	static constexpr Field<EffectWithSubEffects> FIELDS[] = {
			field::custom<PlainEffects, &EffectWithSubEffects::sub_effects>("sub_effects"),
	};
	return FIELDS;
}

} // namespace game
