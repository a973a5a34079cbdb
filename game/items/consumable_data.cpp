#include "game/items/consumable_data.h"

#include "game/content/content_reader.h"

namespace game {

void ConsumableData::_copy_to(ItemParentData& into) const {
	ItemData::_copy_to(into);
	auto& consumable = static_cast<ConsumableData&>(into);
	consumable.to_be_processed_at_end_of_wave = to_be_processed_at_end_of_wave;
	consumable.pickup_sounds = pickup_sounds;
}

void ConsumableData::load_content(ContentReader& in) {
	ItemData::load_content(in);
	to_be_processed_at_end_of_wave = in.get_bool("to_be_processed_at_end_of_wave", false);
	pickup_sounds = in.get_string_list("pickup_sounds");
}

} // namespace game
