/*
 * Declares the fields a character adds to an item. "starting_weapons" appears twice, once for the
 * ids as text and once for the linked weapon objects, so renaming it means changing both entries.
 */
#include "game/items/character_data.h"

#include "game/items/weapon_data.h"

namespace game {

std::span<const Field<CharacterData>> CharacterData::fields() {
	static constexpr Field<CharacterData> FIELDS[] = {
			field::texts<&CharacterData::wanted_tags>("wanted_tags").content_only(),
			field::texts<&CharacterData::banned_item_groups>("banned_item_groups").content_only(),
			field::texts<&CharacterData::banned_items>("banned_items").content_only(),
			field::texts<&CharacterData::starting_weapon_ids>("starting_weapons").content_only(),
			field::link<&CharacterData::starting_weapons>("starting_weapons"),
	};
	return FIELDS;
}

} // namespace game
