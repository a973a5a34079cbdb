#include "game/effects/items/weapon_bonus_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/utils.h"

namespace game {

namespace {
constexpr std::string_view LIST_KEY = "weapon_bonus";
}

engine::VariantList WeaponBonusEffect::_entry() const { return {weapon_id, stat_name, value}; }

void WeaponBonusEffect::apply(int player_index) {
	entry_lists::append(*this, _applied, std::string(LIST_KEY), _entry(), player_index);
}

void WeaponBonusEffect::unapply(int player_index) {
	entry_lists::remove(*this, _applied, LIST_KEY, _entry(), player_index);
}

std::vector<std::string> WeaponBonusEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(stat_displayed_name),
			effect_helpers::tr_upper(weapon_name)};
}

engine::VariantMap WeaponBonusEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("weapon_name", weapon_name);
	record.set("weapon_id", weapon_id);
	record.set("stat_displayed_name", stat_displayed_name);
	record.set("stat_name", stat_name);
	return record;
}

void WeaponBonusEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	effect_helpers::read_text(record, "weapon_name", weapon_name);
	effect_helpers::read_text(record, "weapon_id", weapon_id);
	effect_helpers::read_text(record, "stat_displayed_name", stat_displayed_name);
	effect_helpers::read_text(record, "stat_name", stat_name);
}

void WeaponBonusEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const WeaponBonusEffect*>(&from)) {
		weapon_name = other->weapon_name;
		weapon_id = other->weapon_id;
		stat_displayed_name = other->stat_displayed_name;
		stat_name = other->stat_name;
	}
}

} // namespace game
