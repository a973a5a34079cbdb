/*
 * Supplies the entry that the base class files by counting, along with its text and saved fields.
 */
#include "game/effects/items/double_key_value_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

// `value` must stay at index 1, where counted filing keeps the sum. Two effects with values 2 and
// 3 and otherwise equal elements share one entry holding 5.
engine::VariantList DoubleKeyValueEffect::_entry() const { return {key, value, key2, value2}; }

std::vector<std::string> DoubleKeyValueEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(key), Utils::whole_to_text(value2),
			effect_helpers::tr_upper(key2)};
}

std::span<const Field<DoubleKeyValueEffect>> DoubleKeyValueEffect::fields() {
	static constexpr Field<DoubleKeyValueEffect> FIELDS[] = {
			field::text<&DoubleKeyValueEffect::key2>("key2"),
			field::whole<&DoubleKeyValueEffect::value2>("value2").saved_as_text(),
	};
	return FIELDS;
}

} // namespace game
