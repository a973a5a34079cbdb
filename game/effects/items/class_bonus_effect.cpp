#include "game/effects/items/class_bonus_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/items/set_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

namespace game {

namespace {
constexpr std::string_view LIST_KEY = "weapon_class_bonus";
}

engine::VariantList ClassBonusEffect::_entry() const { return {set_id, stat_name, value}; }

void ClassBonusEffect::apply(int player_index) {
	entry_lists::append(*this, _applied, std::string(LIST_KEY), _entry(), player_index);
}

void ClassBonusEffect::unapply(int player_index) {
	entry_lists::remove(*this, _applied, LIST_KEY, _entry(), player_index);
}

std::vector<std::string> ClassBonusEffect::get_args(int) const {
	std::string set_name;
	if (const ItemService* catalogue = ItemService::find()) {
		if (const auto set = catalogue->get_set(set_id)) { // an unknown set shows no name, not a crash
			set_name = tr(set->name);
		}
	}
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(stat_displayed_name), set_name};
}

engine::VariantMap ClassBonusEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("set_id", set_id);
	record.set("stat_displayed_name", stat_displayed_name);
	record.set("stat_name", stat_name);
	return record;
}

void ClassBonusEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	effect_helpers::read_text(record, "set_id", set_id);
	effect_helpers::read_text(record, "stat_displayed_name", stat_displayed_name);
	effect_helpers::read_text(record, "stat_name", stat_name);
}

void ClassBonusEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const ClassBonusEffect*>(&from)) {
		set_id = other->set_id;
		stat_displayed_name = other->stat_displayed_name;
		stat_name = other->stat_name;
	}
}

} // namespace game
