#pragma once

#include "game/items/item_data.h"

#include <string>

namespace game {

// One tier of a level-up upgrade. Its name shows the tier numeral.
class UpgradeData : public ItemData {
	ENGINE_OBJECT(UpgradeData, ItemData)
	GAME_RECORD_FIELDS(UpgradeData, RunEntry)
public:
	std::string upgrade_id; // shared by the tiers of one upgrade; unlocks go by it

	std::string get_name_text(const EntryText& texts) const override;

protected:
	std::shared_ptr<ItemParentData> _make_empty() const override { return std::make_shared<UpgradeData>(); }
};

} // namespace game
