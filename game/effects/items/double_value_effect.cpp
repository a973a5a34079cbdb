/*
 * Chooses both the list and the shape of the entry with a single test, files_with_key, so that the
 * two agree as long as the fields do not change between the calls.
 */
#include "game/effects/items/double_value_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

namespace {
bool files_with_key(const Effect& effect) {
	return !effect.custom_key.empty() || effect.storage_method == StorageMethod::KEY_VALUE;
}
} // namespace

std::string DoubleValueEffect::_list_key() const { return files_with_key(*this) ? custom_key : key; }

engine::VariantList DoubleValueEffect::_entry() const {
	if (files_with_key(*this)) {
		// The entry names the stat because it is filed under `custom_key`. In the shorter form
		// below the list is found under `key` itself, so `value` moves from index 1 to index 0.
		return {key, value, value2};
	}
	return {value, value2};
}

std::vector<std::string> DoubleValueEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(key), Utils::whole_to_text(value2)};
}

std::span<const Field<DoubleValueEffect>> DoubleValueEffect::fields() {
	static constexpr Field<DoubleValueEffect> FIELDS[] = {
			field::whole<&DoubleValueEffect::value2>("value2"),
	};
	return FIELDS;
}

} // namespace game
