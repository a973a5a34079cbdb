#include "game/effects/weapons/weapon_stack_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/run_data.h"
#include "game/singletons/run_entry.h"
#include "game/singletons/utils.h"

#include <algorithm>

namespace game {

int WeaponStackEffect::get_bonus(int player_index) const {
	const auto weapons = RunData::get().get_player_weapons(player_index);
	const auto count = std::count_if(weapons.begin(), weapons.end(),
			[&](const auto& weapon) { return weapon && weapon->weapon_id == weapon_stacked_id; });
	return static_cast<int>(std::max<std::int64_t>(0, value * (static_cast<std::int64_t>(count) - 1)));
}

std::vector<std::string> WeaponStackEffect::get_args(int player_index) const {
	return {
			Utils::whole_to_text(value),
			effect_helpers::tr_upper(stat_displayed_name),
			effect_helpers::tr_upper(weapon_stacked_name),
			Utils::whole_to_text(get_bonus(player_index)),
	};
}

engine::VariantMap WeaponStackEffect::serialize() const {
	engine::VariantMap record = NullEffect::serialize();
	record.set("weapon_stacked_name", weapon_stacked_name);
	record.set("weapon_stacked_id", weapon_stacked_id);
	record.set("stat_displayed_name", stat_displayed_name);
	record.set("stat_name", stat_name);
	return record;
}

void WeaponStackEffect::deserialize_and_merge(const engine::VariantMap& record) {
	NullEffect::deserialize_and_merge(record);
	effect_helpers::read_text(record, "weapon_stacked_name", weapon_stacked_name);
	effect_helpers::read_text(record, "weapon_stacked_id", weapon_stacked_id);
	effect_helpers::read_text(record, "stat_displayed_name", stat_displayed_name);
	effect_helpers::read_text(record, "stat_name", stat_name);
}

void WeaponStackEffect::_copy_content_from(const Effect& from) {
	NullEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const WeaponStackEffect*>(&from)) {
		weapon_stacked_name = other->weapon_stacked_name;
		weapon_stacked_id = other->weapon_stacked_id;
		stat_displayed_name = other->stat_displayed_name;
		stat_name = other->stat_name;
	}
}

} // namespace game
