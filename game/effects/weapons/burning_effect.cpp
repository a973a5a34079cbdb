/*
 * Works out the burn shown in a weapon's or structure's text for one player. The burn type decides
 * how the data is initialised and which scaling icon goes with it.
 */
#include "game/effects/weapons/burning_effect.h"

#include "game/effects/burning_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

namespace game {

std::vector<std::string> BurningEffect::get_args(int player_index) const {
	const WeaponService& rules = WeaponService::get();
	Utils& utils = Utils::get();
	std::shared_ptr<BurningData> burn;
	std::string icon;
	// The null test comes first, so an effect without burn data takes the other branch, which
	// shows the elemental icon.
	if (burning_data && burning_data->type == BurningType::ENGINEERING) {
		burn = rules.init_burning_data(burning_data.get(), player_index, false, true);
		// Engineering is added on top of the initialised damage by its whole part: a burn of 3
		// with 7 engineering shows 10.
		burn->damage += static_cast<int>(Utils::whole_part(utils.get_stat("stat_engineering", player_index)));
		icon = utils.get_scaling_stat_icon_text("stat_engineering");
	} else {
		burn = rules.init_burning_data(burning_data.get(), player_index);
		icon = utils.get_scaling_stat_icon_text("stat_elemental_damage");
	}
	return {Utils::whole_to_text(burn->duration), Utils::whole_to_text(burn->damage), icon};
}

void BurningEffect::_add_custom_args() {
	CustomArg duration;
	// Index 0 is the duration in get_args; the damage after it gets no rule here.
	duration.arg_index = 0;
	duration.arg_sign = Sign::NEUTRAL;
	custom_args.push_back(duration);
}

std::span<const Field<BurningEffect>> BurningEffect::fields() {
	static constexpr Field<BurningEffect> FIELDS[] = {
			field::custom<field_codec::Burn, &BurningEffect::burning_data>("burning_data"),
	};
	return FIELDS;
}

} // namespace game
