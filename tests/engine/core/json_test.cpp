/*
 * Checks to_json and parse_json against exact texts and against each other. Writing sorts the keys
 * unless told not to, while reading keeps the order of the text. Every number is read as a real,
 * so a round trip compares equal only because integer and real Variants of the same value do. A
 * failed parse gives a nil value with a message, a line and a column. Non-finite reals and invalid
 * UTF-8 are replaced on writing and logged, which LogCapture lets the tests see.
 */
#include "engine/core/json.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace engine {
namespace {

// A save-like value: keys inserted out of order at every level, maps inside lists, every kind of leaf.
Variant sample_save() {
	VariantMap weapon{{"tier", 2}, {"id", "knife"}};
	VariantMap run{
			{"wave", 7},
			{"gold", 125.5},
			{"weapons", VariantList{Variant(weapon), Variant(VariantMap{{"z", true}, {"a", Variant()}})}},
			{"empty_list", VariantList{}},
			{"empty_map", VariantMap{}},
	};
	// The value of "big" is 2^53 + 1, which a double can't hold. It is written digit for digit but
	// read back as 9007199254740992.0, so the round trip is equal only if the integer is converted
	// to a real for the comparison.
	return VariantMap{
			{"version", 3},
			{"name", "caf\xc3\xa9 \"quoted\"\n\t\\"},
			{"run", run},
			{"big", std::int64_t{9007199254740993}},
			{"negative", -4},
	};
}

TEST(Json, WritesKeysSortedAtEveryLevel) {
	EXPECT_EQ(to_json(sample_save()),
			R"({"big":9007199254740993,"name":"café \"quoted\"\n\t\\","negative":-4,)"
			R"("run":{"empty_list":[],"empty_map":{},"gold":125.5,"wave":7,)"
			R"("weapons":[{"id":"knife","tier":2},{"a":null,"z":true}]},"version":3})");

	// An indent of -1 means a single line. With sorting off, the order of insertion is kept in
	// nested maps too.
	VariantMap unsorted{{"b", 1}, {"a", VariantMap{{"d", 1}, {"c", 2}}}};
	EXPECT_EQ(to_json(unsorted, -1, false), R"({"b":1,"a":{"d":1,"c":2}})");
}

TEST(Json, RoundTripReadsBackEqualWithRealNumbers) {
	Variant save = sample_save();
	// -1 writes one line, 0 breaks lines without indenting them, and 4 indents by four spaces; the
	// layout must not change what is read back.
	for (int indent : {-1, 0, 4}) {
		SCOPED_TRACE(indent);
		JsonParseResult result = parse_json(to_json(save, indent));
		ASSERT_TRUE(result.ok) << result.error;
		EXPECT_EQ(result.value, save) << result.value.to_string();
	}

	JsonParseResult result = parse_json(to_json(save));
	const VariantMap& map = result.value.as_map();
	// These went out as the integers 3 and 2. The equality above doesn't show the change of kind,
	// so it is checked on its own.
	EXPECT_TRUE(map.get("version").is_real());
	EXPECT_TRUE(map.get("run").as_map().get("weapons").as_list()[0].as_map().get("tier").is_real());
	EXPECT_EQ(map.get("version").as_real(), 3.0);
}

TEST(Json, EveryNumberIsReadAsAReal) {
	JsonParseResult result = parse_json("[0, -2, 3.5, 1e2, -0, 18446744073709551615, 1E-3]");
	ASSERT_TRUE(result.ok) << result.error;
	// 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer. As a double it
	// rounds to 2^64, in the expected value just as in the parsed one.
	const double expected[] = {0.0, -2.0, 3.5, 100.0, 0.0, 18446744073709551615.0, 0.001};
	ASSERT_EQ(result.value.as_list().size(), std::size(expected));
	for (std::size_t i = 0; i < std::size(expected); ++i) {
		SCOPED_TRACE(i);
		EXPECT_TRUE(result.value.as_list()[i].is_real());
		EXPECT_EQ(result.value.as_list()[i].as_real(), expected[i]);
	}
}

TEST(Json, ObjectsKeepFileOrder) {
	JsonParseResult result = parse_json(R"({"z": 1, "a": {"y": 1, "b": 2}, "m": 3, "z": 4})");
	ASSERT_TRUE(result.ok) << result.error;
	const VariantMap& map = result.value.as_map();
	// The repeated "z" keeps its first place in the order although its value comes from the later
	// entry.
	EXPECT_EQ(map.keys(), (std::vector<std::string>{"z", "a", "m"}));
	EXPECT_EQ(map.get("z"), Variant(4)) << "a repeated key keeps its last value";
	EXPECT_EQ(map.get("a").as_map().keys(), (std::vector<std::string>{"y", "b"}));
}

TEST(Json, LeavesOfEveryKind) {
	struct Case {
		const char* text;
		Variant expected;
	};
	// The surrogate pair in the fifth case becomes one character of four UTF-8 bytes. The last
	// case starts with a byte order mark, which is skipped.
	const Case cases[] = {
			{"null", Variant()},
			{" true ", Variant(true)},
			{"false", Variant(false)},
			{R"("a\u00e9\n\"\\\/")", Variant("a\xc3\xa9\n\"\\/")},
			{R"("\ud83d\ude00")", Variant("\xf0\x9f\x98\x80")},
			{"\xef\xbb\xbf[]", Variant(VariantList{})},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		JsonParseResult result = parse_json(c.text);
		ASSERT_TRUE(result.ok) << result.error;
		EXPECT_EQ(result.value.type(), c.expected.type());
		EXPECT_EQ(result.value, c.expected);
	}
}

TEST(Json, SyntaxErrorsReportLineAndColumn) {
	struct Case {
		const char* text;
		int line;
		int column;
	};
	const Case cases[] = {
			{"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7},  // missing colon: at the 2
			{"[1,\n\n]", 3, 1},                      // trailing comma
			{"[1, 2", 1, 6},                         // ended too soon: just past the end
			{"", 1, 1},                              //
			{"{\"a\": 1} x", 1, 10},                 // something after the value
			{"[\"\xc3\xa9\xc3\xa9\", x]", 1, 8},      // columns count characters, not bytes
			{"[\"bad \xff\"]", 1, 7},                // invalid UTF-8 inside a string
			{"{\"a\": // comment\n1}", 1, 7},         // comments are not JSON
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		JsonParseResult result = parse_json(c.text);
		EXPECT_FALSE(result.ok);
		EXPECT_TRUE(result.value.is_nil());
		EXPECT_FALSE(result.error.empty());
		// The message must not carry the exception prefix of the underlying JSON library.
		EXPECT_EQ(result.error.find("json.exception"), std::string::npos) << result.error;
		EXPECT_EQ(result.line, c.line) << result.error;
		EXPECT_EQ(result.column, c.column) << result.error;
	}
}

TEST(Json, RefusesNestingDeeperThanTheLimit) {
	// Nesting of exactly JSON_MAX_DEPTH is still accepted.
	std::string deepest = std::string(JSON_MAX_DEPTH, '[') + std::string(JSON_MAX_DEPTH, ']');
	EXPECT_TRUE(parse_json(deepest).ok);

	// Brackets inside a string don't count; the column is that of the first bracket too many.
	JsonParseResult result = parse_json("[\n\"\\\"[[\", " + std::string(100000, '['));
	EXPECT_FALSE(result.ok);
	EXPECT_NE(result.error.find("nesting"), std::string::npos) << result.error;
	EXPECT_EQ(result.line, 2);
	EXPECT_EQ(result.column, 8 + JSON_MAX_DEPTH);
}

TEST(Json, IndentsNestedValues) {
	Variant value = VariantMap{{"list", VariantList{1, VariantMap{{"k", "v"}}}}, {"empty", VariantList{}}, {"n", 2.5}};
	EXPECT_EQ(to_json(value, 2), "{\n"
								 "  \"empty\": [],\n"
								 "  \"list\": [\n"
								 "    1,\n"
								 "    {\n"
								 "      \"k\": \"v\"\n"
								 "    }\n"
								 "  ],\n"
								 "  \"n\": 2.5\n"
								 "}");
	std::string tabbed = to_json(value, 2);
	// Builds the expected tab layout by turning each pair of spaces into a tab. This works because
	// no key or value here contains two spaces in a row.
	for (std::size_t at = tabbed.find("  "); at != std::string::npos; at = tabbed.find("  ", at)) {
		tabbed.replace(at, 2, "\t");
	}
	EXPECT_EQ(to_json(value, "\t"), tabbed);
	// An empty indent string gives the one-line form, whereas the number 0 still breaks lines.
	EXPECT_EQ(to_json(value, ""), to_json(value));
	EXPECT_EQ(to_json(Variant(VariantList{1, 2}), 0), "[\n1,\n2\n]");
	EXPECT_EQ(to_json(Variant("x"), 4), "\"x\"");
}

TEST(Json, RealsReadBackExactly) {
	const double reals[] = {0.1, 1.0 / 3.0, -2.5e-8, 1e300, 5e-324, std::numeric_limits<double>::max(), 1e16, -0.0};
	for (double real : reals) {
		SCOPED_TRACE(real);
		JsonParseResult result = parse_json(to_json(Variant(real)));
		ASSERT_TRUE(result.ok) << result.error;
		EXPECT_EQ(result.value.as_real(), real);
		// -0.0 == 0.0 is true, so a lost minus sign would pass the comparison above.
		EXPECT_EQ(std::signbit(result.value.as_real()), std::signbit(real));
	}
	// A whole real keeps its ".0", so the text tells it apart from an integer.
	EXPECT_EQ(to_json(Variant(3.0)), "3.0");
	EXPECT_EQ(to_json(Variant(3)), "3");
	EXPECT_EQ(to_json(Variant(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
}

TEST(Json, NonFiniteRealsBecomeNullWithAWarning) {
	LogCapture capture;
	VariantList list{std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
	EXPECT_EQ(to_json(list), "[null,null,null]");
	EXPECT_TRUE(capture.contains("non-finite")) << testing::PrintToString(capture.lines());

	// Emptied so that the next check sees only what the finite list logs, which must be nothing.
	capture.clear();
	to_json(VariantList{1.5, 2});
	EXPECT_TRUE(capture.lines().empty());
}

TEST(Json, ObjectReferencesBecomeNull) {
	auto object = std::make_shared<Object>();
	// A live object and an empty reference are written alike, so the text doesn't tell which it
	// was.
	EXPECT_EQ(to_json(VariantMap{{"target", Variant(object)}, {"gone", Variant(ObjectRef())}}),
			R"({"gone":null,"target":null})");
}

TEST(Json, EscapesStringsAndKeepsUtf8) {
	Variant text("tab\tctrl\x01\x1f quote\" slash\\ caf\xc3\xa9 \xe2\x82\xac");
	EXPECT_EQ(to_json(text), R"("tab\tctrl\u0001\u001f quote\" slash\\ café €")");
	EXPECT_EQ(to_json(VariantMap{{"k\"ey\n", 1}}), R"({"k\"ey\n":1})");

	LogCapture capture;
	// The byte 0xff can't occur in UTF-8. It is written as the replacement character U+FFFD, the
	// three bytes expected below, so the text stays readable at the cost of that byte.
	std::string written = to_json(Variant("bad \xff byte"));
	EXPECT_TRUE(capture.contains("UTF-8"));
	JsonParseResult result = parse_json(written);
	ASSERT_TRUE(result.ok) << "invalid UTF-8 must not make the file unreadable: " << result.error;
	EXPECT_EQ(result.value, Variant("bad \xef\xbf\xbd byte"));
}

} // namespace
} // namespace engine
