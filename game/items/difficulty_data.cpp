/*
 * Fills the name key's {0} place with the level's number.
 */
#include "game/items/difficulty_data.h"

namespace game {

std::string DifficultyData::get_name_text(const EntryText& texts) const {
	return texts.text(name, {std::to_string(value)});
}

} // namespace game
