/*
 * Runs parse_csv over a table of quoting and line-break cases, then checks the line numbers and
 * the error it reports. Results are compared as whole rows of fields, so a lost or extra empty
 * field fails too.
 */
#include "engine/core/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::CsvRows;
using engine::parse_csv;

// The text is a view with its own length because one case holds a NUL byte, which would cut a
// plain C string short.
struct Case {
	const char* name;
	std::string_view text;
	CsvRows rows;
};

} // namespace

TEST(Csv, ReadsSpreadsheetQuoting) {
	using namespace std::string_view_literals;
	// A final line break closes the last row without starting another, while a blank line in
	// between is a row with one empty field. In the field of four quotes, the outer two delimit
	// and the inner pair stands for one quote.
	const Case cases[] = {
			{"plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
			{"no final line break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
			{"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
			{"lone CR", "a\rb\r", {{"a"}, {"b"}}},
			{"empty fields", ",x,\n", {{"", "x", ""}}},
			{"comma in quotes", "\"Hello, world\",2\n", {{"Hello, world", "2"}}},
			{"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}},
			{"empty quoted field", "\"\",x\n", {{"", "x"}}},
			{"line breaks in quotes", "\"one\ntwo\",\"three\r\nfour\"\nnext\n",
					{{"one\ntwo", "three\r\nfour"}, {"next"}}},
			{"BOM skipped", "\xEF\xBB\xBFkeys,en\n", {{"keys", "en"}}},
			{"UTF-8 passes through", "K,\"caf\xC3\xA9, \xE2\x82\xAC\"\n", {{"K", "caf\xC3\xA9, \xE2\x82\xAC"}}},
			{"quote inside unquoted field", "5\" screen,x\n", {{"5\" screen", "x"}}},
			{"text after closing quote", "\"ab\"c,d\n", {{"abc", "d"}}},
			{"blank line is one empty field", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
			{"empty text", "", {}},
			{"NUL byte kept", "a\0b,c\n"sv, {{std::string("a\0b", 3), "c"}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::string error;
		const auto rows = parse_csv(c.text, &error);
		ASSERT_TRUE(rows.has_value()) << error;
		EXPECT_EQ(*rows, c.rows);
	}
}

TEST(Csv, ReportsTheLineEachRowStartsOn) {
	std::vector<int> lines;
	const auto rows = parse_csv("a\n\"two\nlines\",x\nb\r\nc", nullptr, &lines);
	ASSERT_TRUE(rows.has_value());
	ASSERT_EQ(rows->size(), 4U);
	EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5}));
}

TEST(Csv, UnterminatedQuoteFailsNamingTheLineItOpened) {
	std::string error;
	EXPECT_FALSE(parse_csv("keys,en\nA,\"never closed\nB,b\nC,c\n", &error).has_value());
	EXPECT_NE(error.find("line 2"), std::string::npos) << error;

	EXPECT_FALSE(parse_csv("\"", nullptr).has_value()) << "a missing error sink must not crash";
}
