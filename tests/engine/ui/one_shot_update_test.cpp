/*
 * Steps a bare tree frame by frame and counts how often the update signal fires. Requests made
 * between two frames collapse into one run.
 */
#include "engine/ui/one_shot_update.h"

#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OneShotUpdate, RunsOnceOnTheNextFrameAfterAnyNumberOfRequests) {
	engine::SceneTree tree;
	auto& update = tree.root().add_child(std::make_unique<engine::OneShotUpdate>());
	int runs = 0;
	update.updated.connect(&update, [&runs] { ++runs; });
	tree.step(1.0 / 60.0);
	EXPECT_EQ(runs, 0); // nothing asked yet

	update.request();
	update.request();
	EXPECT_TRUE(update.is_pending());
	tree.step(1.0 / 60.0);
	EXPECT_EQ(runs, 1);
	EXPECT_FALSE(update.is_pending());
	tree.step(1.0 / 60.0);
	EXPECT_EQ(runs, 1);

	// Paused trees still serve it.
	tree.set_pause(true);
	// The node is left at its default process mode, so running under pause is its own doing.
	update.request();
	tree.step(1.0 / 60.0);
	EXPECT_EQ(runs, 2);
}

TEST(OneShotUpdate, ARequestDuringTheUpdateRunsTheFrameAfter) {
	engine::SceneTree tree;
	auto& update = tree.root().add_child(std::make_unique<engine::OneShotUpdate>());
	int runs = 0;
	update.updated.connect(&update, [&] {
		// Only the first run asks again; without this check a new request would follow each run
		// and the count would never settle.
		if (++runs == 1) {
			update.request();
		}
	});
	update.request();
	tree.step(1.0 / 60.0);
	EXPECT_EQ(runs, 1);
	tree.step(1.0 / 60.0);
	EXPECT_EQ(runs, 2);
	tree.step(1.0 / 60.0);
	EXPECT_EQ(runs, 2);
}

} // namespace
