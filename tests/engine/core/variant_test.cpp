/*
 * Pins down the rules of the engine's dynamic value: how it compares, copies and converts, and
 * what it does with objects it only refers to or shares ownership of. The last test covers the
 * string-keyed map on its own, above all that order and lookup stay right after an erase.
 */
#include "engine/core/variant.h"

#include "engine/core/node.h"

#include <gtest/gtest.h>

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

TEST(Variant, NumbersCompareByValueAcrossKinds) {
	EXPECT_EQ(Variant(3), Variant(3.0));
	EXPECT_NE(Variant(3), Variant(3.5));
	EXPECT_NE(Variant(1), Variant(true)); // a bool is not a number
	EXPECT_NE(Variant("3"), Variant(3));
	EXPECT_EQ(Variant(), Variant(nullptr));
}

TEST(Variant, ContainersCompareElementWiseAndMapsIgnoreOrder) {
	EXPECT_EQ(Variant(VariantList{1, 2.0, "a"}), Variant(VariantList{1.0, 2, "a"}));
	EXPECT_NE(Variant(VariantList{1, 2}), Variant(VariantList{2, 1}));
	VariantMap a{{"x", 1}, {"y", VariantList{1}}};
	VariantMap b{{"y", VariantList{1.0}}, {"x", 1.0}};
	EXPECT_EQ(Variant(a), Variant(b));
	b.set("z", 0);
	EXPECT_NE(Variant(a), Variant(b));
}

TEST(Variant, ObjectsCompareByIdentity) {
	engine::Node first;
	engine::Node second;
	EXPECT_EQ(Variant(&first), Variant(&first));
	EXPECT_NE(Variant(&first), Variant(&second));
}

TEST(Variant, CopyIsDeepForContainersAndSharesObjects) {
	engine::Node node;
	VariantMap inner{{"list", VariantList{1, 2}}, {"node", Variant(&node)}};
	Variant original(VariantMap{{"inner", inner}});
	Variant copy = original.duplicate();
	// The push goes through two nested maps into a list, so a container shared at any of these
	// depths would make the original's list grow to 3.
	copy.as_map()["inner"].as_map()["list"].as_list().push_back(3);
	EXPECT_EQ(original.as_map().get("inner").as_map().get("list").as_list().size(), 2u);
	EXPECT_EQ(copy.as_map().get("inner").as_map().get("node").as_object(), &node);
}

TEST(Variant, ObjectReferenceKnowsWhenItsObjectIsFreed) {
	Variant held;
	{
		auto node = std::make_unique<engine::Node>();
		held = Variant(node.get());
		EXPECT_EQ(held.as_object(), node.get());
	}
	// A variant made from a raw pointer does not keep the node alive. Once it is freed the pointer
	// reads as null, but the kind stays object.
	EXPECT_EQ(held.as_object(), nullptr);
	EXPECT_TRUE(held.is_object());
	EXPECT_EQ(held.to_string(), "[Freed Object]");
}

TEST(Variant, OwnedObjectStaysAliveWhileHeld) {
	auto object = std::make_shared<engine::Node>();
	engine::Node* raw = object.get();
	Variant held(std::move(object));
	EXPECT_EQ(held.as<engine::Node>(), raw);
}

TEST(Variant, ConversionsOfWrongKindsAreNeutral) {
	Variant text("abc");
	EXPECT_EQ(text.as_int(), 0);
	EXPECT_EQ(text.as_real(), 0.0);
	EXPECT_TRUE(text.as_list().empty());
	EXPECT_EQ(Variant(2.9).as_int(), 2);
	EXPECT_EQ(Variant(-2.9).as_int(), -2);
	// Too large for 64 bits, so it is held at the maximum; a plain cast would be undefined
	// behaviour. Fractions are cut towards zero, as with -2.9 above.
	EXPECT_EQ(Variant(1e300).as_int(), INT64_MAX);
	EXPECT_EQ(Variant(3).as_string(), "");
	EXPECT_EQ(Variant(3).to_string(), "3");
	EXPECT_EQ(Variant(2.5).to_string(), "2.5");
}

TEST(VariantMap, KeepsInsertionOrderAndReindexesOnErase) {
	VariantMap map;
	map["b"] = 1;
	map["a"] = 2;
	map["c"] = 3;
	// Erasing the first entry moves the others down, so finding "c", and "d" added later, depends
	// on their positions being updated.
	EXPECT_TRUE(map.erase("b"));
	EXPECT_FALSE(map.erase("b"));
	EXPECT_EQ(map.keys(), (std::vector<std::string>{"a", "c"}));
	EXPECT_EQ(map.get("c"), Variant(3));
	EXPECT_EQ(map.get("missing", 7), Variant(7));
	map["d"] = 4;
	EXPECT_EQ(map.find("d")->as_int(), 4);
	EXPECT_EQ(map.size(), 3u);
}
