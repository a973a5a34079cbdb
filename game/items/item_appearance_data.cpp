/*
 * Saves, merges and reads an appearance through one shared field table, so an entry added there
 * reaches all three operations.
 */
#include "game/items/item_appearance_data.h"

namespace game {

std::span<const Field<ItemAppearanceData>> ItemAppearanceData::fields() {
	// No entry is marked content only, so position, priority and depth go into saved records as
	// well; the sprite is left out when empty.
	static constexpr Field<ItemAppearanceData> FIELDS[] = {
			field::choice<&ItemAppearanceData::position, POSITION_NAMES>("position"),
			field::choice<&ItemAppearanceData::display_priority, PRIORITY_NAMES>("display_priority"),
			field::real<&ItemAppearanceData::depth>("depth"),
			field::texture<&ItemAppearanceData::sprite>("sprite").omitted_when_empty(),
	};
	return FIELDS;
}

engine::VariantMap ItemAppearanceData::serialize() const {
	engine::VariantMap record;
	save_fields(fields(), *this, record);
	return record;
}

void ItemAppearanceData::deserialize_and_merge(const engine::VariantMap& record) {
	load_fields(fields(), *this, record);
}

void ItemAppearanceData::load_content(ContentReader& in) { read_fields(fields(), *this, in); }

} // namespace game
