#include "game/effects/items/item_exploding_and_burn_effect.h"

#include "game/effects/burning_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

namespace game {

std::vector<std::string> ItemExplodingAndBurnEffect::get_args(int player_index) const {
	std::vector<std::string> args = ItemExplodingEffect::get_args(player_index);
	const auto burn = WeaponService::get().init_burning_data(burning_data.get(), player_index);
	args.push_back(Utils::whole_to_text(burn->duration));
	args.push_back(Utils::whole_to_text(burn->damage));
	args.push_back(Utils::get().get_scaling_stat_icon_text("stat_elemental_damage"));
	return args;
}

engine::VariantMap ItemExplodingAndBurnEffect::serialize() const {
	engine::VariantMap record = ItemExplodingEffect::serialize();
	if (burning_data) {
		record.set("burning_data", burning_data->serialize());
	}
	return record;
}

void ItemExplodingAndBurnEffect::deserialize_and_merge(const engine::VariantMap& record) {
	ItemExplodingEffect::deserialize_and_merge(record);
	if (const engine::Variant* burn = record.find("burning_data"); burn && burn->is_map()) {
		burning_data = std::make_shared<BurningData>();
		burning_data->deserialize_and_merge(burn->as_map());
	}
}

void ItemExplodingAndBurnEffect::_copy_content_from(const Effect& from) {
	ItemExplodingEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const ItemExplodingAndBurnEffect*>(&from)) {
		burning_data = other->burning_data;
	}
}

} // namespace game
