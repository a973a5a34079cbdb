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
	if (burning_data && burning_data->type == BurningType::ENGINEERING) {
		burn = rules.init_burning_data(burning_data.get(), player_index, false, true);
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
	duration.arg_index = 0;
	duration.arg_sign = Sign::NEUTRAL;
	custom_args.push_back(duration);
}

engine::VariantMap BurningEffect::serialize() const {
	engine::VariantMap record = NullEffect::serialize();
	if (burning_data) {
		record.set("burning_data", burning_data->serialize());
	}
	return record;
}

void BurningEffect::deserialize_and_merge(const engine::VariantMap& record) {
	NullEffect::deserialize_and_merge(record);
	if (const engine::Variant* burn = record.find("burning_data"); burn && burn->is_map()) {
		burning_data = std::make_shared<BurningData>();
		burning_data->deserialize_and_merge(burn->as_map());
	}
}

void BurningEffect::_copy_content_from(const Effect& from) {
	NullEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const BurningEffect*>(&from)) {
		burning_data = other->burning_data;
	}
}

} // namespace game
