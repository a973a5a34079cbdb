#include "game/items/character_data.h"

#include "game/content/content_reader.h"
#include "game/items/weapon_data.h"

namespace game {

void CharacterData::_copy_to(ItemParentData& into) const {
	ItemData::_copy_to(into);
	auto& character = static_cast<CharacterData&>(into);
	character.wanted_tags = wanted_tags;
	character.banned_item_groups = banned_item_groups;
	character.banned_items = banned_items;
	character.starting_weapons = starting_weapons;
	character.starting_weapon_ids = starting_weapon_ids;
}

void CharacterData::load_content(ContentReader& in) {
	ItemData::load_content(in);
	wanted_tags = in.get_string_list("wanted_tags");
	banned_item_groups = in.get_string_list("banned_item_groups");
	banned_items = in.get_string_list("banned_items");
	starting_weapon_ids = in.get_string_list("starting_weapons");
}

} // namespace game
