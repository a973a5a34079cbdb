#pragma once

#include "engine/core/variant.h"

#include <memory>
#include <string_view>

namespace game {

class ItemData;
class SetData;

// What catalogue entries need of the catalogue while a saved run is merged
// into them or their text is built: the catalogue's own entries by id (the
// copies a record is merged into) and a player's tracked values. The item
// catalogue implements it; a test can hand in a small fake.
class EntryCatalogue {
public:
	virtual ~EntryCatalogue() = default;

	// Null when the id is unknown.
	virtual std::shared_ptr<ItemData> find_item(std::string_view item_id) const = 0;
	virtual std::shared_ptr<SetData> find_set(std::string_view set_id) const = 0;
	// The player's tracked value of an entry (a number or a list of numbers), null when none.
	virtual const engine::Variant* find_tracked_value(std::string_view entry_id, int player_index) const = 0;
};

} // namespace game
