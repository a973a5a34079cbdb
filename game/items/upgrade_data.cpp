/*
 * Adds the tier numeral to an upgrade's translated name, so tier 2 appends " III" and tier 0
 * nothing, and describes the one field an upgrade adds.
 */
#include "game/items/upgrade_data.h"

namespace game {

std::string UpgradeData::get_name_text(const EntryText& texts) const {
	const std::string numeral = get_tier_number(tier);
	return ItemData::get_name_text(texts) + (numeral.empty() ? "" : " " + numeral);
}

std::span<const Field<UpgradeData>> UpgradeData::fields() {
	static constexpr Field<UpgradeData> FIELDS[] = {
			field::text<&UpgradeData::upgrade_id>("upgrade_id").content_only().required(),
	};
	return FIELDS;
}

} // namespace game
