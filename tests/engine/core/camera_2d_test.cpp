/*
 * Checks how a camera turns its position, zoom, limits, offset and smoothing into the part of the
 * world on screen. The plain tests set fields on a lone camera and read back its rectangle, centre
 * and conversions. The tree tests add cameras to a SceneTree, which tracks the single current
 * camera and advances smoothing on each processed frame.
 */
#include "engine/core/camera_2d.h"

#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
using engine::Camera2D;
using engine::Rect2;
using engine::Vector2;

TEST(Camera2D, ScreenAndWorldRoundTrip) {
	struct Case {
		const char* name;
		Vector2 position;
		Vector2 zoom;
		Vector2 screen;
		Vector2 expected_world;
	};
	// World is position + (screen - half the viewport) * zoom, with a default viewport of 1920 x
	// 1080. For "corner" that is 100 - 960 = -860 and 50 - 540 = -490. A zoom above 1 therefore
	// shows more world, and one below 1 shows less.
	const Case cases[] = {
			{"centre", {0, 0}, {1, 1}, {960, 540}, {0, 0}},
			{"corner", {100, 50}, {1, 1}, {0, 0}, {-860, -490}},
			{"zoomed out", {0, 0}, {2, 2}, {0, 0}, {-1920, -1080}},
			{"zoomed in", {300, 300}, {0.5, 0.5}, {1920, 1080}, {780, 570}},
			{"uneven", {0, 0}, {2, 1}, {1920, 0}, {1920, -540}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Camera2D camera;
		camera.set_position(c.position);
		camera.zoom = c.zoom;
		Vector2 world = camera.screen_to_world(c.screen);
		EXPECT_TRUE(world.is_equal_approx(c.expected_world)) << world.x << ", " << world.y;
		EXPECT_TRUE(camera.world_to_screen(world).is_equal_approx(c.screen));
		EXPECT_TRUE(camera.get_canvas_transform().xform(world).is_equal_approx(c.screen));
		EXPECT_TRUE(camera.get_camera_screen_center().is_equal_approx(c.position));
	}
}

TEST(Camera2D, LimitsHoldTheScreenInsideThenOffsetShakesIt) {
	Camera2D camera;
	camera.viewport_size = {200, 100};
	camera.set_limits(0, 0, 1000, 500);
	// Unlimited, the view would start at (-80, 430) and end at y 530. The limits push it right to
	// 0 and up to 400, so that it ends at 500.
	camera.set_position({20, 480}); // too far left and down
	EXPECT_EQ(camera.get_screen_rect(), Rect2(0, 400, 200, 100));
	// Conversions use the limited view, not the raw position, so a picked point matches what is on
	// screen.
	EXPECT_TRUE(camera.screen_to_world({0, 0}).is_equal_approx({0, 400}));
	EXPECT_TRUE(camera.world_to_screen(camera.screen_to_world({37, 81})).is_equal_approx({37, 81}));
	// The view is now 200 high and would span y 380 to 580, so the bottom limit moves its top to
	// 300.
	camera.zoom = {2, 2}; // 400 x 200 of world
	EXPECT_EQ(camera.get_screen_rect(), Rect2(0, 300, 400, 200));
	camera.zoom = {10, 10}; // wider than the limits: lines up with the left and top ones
	EXPECT_EQ(camera.get_screen_rect().position, Vector2(0, 0));
	camera.zoom = {1, 1};
	// The offset is added after limiting, to (0, 400), and so may show world outside the limits.
	camera.offset = {-5, 3}; // shake is not held back by the limits
	EXPECT_EQ(camera.get_screen_rect().position, Vector2(-5, 403));
}

TEST(Camera2D, SmoothingFollowsAtItsSpeed) {
	Camera2D camera;
	camera.smoothing_enabled = true;
	camera.smoothing_speed = 5.0;
	camera.update_smoothing(0.1); // the first update starts where the camera is
	camera.set_position({100, 0});
	// Moving the camera does not move the smoothed centre; that takes an update or a reset.
	EXPECT_TRUE(camera.get_camera_screen_center().is_equal_approx({0, 0}));
	// Each update covers speed * delta of the remaining way: 5 * 0.1 = 0.5, so 50 of 100.
	camera.update_smoothing(0.1);
	EXPECT_TRUE(camera.get_camera_screen_center().is_equal_approx({50, 0}));
	// Here 5 * 1.0 would be five times the way; the share is held at 1.
	camera.update_smoothing(1.0); // a long frame does not overshoot
	EXPECT_TRUE(camera.get_camera_screen_center().is_equal_approx({100, 0}));
	camera.set_position({300, 0});
	camera.reset_smoothing();
	EXPECT_TRUE(camera.get_camera_screen_center().is_equal_approx({300, 0}));
}

TEST(Camera2D, OneCurrentCameraPerTree) {
	engine::SceneTree tree;
	EXPECT_EQ(Camera2D::get_current(tree.root()), nullptr);
	auto& first = tree.root().add_child(std::make_unique<Camera2D>());
	auto& second = tree.root().add_child(std::make_unique<Camera2D>());
	// Entering the tree does not make a camera current by itself; it has to ask.
	EXPECT_EQ(Camera2D::get_current(tree.root()), nullptr);
	first.make_current();
	EXPECT_EQ(Camera2D::get_current(tree.root()), &first);
	second.make_current();
	EXPECT_FALSE(first.is_current());
	EXPECT_EQ(Camera2D::get_current(tree.root()), &second);
	// One made current before it enters the tree takes over as it enters.
	auto waiting = std::make_unique<Camera2D>();
	waiting->make_current();
	auto& third = tree.root().add_child(std::move(waiting));
	EXPECT_EQ(Camera2D::get_current(tree.root()), &third);
	EXPECT_FALSE(second.is_current());
	// A freed camera leaves no current one behind.
	tree.root().remove_child(third);
	// Neither remaining camera is promoted in its place, so callers must cope with a null current
	// camera.
	EXPECT_EQ(Camera2D::get_current(tree.root()), nullptr);
}

TEST(Camera2D, SmoothsEveryFrameOfTheTree) {
	engine::SceneTree tree;
	auto& camera = tree.root().add_child(std::make_unique<Camera2D>());
	camera.smoothing_enabled = true;
	camera.smoothing_speed = 2.0;
	// This frame settles the smoothing at the origin. The later one covers 2 * 0.25 = 0.5 of the
	// way to 10, which is 5.
	tree.process_frame(0.1);
	camera.set_position({10, 0});
	tree.process_frame(0.25);
	EXPECT_TRUE(camera.get_camera_screen_center().is_equal_approx({5, 0}));
}

} // namespace
