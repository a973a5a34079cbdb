#pragma once

#include "game/items/entry_text.h"

namespace game {

// Entry texts from the installed services: the translations, the text
// service's formatting and the run's tracked values. Holds nothing; make
// one where texts are built.
class EntryTexts final : public EntryText {
public:
	std::string tr(std::string_view key) const override;
	std::string text(std::string_view key, const std::vector<std::string>& args) const override;
	const engine::Variant* find_tracked_value(std::string_view entry_id, int player_index) const override;
	std::string tracking_line(std::string_view key, const std::string& number) const override;
	std::string tracked_number(std::int64_t number) const override;
};

} // namespace game
