/*
 * Runs a flasher against a sibling node and counts, step by step, how the node's opacity changes
 * until the flasher stops. The helper starts the flash, advances the tree by one STEP per frame
 * and compares opacity before and after each frame. One test checks the full sequence and what is
 * left afterwards, the other checks a second flash() called while the first is still running.
 */
#include "game/visual_effects/flasher.h"

#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FlashRun {
	int toggles = 0; // changes of opacity while flashing
	int steps = 0;
};

// Flashes a node of opacity 0.6 until the flasher stops, a step at a time.
FlashRun flash(engine::SceneTree& tree, engine::Node2D& panel, game::Flasher& flasher) {
	FlashRun run;
	flasher.flash();
	double last = panel.modulate.a;
	while (flasher.is_flashing() && run.steps < 100) {
		tree.process_frame(game::Flasher::STEP);
		++run.steps;
		// The step that ends the flash may also change opacity when it restores the node, so a
		// change counts only while the flasher still runs. That is why 14 steps give 13 toggles.
		if (panel.modulate.a != last && flasher.is_flashing()) {
			++run.toggles;
		}
		last = panel.modulate.a;
	}
	return run;
}

TEST(Flasher, ThirteenTogglesThenTheNodesAreRestored) {
	for (bool hide : {false, true}) {
		SCOPED_TRACE(hide);
		engine::LogCapture log;
		engine::SceneTree tree;
		auto& panel = tree.root().add_child(std::make_unique<engine::Node2D>());
		panel.set_name("Panel");
		panel.modulate.a = 0.6;
		auto made = std::make_unique<game::Flasher>();
		made->node_paths = {"../Panel", "../Missing"};
		made->hide_after_flash = hide;
		auto& flasher = tree.root().add_child(std::move(made));
		FlashRun run = flash(tree, panel, flasher);
		EXPECT_EQ(run.toggles, 13);
		EXPECT_EQ(run.steps, 14);
		EXPECT_DOUBLE_EQ(panel.modulate.a, 0.6);
		EXPECT_EQ(panel.is_visible(), !hide);
		EXPECT_TRUE(log.contains("Flasher: no drawable node at '../Missing'"));
	}
}

TEST(Flasher, FlashingAgainRestartsTheCount) {
	engine::SceneTree tree;
	auto& panel = tree.root().add_child(std::make_unique<engine::Node2D>());
	panel.set_name("Panel");
	auto made = std::make_unique<game::Flasher>();
	made->node_paths = {"../Panel"};
	auto& flasher = tree.root().add_child(std::move(made));
	flasher.flash();
	// Five steps leave the flash unfinished. If the second flash() carried on with the old count,
	// 8 toggles would remain instead of 13.
	for (int i = 0; i < 5; ++i) {
		tree.process_frame(game::Flasher::STEP);
	}
	FlashRun run = flash(tree, panel, flasher);
	EXPECT_EQ(run.toggles, 13);
	EXPECT_DOUBLE_EQ(panel.modulate.a, 1.0);
}

} // namespace
