/*
 * Files the effect object itself, not a list of values, and converts its fields to a
 * StatConversion on request.
 */
#include "game/effects/items/convert_stat_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

StatConversion ConvertStatEffect::to_conversion() const {
	StatConversion conversion;
	conversion.key = key;
	// The cast narrows to int, so `value` has to fit in that range.
	conversion.value = static_cast<int>(value);
	conversion.to_stat = to_stat;
	conversion.to_value = to_value;
	conversion.pct_converted = pct_converted;
	return conversion;
}

void ConvertStatEffect::apply(int player_index) {
	// lock() yields a pointer only when a shared_ptr already owns this effect. For an object on
	// the stack it gives null, where shared_from_this() would throw.
	effect_helpers::file_effect(*this, weak_from_this().lock(), custom_key, player_index);
}

// `custom_key` is read again here, so it must not change between apply and unapply, or the effect
// is looked for under a different key.
void ConvertStatEffect::unapply(int player_index) { effect_helpers::unfile_effect(*this, custom_key, player_index); }

std::vector<std::string> ConvertStatEffect::get_args(int) const {
	return {Utils::real_to_text(pct_converted), effect_helpers::tr_upper(key), effect_helpers::tr_upper(to_stat),
			Utils::whole_to_text(value), Utils::whole_to_text(to_value)};
}

std::span<const Field<ConvertStatEffect>> ConvertStatEffect::fields() {
	static constexpr Field<ConvertStatEffect> FIELDS[] = {
			field::real<&ConvertStatEffect::pct_converted>("pct_converted"),
			field::text<&ConvertStatEffect::to_stat>("to_stat"),
			field::whole<&ConvertStatEffect::to_value>("to_value").saved_as_text(),
	};
	return FIELDS;
}

} // namespace game
