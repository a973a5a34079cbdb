/*
 * Checks the typed readers over a parsed JSON object: each returns the field if its kind fits and
 * otherwise the caller's default or an empty value.
 */
#include "engine/core/json_object.h"

#include "engine/core/json.h"

#include <gtest/gtest.h>

namespace {

namespace json_object = engine::json_object;

TEST(JsonObject, AMissingFieldOrOneOfTheWrongKindGivesTheDefault) {
	const engine::JsonParseResult parsed = engine::parse_json(
			R"({"flag": true, "count": 3, "name": "crate", "list": [1, 2], "map": {"a": 1}, "zero": 0, "text_flag": "no"})");
	ASSERT_TRUE(parsed.ok);
	const engine::VariantMap& object = parsed.value.as_map();

	EXPECT_TRUE(json_object::get_flag(object, "flag"));
	// Numbers do serve as flags, 3 as true and 0 as false. The 0 wins over a default of true
	// because the field is there and of a usable kind.
	EXPECT_TRUE(json_object::get_flag(object, "count"));
	EXPECT_FALSE(json_object::get_flag(object, "zero", true));
	EXPECT_TRUE(json_object::get_flag(object, "text_flag", true)); // a text is no flag
	EXPECT_FALSE(json_object::get_flag(object, "missing"));

	EXPECT_DOUBLE_EQ(json_object::get_real(object, "count"), 3.0);
	EXPECT_DOUBLE_EQ(json_object::get_real(object, "name", -1.0), -1.0);

	EXPECT_EQ(json_object::get_text(object, "name"), "crate");
	EXPECT_EQ(json_object::get_text(object, "count", "none"), "none");

	EXPECT_EQ(json_object::get_list(object, "list").size(), 2u);
	// A map is not taken for a list, nor a list for a map; both come back empty.
	EXPECT_TRUE(json_object::get_list(object, "map").empty());
	EXPECT_EQ(json_object::get_map(object, "map").size(), 1u);
	EXPECT_TRUE(json_object::get_map(object, "list").empty());

	EXPECT_EQ(json_object::get(object, "name"), engine::Variant("crate"));
	EXPECT_EQ(json_object::get(object, "missing", 7), engine::Variant(7));
}

} // namespace
