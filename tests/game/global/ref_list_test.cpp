/*
 * Checks a list of node handles that drops nodes without disturbing the order of the rest. The
 * fixture owns the nodes and the list merely refers to them, so a test can free a node while it is
 * still listed. Results are compared with plain vectors, at the end also over a long random mix.
 */
#include "game/global/ref_list.h"

#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace {

using game::RefList;

// Reads the list through its iterators, the way callers see it; a freed node comes out as null.
std::vector<engine::Node*> listed(const RefList<engine::Node>& list) {
	std::vector<engine::Node*> nodes;
	for (const engine::NodeRef<engine::Node>& ref : list) {
		nodes.push_back(ref.get());
	}
	return nodes;
}

struct RefListTest : ::testing::Test {
	std::vector<std::unique_ptr<engine::Node>> nodes;
	RefList<engine::Node> list;

	// Appends to the nodes already made; at() needs an index below that total.
	void make(int count) {
		for (int i = 0; i < count; ++i) {
			nodes.push_back(std::make_unique<engine::Node>());
		}
	}
	engine::Node* at(int index) { return nodes[static_cast<std::size_t>(index)].get(); }
};

TEST_F(RefListTest, DroppingKeepsTheOrderOfTheRestThroughClosedGaps) {
	make(200);
	for (int i = 0; i < 100; ++i) {
		list.push_back(at(i));
	}
	// Every node but each tenth leaves: far more gaps than nodes.
	for (int i = 0; i < 100; ++i) {
		// 90 of the 100 nodes leave and the multiples of ten stay.
		if (i % 10 != 0) {
			EXPECT_TRUE(list.erase(at(i)));
		}
	}
	EXPECT_FALSE(list.erase(at(1))) << "a node already dropped";
	EXPECT_FALSE(list.erase(at(150))) << "a node never listed";
	EXPECT_FALSE(list.erase(nullptr));
	std::vector<engine::Node*> expected;
	for (int i = 0; i < 100; i += 10) {
		expected.push_back(at(i));
	}
	EXPECT_EQ(listed(list), expected);
	EXPECT_EQ(list.size(), 10u);
	EXPECT_EQ(list.front().get(), at(0));

	// Adding closes the gaps; the order, and dropping after it, still hold.
	for (int i = 100; i < 110; ++i) {
		list.push_back(at(i));
		expected.push_back(at(i));
	}
	EXPECT_EQ(listed(list), expected);
	// One node from before the gaps were closed and one added since: both must still be found
	// after entries have moved.
	EXPECT_TRUE(list.erase(at(50)));
	EXPECT_TRUE(list.erase(at(105)));
	std::erase(expected, at(50));
	std::erase(expected, at(105));
	EXPECT_EQ(listed(list), expected);
	EXPECT_EQ(list.size(), expected.size());
	// Walking the list must visit as many entries as size() reports, so gaps may not show up as
	// entries.
	EXPECT_EQ(static_cast<std::size_t>(std::distance(list.begin(), list.end())), expected.size());
}

TEST_F(RefListTest, CopiesLeaveTogetherAndFreedNodesStayCounted) {
	make(3);
	list.push_back(at(0));
	list.push_back(at(1));
	list.push_back(at(0));
	list.push_back(nullptr);
	EXPECT_EQ(list.size(), 3u) << "a null node is not listed";
	// One call removes both copies of the node, taking the size from 3 to 1.
	EXPECT_TRUE(list.erase(at(0)));
	EXPECT_EQ(listed(list), std::vector<engine::Node*>{at(1)});

	list.push_back(at(2));
	nodes[1].reset();
	// Freed without being dropped: still counted, seen as null, like a vector of handles.
	EXPECT_EQ(list.size(), 2u);
	EXPECT_EQ(listed(list), (std::vector<engine::Node*>{nullptr, at(2)}));

	list.clear();
	EXPECT_TRUE(list.empty());
	EXPECT_EQ(list.begin(), list.end());
}

TEST_F(RefListTest, RevisionGrowsOnEveryChangeOnly) {
	make(2);
	// Compared relative to the start, so the test does not depend on the first value.
	const std::uint64_t start = list.revision();
	list.push_back(at(0));
	EXPECT_EQ(list.revision(), start + 1);
	EXPECT_FALSE(list.erase(at(1)));
	EXPECT_EQ(list.revision(), start + 1) << "a miss changes nothing";
	EXPECT_TRUE(list.erase(at(0)));
	EXPECT_EQ(list.revision(), start + 2);
}

// Adds, copies and drops in a long seeded mix, checked against a plain
// vector of the same nodes at every step.
TEST_F(RefListTest, MatchesAVectorThroughAnyMixOfAddsAndDrops) {
	// 300 nodes over 5000 steps make repeated nodes common, so copies are well covered.
	make(300);
	std::vector<engine::Node*> model;
	std::mt19937 random(2026);
	for (int step = 0; step < 5000; ++step) {
		engine::Node* node = at(static_cast<int>(random() % nodes.size()));
		// About two steps in three add, so the list keeps enough entries for drops to hit.
		if (random() % 3 != 0) {
			list.push_back(node);
			model.push_back(node);
		} else {
			const bool listed_before = std::find(model.begin(), model.end(), node) != model.end();
			EXPECT_EQ(list.erase(node), listed_before);
			// Removes all equal entries, matching how the list drops copies together.
			std::erase(model, node);
		}
		EXPECT_EQ(list.contains(node), std::find(model.begin(), model.end(), node) != model.end());
		ASSERT_EQ(list.size(), model.size()) << "step " << step;
		// Size and membership are compared at every step, the full order only at every 97th and
		// once more after the loop.
		if (step % 97 == 0) {
			ASSERT_EQ(listed(list), model) << "step " << step;
		}
	}
	EXPECT_EQ(listed(list), model);
}

} // namespace
