#pragma once

#include "game/singletons/rich_text_builder.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Builds the texts players read from a translation key and its arguments:
// translates the key, fills "{0}", "{1}"..., colours each argument by its
// sign, puts "+" before the arguments that need an operator and "%" after
// those that need a percent sign. A global service (see Services, where it
// takes the text builder's place; `Text::get()` puts it there on first use).
//
// Key tables are keyed by the lower-cased translation key, and every lookup
// lower-cases first, so "STAT_ARMOR", "stat_armor" and a pack's "Stat_Armor"
// are one key.
class Text : public RichTextBuilder {
public:
	using KeyTable = std::map<std::string, std::vector<int>, std::less<>>;

	static constexpr std::string_view EMPTY_KEY = "[EMPTY]";

	// The installed Text; installs a fresh one when the text builder is another class.
	static Text& get();

	Text(); // with the base game's two tables

	// Argument positions that get a "+" in front when not negative.
	KeyTable keys_needing_operator;
	// Argument positions that get a "%" after them.
	KeyTable keys_needing_percent;

	std::string text(const std::string& key, const std::vector<std::string>& args = {},
			const std::vector<Sign>& arg_signs = {}) const override;

	// "1,234,567"; "-" in front when `neg` is set or the number is negative.
	static std::string get_formatted_number(std::int64_t number, bool neg = false);
	// The argument with its operator and percent sign, as `text` writes it.
	static std::string get_value(const std::string& value, bool add_operators, bool add_percent);
	// "+" unless the text is a negative number (a leading "-", whatever follows,
	// so "-0.5" stays "-0.5"); "" for a negative one.
	static std::string get_operator(const std::string& value);
	std::vector<int> get_args_needing_operator(std::string_view key) const;
	std::vector<int> get_args_needing_percent(std::string_view key) const;

	// Adds a content pack's keys without replacing any key already there;
	// returns the lower-cased keys it actually added, which are exactly the
	// ones the pack may take away again.
	static std::vector<std::string> merge_keys(KeyTable& into, const KeyTable& from);
	static void erase_keys(KeyTable& from, const std::vector<std::string>& keys);

	static std::string to_lower(std::string_view text);
	static std::string to_upper(std::string_view text);
};

} // namespace game
