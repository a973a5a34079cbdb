#pragma once

#include "engine/core/variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// What an entry's texts need of the text service and the run: translations,
// a key's text with its arguments filled in, the tracked values of a player
// and how a tracking line looks. The game's is `EntryTexts`
// (game/singletons); a test can hand in its own.
class EntryText {
public:
	virtual ~EntryText() = default;

	// The translation of `key` as written.
	virtual std::string tr(std::string_view key) const = 0;
	// The text of a key: its translation with the "{0}", "{1}"... places filled.
	virtual std::string text(std::string_view key, const std::vector<std::string>& args) const = 0;
	// The player's tracked value of an entry (a number or a list of
	// numbers); null when none and for the dummy player.
	virtual const engine::Variant* find_tracked_value(std::string_view entry_id, int player_index) const = 0;
	// The line appended for one tracked number: its key's text around the
	// number (already written as digits), in the secondary colour.
	virtual std::string tracking_line(std::string_view key, const std::string& number) const = 0;
	// A tracked number as a tracking line writes it ("1,234").
	virtual std::string tracked_number(std::int64_t number) const = 0;
};

} // namespace game
