/*
 * Edits the player's burning record in place: apply and unapply both fetch it through
 * global_record, then merge or remove this item's burn. No copy of what was merged is kept, so
 * `burning_data` has to be the same at unapply as it was at apply. The text takes another path and
 * asks the weapon service for the burn to show.
 */
#include "game/effects/items/burn_chance_effect.h"

#include "game/effects/burning_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/log.h"

namespace game {

namespace {
// Null has two causes: the dummy player, which is passed over silently, and a "burn_chance" entry
// that is absent or yields no BurningData, which is logged. Callers change nothing in either case.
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
	// `chance` is a fraction and is shown as a percentage: 0.25 becomes 25.
	return {
			Utils::real_to_text(burn->chance * 100.0),
			Utils::whole_to_text(burn->duration),
			Utils::whole_to_text(burn->damage),
			Utils::get().get_scaling_stat_icon_text("stat_elemental_damage"),
	};
}

void BurnChanceEffect::_add_custom_args() {
	CustomArg duration;
	// Index 1 is the duration's place in the list returned by get_args; reordering that list means
	// changing this index too.
	duration.arg_index = 1;
	duration.arg_sign = Sign::NEUTRAL;
	custom_args.push_back(duration);
}

std::span<const Field<BurnChanceEffect>> BurnChanceEffect::fields() {
	static constexpr Field<BurnChanceEffect> FIELDS[] = {
			field::custom<field_codec::Burn, &BurnChanceEffect::burning_data>("burning_data"),
	};
	return FIELDS;
}

} // namespace game
