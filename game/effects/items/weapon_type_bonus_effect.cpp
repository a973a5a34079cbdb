#include "game/effects/items/weapon_type_bonus_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

namespace {
constexpr std::string_view LIST_KEY = "weapon_type_bonus";
}

engine::VariantList WeaponTypeBonusEffect::_entry() const { return {static_cast<int>(weapon_type), stat_name, value}; }

void WeaponTypeBonusEffect::apply(int player_index) {
	entry_lists::append(*this, _applied, std::string(LIST_KEY), _entry(), player_index);
}

void WeaponTypeBonusEffect::unapply(int player_index) {
	entry_lists::remove(*this, _applied, LIST_KEY, _entry(), player_index);
}

std::vector<std::string> WeaponTypeBonusEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(stat_displayed_name)};
}

engine::VariantMap WeaponTypeBonusEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("weapon_type", Utils::whole_to_text(static_cast<int>(weapon_type)));
	record.set("stat_displayed_name", stat_displayed_name);
	record.set("stat_name", stat_name);
	return record;
}

void WeaponTypeBonusEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	weapon_type = read_whole(record, "weapon_type", static_cast<int>(weapon_type)) == RANGED ? RANGED : MELEE;
	effect_helpers::read_text(record, "stat_displayed_name", stat_displayed_name);
	effect_helpers::read_text(record, "stat_name", stat_name);
}

void WeaponTypeBonusEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const WeaponTypeBonusEffect*>(&from)) {
		weapon_type = other->weapon_type;
		stat_displayed_name = other->stat_displayed_name;
		stat_name = other->stat_name;
	}
}

} // namespace game
