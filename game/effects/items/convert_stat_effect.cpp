#include "game/effects/items/convert_stat_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

StatConversion ConvertStatEffect::to_conversion() const {
	StatConversion conversion;
	conversion.key = key;
	conversion.value = static_cast<int>(value);
	conversion.to_stat = to_stat;
	conversion.to_value = to_value;
	conversion.pct_converted = pct_converted;
	return conversion;
}

void ConvertStatEffect::apply(int player_index) {
	effect_helpers::file_effect(*this, weak_from_this().lock(), custom_key, player_index);
}

void ConvertStatEffect::unapply(int player_index) { effect_helpers::unfile_effect(*this, custom_key, player_index); }

std::vector<std::string> ConvertStatEffect::get_args(int) const {
	return {Utils::real_to_text(pct_converted), effect_helpers::tr_upper(key), effect_helpers::tr_upper(to_stat),
			Utils::whole_to_text(value), Utils::whole_to_text(to_value)};
}

engine::VariantMap ConvertStatEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("pct_converted", pct_converted);
	record.set("to_stat", to_stat);
	record.set("to_value", Utils::whole_to_text(to_value));
	return record;
}

void ConvertStatEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	effect_helpers::read_real(record, "pct_converted", pct_converted);
	effect_helpers::read_text(record, "to_stat", to_stat);
	to_value = static_cast<int>(read_whole(record, "to_value", to_value));
}

void ConvertStatEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const ConvertStatEffect*>(&from)) {
		pct_converted = other->pct_converted;
		to_stat = other->to_stat;
		to_value = other->to_value;
	}
}

} // namespace game
