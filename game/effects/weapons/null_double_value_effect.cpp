/*
 * Adds a second number to an inert effect's text and saved fields.
 */
#include "game/effects/weapons/null_double_value_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/utils.h"

namespace game {

std::vector<std::string> NullDoubleValueEffect::get_args(int) const {
	// value2 is a real and is written as one, so a fraction is not cut off; value is whole.
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(key), Utils::real_to_text(value2)};
}

std::span<const Field<NullDoubleValueEffect>> NullDoubleValueEffect::fields() {
	static constexpr Field<NullDoubleValueEffect> FIELDS[] = {
			field::real<&NullDoubleValueEffect::value2>("value2"),
	};
	return FIELDS;
}

} // namespace game
