#pragma once

#include "game/effects/effect_enums.h"

#include <string>
#include <vector>

namespace game {

// Builds a shown line from a text key, its arguments and their signs. This
// base translates the key, fills "{0}".."{n}" and colours each argument by
// its sign; the text service (Text), with its operator and percent
// tables, is installed over it.
class RichTextBuilder {
public:
	static constexpr const char* POS_COLOR_STR = "#00ff00";
	static constexpr const char* NEG_COLOR_STR = "red";
	static constexpr const char* CURSE_COLOR_TAG = "#ffca61ff"; // the curse colour, alpha first

	virtual ~RichTextBuilder() = default;
	// Signs: none leaves every argument uncoloured; fewer than the arguments
	// colours them all with the first; otherwise argument i takes sign i.
	virtual std::string text(const std::string& key, const std::vector<std::string>& args,
			const std::vector<Sign>& arg_signs) const;
	// `value` wrapped in the colour tag of `sign` (none for NEUTRAL).
	static std::string colored(const std::string& value, Sign sign);
};

} // namespace game
