/*
 * Adds a burn to the text and record of an item explosion. The burn is initialised for the player
 * first, so the text shows that result and not the raw `burning_data`.
 */
#include "game/effects/items/item_exploding_and_burn_effect.h"

#include "game/effects/burning_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

namespace game {

std::vector<std::string> ItemExplodingAndBurnEffect::get_args(int player_index) const {
	// The base arguments must stay first: they take positions 0 to 3, and the burn's follow at 4
	// to 6.
	std::vector<std::string> args = ItemExplodingEffect::get_args(player_index);
	const auto burn = WeaponService::get().init_burning_data(burning_data.get(), player_index);
	args.push_back(Utils::whole_to_text(burn->duration));
	args.push_back(Utils::whole_to_text(burn->damage));
	args.push_back(Utils::get().get_scaling_stat_icon_text("stat_elemental_damage"));
	return args;
}

std::span<const Field<ItemExplodingAndBurnEffect>> ItemExplodingAndBurnEffect::fields() {
	static constexpr Field<ItemExplodingAndBurnEffect> FIELDS[] = {
			field::custom<field_codec::Burn, &ItemExplodingAndBurnEffect::burning_data>("burning_data"),
	};
	return FIELDS;
}

} // namespace game
