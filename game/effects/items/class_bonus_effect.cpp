/*
 * Fixes the list that the bonus is filed in and adds the set's name, looked up by `set_id` on each
 * call, to the base arguments.
 */
#include "game/effects/items/class_bonus_effect.h"

#include "game/items/set_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"

namespace game {

namespace {
constexpr std::string_view LIST_KEY = "weapon_class_bonus";
}

// The list is constant, so `custom_key` has no influence on where the entry goes.
std::string ClassBonusEffect::_list_key() const { return std::string(LIST_KEY); }

std::vector<std::string> ClassBonusEffect::get_args(int player_index) const {
	std::vector<std::string> args = StatBonusEffect::get_args(player_index);
	std::string set_name;
	// Without a catalogue the name stays empty but is still pushed below, so the argument count
	// does not change.
	if (const ItemService* catalogue = ItemService::find()) {
		if (const auto set = catalogue->get_set(set_id)) { // an unknown set shows no name, not a crash
			set_name = tr(set->name);
		}
	}
	args.push_back(set_name);
	return args;
}

std::span<const Field<ClassBonusEffect>> ClassBonusEffect::fields() {
	static constexpr Field<ClassBonusEffect> FIELDS[] = {
			field::text<&ClassBonusEffect::set_id>("set_id"),
	};
	return FIELDS;
}

} // namespace game
