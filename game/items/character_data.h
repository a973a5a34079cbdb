#pragma once

#include "game/items/item_data.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class WeaponData;

// A playable character. Held in its player's item list like an item; its
// effects are its bonuses. Saved records hold only the item fields.
class CharacterData : public ItemData {
	ENGINE_OBJECT(CharacterData, ItemData)
	GAME_RECORD_FIELDS(CharacterData, RunEntry)
public:
	std::vector<std::string> wanted_tags;
	std::vector<std::string> banned_item_groups; // names of the catalogue's item groups
	std::vector<std::string> banned_items;       // item ids
	std::vector<std::shared_ptr<WeaponData>> starting_weapons;
	// The content's ids of `starting_weapons`, linked by the catalogue.
	std::vector<std::string> starting_weapon_ids;

protected:
	std::shared_ptr<ItemParentData> _make_empty() const override { return std::make_shared<CharacterData>(); }
};

} // namespace game
