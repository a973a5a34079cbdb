#include "engine/core/object.h"

#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A handle to a freed object stays dead while new objects take its place in
// the table of live objects, and handles to the newcomers name only them.
TEST(ObjectRef, FreedObjectStaysDeadWhenItsPlaceIsReused) {
	auto first = std::make_unique<engine::Node>();
	const engine::ObjectRef stale(first.get());
	const engine::ObjectId first_id = first->get_instance_id();
	first.reset();
	std::vector<std::unique_ptr<engine::Node>> newcomers;
	std::vector<engine::ObjectRef> handles;
	for (int i = 0; i < 3000; ++i) { // past the table's first growth
		newcomers.push_back(std::make_unique<engine::Node>());
		handles.emplace_back(newcomers.back().get());
	}
	EXPECT_EQ(stale.get(), nullptr);
	EXPECT_FALSE(engine::is_instance_valid(stale));
	EXPECT_EQ(stale.id(), first_id);
	for (std::size_t i = 0; i < newcomers.size(); ++i) {
		ASSERT_EQ(handles[i].get(), newcomers[i].get()) << i;
	}
	// Freed out of order, each handle dies with its own object only.
	for (std::size_t i = 0; i < newcomers.size(); i += 2) {
		newcomers[i].reset();
	}
	for (std::size_t i = 0; i < newcomers.size(); ++i) {
		ASSERT_EQ(handles[i].get(), newcomers[i].get()) << i;
	}
}

TEST(ObjectRef, NullHandleNamesNothing) {
	const engine::ObjectRef none;
	const engine::ObjectRef from_null(static_cast<const engine::Object*>(nullptr));
	for (const engine::ObjectRef& ref : {none, from_null}) {
		EXPECT_EQ(ref.get(), nullptr);
		EXPECT_EQ(ref.id(), 0u);
		EXPECT_FALSE(ref);
	}
	EXPECT_EQ(none, from_null);
}

} // namespace
