/*
 * Checks how a translation key, its arguments and their signs become one display string. Key
 * tables say which argument positions get a plus and which a percent sign; the decorated argument
 * is then wrapped in the colour of its sign and put into its numbered place in the translated
 * text. Keys match in any letter case, and other key tables can be merged in and taken out again
 * without disturbing the base entries.
 */
#include "game/singletons/text.h"

#include "game/singletons/services.h"

#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Sign;
using game::Text;

class TextTest : public ::testing::Test {
protected:
	void SetUp() override {
		auto english = std::make_shared<engine::Translation>("en");
		english->add_message("STAT_ARMOR", "Armor");
		english->add_message("MAP_SIZE", "{0} map size");
		english->add_message("EFFECT_PICKUP_RANGE", "{0} pickup range");
		english->add_message("THREE", "{0} / {1} / {2}");
		services.translations().add_translation(english);
	}

	game::Services services;
	// Initialised after `services` because members are built in declaration order and Text::get()
	// returns the builder those services install.
	Text& text = Text::get();
};

TEST_F(TextTest, IsInstalledAsTheTextBuilder) {
	EXPECT_EQ(&services.text_builder(), &text);
	EXPECT_EQ(&Text::get(), &text);
}

TEST_F(TextTest, EmptyKeyGivesEmptyTextWhateverTheArguments) {
	// The special key wins over everything else: two arguments and a sign still produce no text
	// and no colour tags.
	EXPECT_EQ(text.text("[EMPTY]", {"1", "2"}, {Sign::POSITIVE}), "");
}

TEST_F(TextTest, BuildsSignsColoursAndPercents) {
	struct Case {
		const char* name;
		std::string key;
		std::vector<std::string> args;
		std::vector<Sign> signs;
		std::string expected;
	};
	// For MAP_SIZE with "10" and a positive sign, the argument grows to "+10", then "+10%", then
	// gets its colour tags, and only then fills {0}. STAT_ARMOR's text has no place, so the amount
	// goes in front of the translated word.
	const std::vector<Case> cases = {
			{"stat without a place leads with its signed amount", "STAT_ARMOR", {"3"}, {Sign::POSITIVE},
					"[color=#00ff00]+3[/color] Armor"},
			{"a negative amount gets no plus", "STAT_ARMOR", {"-2"}, {Sign::NEGATIVE}, "[color=red]-2[/color] Armor"},
			{"zero at an operator place gets a plus", "STAT_ARMOR", {"0"}, {Sign::NEUTRAL}, "+0 Armor"},
			{"a negative real is never written +-", "STAT_ARMOR", {"-0.5"}, {Sign::NEGATIVE},
					"[color=red]-0.5[/color] Armor"},
			{"a positive real below one keeps its plus", "STAT_ARMOR", {"0.5"}, {}, "+0.5 Armor"},
			{"key in both tables gets plus and percent", "MAP_SIZE", {"10"}, {Sign::POSITIVE},
					"[color=#00ff00]+10%[/color] map size"},
			{"percent only", "EFFECT_PICKUP_RANGE", {"-20"}, {Sign::NEGATIVE},
					"[color=red]-20%[/color] pickup range"},
			{"one sign colours every argument", "THREE", {"1", "2", "3"}, {Sign::NEGATIVE},
					"[color=red]1[/color] / [color=red]2[/color] / [color=red]3[/color]"},
			{"one sign per argument", "THREE", {"1", "2", "3"}, {Sign::POSITIVE, Sign::NEUTRAL, Sign::OVERRIDE},
					"[color=#00ff00]1[/color] / 2 / [color=#ffca61ff]3[/color]"},
			{"no signs, no colours", "THREE", {"1", "2", "3"}, {}, "1 / 2 / 3"},
			{"an untranslated key shows itself, places filled", "NO_SUCH_KEY_{0}", {"7"}, {}, "NO_SUCH_KEY_7"},
			{"a place without an argument stays", "THREE", {"a"}, {}, "a / {1} / {2}"},
			{"lower-case key finds the same tables and text", "stat_armor", {"4"}, {}, "+4 Armor"},
			{"mixed-case key is the same key", "Map_Size", {"10"}, {}, "+10% map size"},
			{"an untranslated lower-case key keeps its amount", "stat_luck", {"5"}, {}, "+5 stat_luck"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(text.text(c.key, c.args, c.signs), c.expected);
	}
}

TEST_F(TextTest, OperatorDecidesFromTheWholeText) {
	EXPECT_EQ(Text::get_operator("3"), "+");
	EXPECT_EQ(Text::get_operator("0"), "+");
	// Cut to a whole number this would be 0 and earn a plus, giving "+-0.5". The leading minus in
	// the text has to decide.
	EXPECT_EQ(Text::get_operator("-0.5"), "");
	EXPECT_EQ(Text::get_operator("-3"), "");
	EXPECT_EQ(Text::get_value("-0.25", true, true), "-0.25%");
}

TEST_F(TextTest, FormatsThousands) {
	// The cases sit on both sides of each new group, and -1234 shows that the minus does not count
	// as a digit.
	const std::vector<std::pair<long long, std::string>> cases = {{0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"},
			{12345, "12,345"}, {100000, "100,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"}};
	for (const auto& [number, expected] : cases) {
		SCOPED_TRACE(number);
		EXPECT_EQ(Text::get_formatted_number(number), expected);
	}
	// The flag puts a minus in front of a positive number, as for a cost.
	EXPECT_EQ(Text::get_formatted_number(2500, true), "-2,500");
}

TEST_F(TextTest, BaseTablesHoldTheirKeysLowerCase) {
	// The sizes are pinned, so a key added to or removed from a base table has to be matched here.
	EXPECT_EQ(text.keys_needing_operator.size(), 90u);
	EXPECT_EQ(text.keys_needing_percent.size(), 81u);
	// Positions count from zero: the first and the fourth argument.
	EXPECT_EQ(text.get_args_needing_operator("EFFECT_WEAPON_STACK"), (std::vector<int>{0, 3}));
	EXPECT_EQ(text.get_args_needing_percent("Info_Pos_Stat_Harvesting_Limited"), (std::vector<int>{1, 3}));
	EXPECT_TRUE(text.get_args_needing_operator("unknown").empty());
}

TEST_F(TextTest, MergedKeysNeverReplaceAndOnlyAddedOnesAreErased) {
	// The first key already exists in lower case with position 0, so its {1} must be discarded;
	// only the second is new.
	Text::KeyTable pack = {{"STAT_ARMOR", {1}}, {"Pack_Key", {0, 1}}};
	const std::vector<std::string> added = Text::merge_keys(text.keys_needing_operator, pack);
	EXPECT_EQ(added, (std::vector<std::string>{"pack_key"}));
	EXPECT_EQ(text.get_args_needing_operator("stat_armor"), (std::vector<int>{0}));
	EXPECT_EQ(text.get_args_needing_operator("PACK_KEY"), (std::vector<int>{0, 1}));
	// Erasing just the returned names is what keeps the base entry for stat_armor when the pack
	// leaves.
	Text::erase_keys(text.keys_needing_operator, added);
	EXPECT_TRUE(text.get_args_needing_operator("pack_key").empty());
	EXPECT_EQ(text.get_args_needing_operator("stat_armor"), (std::vector<int>{0}));
}

} // namespace
