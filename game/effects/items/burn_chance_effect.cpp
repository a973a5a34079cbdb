#include "game/effects/items/burn_chance_effect.h"

#include "game/effects/burning_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/log.h"

namespace game {

namespace {
BurningData* global_record(int player_index) {
	if (player_index == RunData::DUMMY_PLAYER_INDEX) {
		return nullptr;
	}
	engine::Variant* burn = RunData::get().get_player_effects(player_index).find("burn_chance");
	BurningData* record = burn ? burn->as<BurningData>() : nullptr;
	if (!record) {
		engine::log_warning("BurnChanceEffect: player " + std::to_string(player_index) + " has no burning record");
	}
	return record;
}
} // namespace

void BurnChanceEffect::apply(int player_index) {
	if (!burning_data) {
		return;
	}
	if (BurningData* record = global_record(player_index)) {
		record->merge(*burning_data);
	}
}

void BurnChanceEffect::unapply(int player_index) {
	if (!burning_data) {
		return;
	}
	if (BurningData* record = global_record(player_index)) {
		record->remove(*burning_data);
	}
}

std::vector<std::string> BurnChanceEffect::get_args(int player_index) const {
	const auto burn = WeaponService::get().init_burning_data(burning_data.get(), player_index, true);
	return {
			Utils::real_to_text(burn->chance * 100.0),
			Utils::whole_to_text(burn->duration),
			Utils::whole_to_text(burn->damage),
			Utils::get().get_scaling_stat_icon_text("stat_elemental_damage"),
	};
}

void BurnChanceEffect::_add_custom_args() {
	CustomArg duration;
	duration.arg_index = 1;
	duration.arg_sign = Sign::NEUTRAL;
	custom_args.push_back(duration);
}

engine::VariantMap BurnChanceEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	if (burning_data) {
		record.set("burning_data", burning_data->serialize());
	}
	return record;
}

void BurnChanceEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	if (const engine::Variant* burn = record.find("burning_data"); burn && burn->is_map()) {
		burning_data = std::make_shared<BurningData>();
		burning_data->deserialize_and_merge(burn->as_map());
	}
}

void BurnChanceEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const BurnChanceEffect*>(&from)) {
		burning_data = other->burning_data;
	}
}

} // namespace game
