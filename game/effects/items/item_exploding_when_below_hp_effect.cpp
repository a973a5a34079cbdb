/*
 * Carries a health threshold on top of the item explosion, saving it and showing it after the four
 * base arguments. The threshold is not compared with any health here; filing and damage come from
 * the base class.
 */
#include "game/effects/items/item_exploding_when_below_hp_effect.h"

#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

std::vector<std::string> ItemExplodingWhenBelowHPEffect::get_args(int player_index) const {
	std::vector<std::string> args = ItemExplodingEffect::get_args(player_index);
	args.push_back(Utils::whole_to_text(hp_threshold));
	return args;
}

std::span<const Field<ItemExplodingWhenBelowHPEffect>> ItemExplodingWhenBelowHPEffect::fields() {
	static constexpr Field<ItemExplodingWhenBelowHPEffect> FIELDS[] = {
			field::whole<&ItemExplodingWhenBelowHPEffect::hp_threshold>("hp_threshold"),
	};
	return FIELDS;
}

} // namespace game
