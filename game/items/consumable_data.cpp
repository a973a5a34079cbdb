/*
 * Declares the two fields a consumable adds to an item, both marked as content only, in a table
 * that lives statically.
 */
#include "game/items/consumable_data.h"

namespace game {

std::span<const Field<ConsumableData>> ConsumableData::fields() {
	static constexpr Field<ConsumableData> FIELDS[] = {
			field::flag<&ConsumableData::to_be_processed_at_end_of_wave>("to_be_processed_at_end_of_wave")
					.content_only(),
			field::texts<&ConsumableData::pickup_sounds>("pickup_sounds").content_only(),
	};
	return FIELDS;
}

} // namespace game
