#include "engine/core/visible_on_screen_notifier_2d.h"

#include "engine/core/camera_2d.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector2;

TEST(VisibleOnScreenNotifier2D, ReportsEntriesAndExitsAgainstTheCurrentCamera) {
	engine::SceneTree tree;
	auto& camera = tree.root().add_child(std::make_unique<engine::Camera2D>());
	camera.make_current();
	auto& notifier = tree.root().add_child(std::make_unique<engine::VisibleOnScreenNotifier2D>());
	std::vector<std::string> events;
	notifier.screen_entered.connect([&events] { events.push_back("entered"); });
	notifier.screen_exited.connect([&events] { events.push_back("exited"); });
	struct Step {
		Vector2 position;
		bool on_screen;
	};
	// The screen spans x in [-960, 960); the rectangle reaches 10 px out.
	const Step steps[] = {{{0, 0}, true}, {{965, 0}, true}, {{975, 0}, false}, {{5000, 0}, false}, {{-950, 530}, true}};
	for (const Step& step : steps) {
		notifier.set_position(step.position);
		tree.step(1.0 / 60.0);
		EXPECT_EQ(notifier.is_on_screen(), step.on_screen) << step.position.x;
	}
	EXPECT_EQ(events, (std::vector<std::string>{"entered", "exited", "entered"}));
	camera.set_position(Vector2(3000, 0)); // the view moves away
	tree.step(1.0 / 60.0);
	EXPECT_FALSE(notifier.is_on_screen());
}

TEST(VisibleOnScreenNotifier2D, EachTreeUsesItsOwnCurrentCamera) {
	// Two trees checked in turn, and a camera change in one of them: every
	// notifier is measured against the camera current in its own tree.
	engine::SceneTree left;
	engine::SceneTree right;
	auto& left_camera = left.root().add_child(std::make_unique<engine::Camera2D>());
	left_camera.make_current();
	auto& right_camera = right.root().add_child(std::make_unique<engine::Camera2D>());
	right_camera.set_position(Vector2(10000, 0));
	right_camera.make_current();
	auto& in_left = left.root().add_child(std::make_unique<engine::VisibleOnScreenNotifier2D>());
	auto& in_right = right.root().add_child(std::make_unique<engine::VisibleOnScreenNotifier2D>());
	in_left.set_position(Vector2(10000, 0));
	in_right.set_position(Vector2(10000, 0));
	for (int round = 0; round < 2; ++round) {
		left.step(1.0 / 60.0);
		right.step(1.0 / 60.0);
		EXPECT_FALSE(in_left.is_on_screen());
		EXPECT_TRUE(in_right.is_on_screen());
	}
	// A second camera made current in the left tree takes over there at once.
	auto& far_camera = left.root().add_child(std::make_unique<engine::Camera2D>());
	far_camera.set_position(Vector2(10000, 0));
	far_camera.make_current();
	left.step(1.0 / 60.0);
	EXPECT_TRUE(in_left.is_on_screen());
	// Freed, it leaves the left tree without a current camera: all in view.
	far_camera.queue_free();
	left.step(1.0 / 60.0);
	in_left.set_position(Vector2(-1e6, 0));
	left.step(1.0 / 60.0);
	EXPECT_TRUE(in_left.is_on_screen());
	right.step(1.0 / 60.0);
	EXPECT_TRUE(in_right.is_on_screen());
}

TEST(VisibleOnScreenNotifier2D, WithoutACameraEverythingIsOnScreen) {
	engine::SceneTree tree;
	auto& notifier = tree.root().add_child(std::make_unique<engine::VisibleOnScreenNotifier2D>());
	notifier.set_position(Vector2(1e6, 1e6));
	int entered = 0;
	notifier.screen_entered.connect([&entered] { ++entered; });
	tree.step(1.0 / 60.0);
	tree.step(1.0 / 60.0);
	EXPECT_TRUE(notifier.is_on_screen());
	EXPECT_EQ(entered, 1);
}

} // namespace
