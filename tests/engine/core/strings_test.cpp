/*
 * Pins down the text helpers on edge cases: letters outside ASCII, empty input, mixed line ends
 * and strings made of blanks.
 */
#include "engine/core/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::strings::split;
using engine::strings::split_lines;
using Parts = std::vector<std::string>;

TEST(Strings, CaseChangesOnlyAsciiLetters) {
	EXPECT_EQ(engine::strings::to_lower("STAT_Max_HP 42"), "stat_max_hp 42");
	// The bytes of "é" lie outside the ASCII range, so it stays lower case between capitals.
	EXPECT_EQ(engine::strings::to_upper("chal_élan"), "CHAL_éLAN"); // the UTF-8 bytes stay whole
	EXPECT_EQ(engine::strings::to_lower("ÉCOLE"), "École");
}

TEST(Strings, SplitKeepsEmptyPartsAndSplitLinesDropsTheFinalLineEnd) {
	struct Case {
		const char* text;
		Parts by_comma;
		Parts lines;
	};
	// Empty text splits into one empty part but has no lines. A line end closes a line, so
	// "a\nb\n" gives two lines, not three.
	const Case cases[] = {
			{"", {""}, {}},
			{"a,,b", {"a", "", "b"}, {"a,,b"}},
			{"a\nb\n", {"a\nb\n"}, {"a", "b"}},
			{"a\r\n\r\nb", {"a\r\n\r\nb"}, {"a", "", "b"}},
			{",", {"", ""}, {","}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(split(c.text, ','), c.by_comma);
		EXPECT_EQ(split_lines(c.text), c.lines);
	}
}

TEST(Strings, TrimTakesSpacesAndTabsFromBothEnds) {
	EXPECT_EQ(engine::strings::trim(" \t-5 \t"), "-5");
	EXPECT_EQ(engine::strings::trim(" \t "), "");
	EXPECT_EQ(engine::strings::trim("a b"), "a b");
}

} // namespace
