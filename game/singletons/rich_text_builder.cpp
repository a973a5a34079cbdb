/*
 * Turns a text key and its arguments into one coloured line. text() translates the key and copies
 * the translation from left to right, swapping each numbered place for its argument, which it
 * passes through colored(). No state is kept between calls, so the result depends on the inputs
 * and the translation alone.
 */
#include "game/singletons/rich_text_builder.h"

#include "game/singletons/services.h"

#include <cctype>

namespace game {

std::string RichTextBuilder::colored(const std::string& value, Sign sign) {
	switch (sign) {
	case Sign::POSITIVE:
		return std::string("[color=") + POS_COLOR_STR + "]" + value + "[/color]";
	case Sign::NEGATIVE:
		return std::string("[color=") + NEG_COLOR_STR + "]" + value + "[/color]";
	case Sign::OVERRIDE:
		return std::string("[color=") + CURSE_COLOR_TAG + "]" + value + "[/color]";
	default:
		return value;
	}
}

std::string RichTextBuilder::text(
		const std::string& key, const std::vector<std::string>& args, const std::vector<Sign>& arg_signs) const {
	if (key == "[EMPTY]") {
		return "";
	}
	// One pass over the translation: inserted arguments are not searched again.
	const std::string translated = tr(key);
	std::string working;
	for (std::size_t at = 0; at < translated.size();) {
		const std::size_t open = translated.find('{', at);
		if (open == std::string::npos) {
			working.append(translated, at, std::string::npos);
			break;
		}
		working.append(translated, at, open - at);
		std::size_t close = open + 1;
		while (close < translated.size() && std::isdigit(static_cast<unsigned char>(translated[close]))) {
			++close;
		}
		// "{}", "{x}" and an unclosed "{3" are plain text: the brace is copied and the scan
		// resumes right after it. At most five digits are accepted, so std::stoi gets 99999 at the
		// highest and cannot overflow an int.
		if (close == open + 1 || close >= translated.size() || translated[close] != '}' || close - open > 6) {
			working += '{';
			at = open + 1;
			continue;
		}
		const auto i = static_cast<std::size_t>(std::stoi(translated.substr(open + 1, close - open - 1)));
		if (i < args.size()) {
			Sign sign = Sign::NEUTRAL;
			if (arg_signs.size() >= args.size()) {
				sign = arg_signs[i];
			} else if (!arg_signs.empty()) {
				sign = arg_signs[0];
			}
			working += colored(args[i], sign);
		} else {
			working.append(translated, open, close - open + 1); // a place with no argument stays
		}
		at = close + 1;
	}
	return working;
}

} // namespace game
