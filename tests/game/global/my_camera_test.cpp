#include "game/global/my_camera.h"

#include "game/entities/entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
using engine::Rect2;
using engine::Vector2;
using game::Entity;
using game::MyCamera;

constexpr double TICK = 1.0 / 60.0;

// A camera over `bounds` with the given players, screen 1920 x 1080.
class MyCameraTest : public ::testing::Test {
protected:
	Entity& player(Vector2 position) {
		players.push_back(std::make_unique<Entity>());
		players.back()->set_position(position);
		camera.targets.emplace_back(players.back().get());
		return *players.back();
	}
	void init(Rect2 bounds, bool coop) {
		camera.screen_size = {1920, 1080};
		camera.init(bounds, 96.0, coop);
	}
	void ticks(int count, double dt = TICK) {
		for (int i = 0; i < count; ++i) {
			camera.update_camera(dt);
		}
	}
	std::vector<std::unique_ptr<Entity>> players;
	MyCamera camera;
};

TEST_F(MyCameraTest, SmoothingAndEasedSnapFormulas) {
	EXPECT_NEAR(MyCamera::smoothing_factor(0.98, 1.0), 0.98, 1e-12);
	EXPECT_NEAR(MyCamera::smoothing_factor(0.6, 0.5), 1.0 - std::pow(0.4, 0.5), 1e-12);
	EXPECT_EQ(MyCamera::smoothing_factor(0.0, TICK), 0.0);
	EXPECT_NEAR(MyCamera::eased_snap(0.5), 1.0 - std::pow(0.5, 5.0), 1e-12);
	EXPECT_EQ(MyCamera::eased_snap(1.0), 1.0);
}

TEST_F(MyCameraTest, MapNarrowerThanTheScreenKeepsXOnTheBoundsCentre) {
	init(Rect2(-96, -192, 1000, 4000), false);
	Entity& hero = player({100, 300});
	EXPECT_TRUE(camera.is_snapped());
	for (Vector2 at : {Vector2(100, 300), Vector2(850, 2000), Vector2(-50, 3500)}) {
		hero.set_position(at);
		ticks(1);
		EXPECT_DOUBLE_EQ(camera.get_global_position().x, 404.0);
		EXPECT_EQ(camera.zoom, Vector2(1, 1)); // solo: no zoom
	}
	// Along y the view follows the player, held inside the bounds.
	hero.set_position({100, 2000});
	ticks(1);
	EXPECT_DOUBLE_EQ(camera.get_global_position().y, 2000.0);
	hero.set_position({100, -150});
	ticks(1);
	EXPECT_DOUBLE_EQ(camera.get_global_position().y, -192.0 + 540.0);
}

TEST_F(MyCameraTest, PlayersWalkingApartJumpTheZoomOut) {
	init(Rect2(0, 0, 8000, 8000), true);
	Entity& a = player({4000, 4000});
	Entity& b = player({4100, 4000});
	ticks(1);
	EXPECT_EQ(camera.zoom, Vector2(1, 1));
	a.set_position({2800, 4000});
	b.set_position({5200, 4000}); // 2,400 apart: beyond one screen
	ticks(1);
	// At once, not eased (easing would cover 7 % of the way in a tick), and
	// within a few ticks the view holds both with their margins.
	EXPECT_GT(camera.zoom.x, 1.15);
	ticks(20);
	Vector2 size = camera.screen_size * camera.zoom;
	Rect2 view(camera.get_global_position() - size * 0.5, size);
	EXPECT_LE(view.position.x, 2800.0 - 96.0 + 0.5);
	EXPECT_GE(view.end().x, 5200.0 + 96.0 - 0.5);
}

TEST_F(MyCameraTest, GatheredPlayersEaseTheZoomBackIn) {
	init(Rect2(0, 0, 8000, 8000), true);
	player({4000, 4000});
	player({4050, 4000});
	ticks(1);
	camera.zoom = {1.5, 1.5};
	const double dt = 0.25;
	ticks(1, dt);
	// The near box is far smaller than the view, so the zoom goes towards 1.0 by 1 − 0.4^dt.
	EXPECT_NEAR(camera.zoom.x, 1.5 + (1.0 - 1.5) * (1.0 - std::pow(0.4, dt)), 1e-9);
	EXPECT_EQ(camera.zoom.x, camera.zoom.y);
}

TEST_F(MyCameraTest, LastLivePlayerGetsAThreeSecondGlideThenASnappedCamera) {
	init(Rect2(0, 0, 8000, 8000), true);
	player({4000, 4000});
	Entity& b = player({4000, 4000});
	ticks(1);
	camera.zoom = {2.0, 2.0};
	Vector2 start = camera.get_global_position();
	b.dead = true;
	players[0]->set_position({4600, 4300});
	ticks(90); // 1.5 s
	double eased = 1.0 - std::pow(0.5, 5.0);
	EXPECT_NEAR(camera.get_snap_progress(), 0.5, 1e-9);
	EXPECT_NEAR(camera.zoom.x, 2.0 - eased, 1e-9);
	EXPECT_NEAR(camera.get_global_position().x, start.x + 600.0 * eased, 1e-6);
	EXPECT_FALSE(camera.is_snapped());
	ticks(90);
	EXPECT_TRUE(camera.is_snapped());
	EXPECT_NEAR(camera.zoom.x, 1.0, 1e-9);
	EXPECT_NEAR(camera.get_global_position().x, 4600.0, 1e-6);
	// From then on it follows at once, and the lock option no longer matters.
	camera.dynamic_camera_enabled = false;
	players[0]->set_position({3000, 3000});
	ticks(1);
	EXPECT_EQ(camera.zoom, Vector2(1, 1));
	EXPECT_EQ(camera.get_global_position(), Vector2(4000, 4000)); // the lock still centres the view
}

TEST_F(MyCameraTest, ZeroMoveSpeedStandsStill) {
	init(Rect2(0, 0, 8000, 8000), true);
	Entity& a = player({4000, 4000});
	Entity& b = player({4100, 4000});
	ticks(1);
	Vector2 first = camera.get_global_position();
	camera.move_speed_factor = 0.0;
	a.set_position({4300, 4200});
	b.set_position({4400, 4200});
	ticks(60);
	EXPECT_EQ(camera.get_global_position(), first);
}

TEST_F(MyCameraTest, LockedCoopCameraSitsOnTheBoundsCentreZoomedToShowThem) {
	init(Rect2(0, 0, 4000, 3000), true);
	camera.dynamic_camera_enabled = false;
	player({100, 100});
	player({3900, 2900});
	ticks(60);
	EXPECT_EQ(camera.get_global_position(), Vector2(2000, 1500));
	EXPECT_NEAR(camera.zoom.x, 3000.0 / 1080.0, 1e-6);
	// A solo run is never locked.
	MyCamera solo;
	solo.init(Rect2(0, 0, 4000, 3000), 96.0, false);
	solo.dynamic_camera_enabled = false;
	solo.targets = {camera.targets[0]};
	solo.update_camera(TICK);
	EXPECT_EQ(solo.zoom, Vector2(1, 1));
	EXPECT_EQ(solo.get_global_position(), Vector2(960, 540));
}

TEST_F(MyCameraTest, NoLivePlayerLeavesTheCameraAlone) {
	init(Rect2(0, 0, 4000, 3000), true);
	Entity& a = player({1000, 1000});
	a.dead = true;
	camera.set_position({5, 5});
	ticks(10);
	EXPECT_EQ(camera.get_global_position(), Vector2(5, 5));
}

} // namespace
