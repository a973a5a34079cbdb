/*
 * Holds the common part of effects that change one weapon stat. A subclass picks the target
 * through _bonus_target(), which goes first in the entry, ahead of the stat name and the amount.
 */
#include "game/effects/items/stat_bonus_effect.h"

#include "game/effects/effect_helpers.h"

namespace game {

std::vector<std::string> StatBonusEffect::get_args(int) const {
	return {std::to_string(value), effect_helpers::tr_upper(stat_displayed_name)};
}

engine::VariantList StatBonusEffect::_entry() const { return {_bonus_target(), stat_name, value}; }

std::span<const Field<StatBonusEffect>> StatBonusEffect::fields() {
	static constexpr Field<StatBonusEffect> FIELDS[] = {
			field::text<&StatBonusEffect::stat_displayed_name>("stat_displayed_name"),
			field::text<&StatBonusEffect::stat_name>("stat_name"),
	};
	return FIELDS;
}

} // namespace game
