#include "engine/core/message_queue.h"

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

// Three trees alive at once, destroyed in every order: after each one goes
// the current queue is the newest survivor (or none), and an out-of-tree
// deferred call and queue_free land in it and run when it flushes.
TEST(MessageQueueTest, DestroyingTreesInAnyOrderLeavesTheNewestSurvivorCurrent) {
	std::array<int, 3> order{0, 1, 2};
	do {
		SCOPED_TRACE("destroyed in order " + std::to_string(order[0]) + std::to_string(order[1]) +
					 std::to_string(order[2]));
		std::array<std::unique_ptr<engine::SceneTree>, 3> trees;
		for (auto& tree : trees) {
			tree = std::make_unique<engine::SceneTree>();
		}
		for (int gone = 0; gone < 3; ++gone) {
			trees[order[gone]].reset();
			engine::SceneTree* newest = nullptr;
			for (auto& tree : trees) {
				if (tree) {
					newest = tree.get();
				}
			}
			if (!newest) {
				EXPECT_EQ(engine::MessageQueue::current(), nullptr);
				continue;
			}
			ASSERT_EQ(engine::MessageQueue::current(), &newest->message_queue());

			engine::Node holder;
			auto& child = holder.add_child(std::make_unique<engine::Node>());
			int calls = 0;
			child.call_deferred([&] { ++calls; });
			child.queue_free();
			EXPECT_EQ(newest->message_queue().size(), 2u);
			newest->message_queue().flush();
			EXPECT_EQ(calls, 1);
			EXPECT_EQ(holder.get_child_count(), 0);
		}
	} while (std::next_permutation(order.begin(), order.end()));
}

} // namespace
