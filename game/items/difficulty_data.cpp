#include "game/items/difficulty_data.h"

#include "game/singletons/text.h"
#include "game/singletons/utils.h"

namespace game {

std::string DifficultyData::get_name_text() const { return Text::get().text(name, {Utils::whole_to_text(value)}); }

} // namespace game
