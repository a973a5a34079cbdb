/*
 * Forwards each text request to the installed services at the moment of the call, so a change of
 * language or run shows up in the next text built.
 */
#include "game/singletons/entry_texts.h"

#include "game/singletons/run_catalogue.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"

namespace game {

namespace {

// Utils' secondary font colour as rich text writes it: eight hex digits, alpha first.
std::string secondary_color_tag() {
	// Moves the alpha pair from the end to the front: ff8000cc becomes ccff8000.
	const std::string rgba = Utils::SECONDARY_FONT_COLOR.to_html(true);
	return rgba.substr(6, 2) + rgba.substr(0, 6);
}

} // namespace

std::string EntryTexts::tr(std::string_view key) const { return game::tr(key); }

std::string EntryTexts::text(std::string_view key, const std::vector<std::string>& args) const {
	return Text::get().text(std::string(key), args);
}

const engine::Variant* EntryTexts::find_tracked_value(std::string_view entry_id, int player_index) const {
	// The dummy player is answered here with null, before the catalogue is asked.
	if (player_index == RunData::DUMMY_PLAYER_INDEX) {
		return nullptr;
	}
	return services().catalogue().find_tracked_value(entry_id, player_index);
}

std::string EntryTexts::tracking_line(std::string_view key, const std::string& number) const {
	// The leading line break lets a caller append the result straight to an existing text.
	return "\n[color=#" + secondary_color_tag() + "]" + Text::get().text(Text::to_upper(key), {number}) + "[/color]";
}

std::string EntryTexts::tracked_number(std::int64_t number) const { return Text::get_formatted_number(number); }

} // namespace game
