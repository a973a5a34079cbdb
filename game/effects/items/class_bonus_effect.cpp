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

std::string ClassBonusEffect::_list_key() const { return std::string(LIST_KEY); }

engine::VariantList ClassBonusEffect::_entry() const { return {set_id, stat_name, value}; }

std::vector<std::string> ClassBonusEffect::get_args(int) const {
	std::string set_name;
	if (const ItemService* catalogue = ItemService::find()) {
		if (const auto set = catalogue->get_set(set_id)) { // an unknown set shows no name, not a crash
			set_name = tr(set->name);
		}
	}
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(stat_displayed_name), set_name};
}

std::span<const Field<ClassBonusEffect>> ClassBonusEffect::fields() {
	static constexpr Field<ClassBonusEffect> FIELDS[] = {
			field::text<&ClassBonusEffect::set_id>("set_id"),
			field::text<&ClassBonusEffect::stat_displayed_name>("stat_displayed_name"),
			field::text<&ClassBonusEffect::stat_name>("stat_name"),
	};
	return FIELDS;
}

} // namespace game
