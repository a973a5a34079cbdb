#include "game/items/upgrade_data.h"

#include "game/content/content_reader.h"

namespace game {

std::string UpgradeData::get_name_text() const {
	const std::string numeral = get_tier_number(tier);
	return ItemData::get_name_text() + (numeral.empty() ? "" : " " + numeral);
}

void UpgradeData::_copy_to(ItemParentData& into) const {
	ItemData::_copy_to(into);
	static_cast<UpgradeData&>(into).upgrade_id = upgrade_id;
}

void UpgradeData::load_content(ContentReader& in) {
	ItemData::load_content(in);
	upgrade_id = in.require_string("upgrade_id");
}

} // namespace game
