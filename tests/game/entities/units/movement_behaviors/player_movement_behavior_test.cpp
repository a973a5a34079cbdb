/*
 * Checks which device a player's movement vector comes from: mouse, menu directions or gamepad.
 * Events pass through send() to InputService and then to the Input state, action_press sets an
 * action directly, and get_movement is read afterwards. InputService and the current Input are
 * shared between tests, so SetUp attaches the fixture's own Input and TearDown detaches it.
 */
#include "game/entities/units/movement_behaviors/player_movement_behavior.h"

#include "game/singletons/input_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using engine::Vector2;
using game::InputService;
using game::PlayerMovementBehavior;

// A player-like owner at (100, 100) with two behaviours, devices 0 and 1,
// and our project's input table with its per-device copies.
class PlayerMovementBehaviorTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		engine::Input::set_current(&input);
		input.map() = InputService::default_action_table();
		InputService::get().attach_input(&input);
		owner = &tree.root().add_child(std::make_unique<engine::Node2D>());
		owner->set_position(Vector2(100, 100));
		first = &owner->add_child(std::make_unique<PlayerMovementBehavior>());
		second = &owner->add_child(std::make_unique<PlayerMovementBehavior>());
		// Set before init, so that the second behaviour is bound as device 1; the first keeps the
		// default.
		second->device = 1;
		first->init(*owner);
		second->init(*owner);
	}
	// Runs before the fixture's members are destroyed, so neither global is left pointing at a
	// dead Input.
	void TearDown() override {
		InputService::get().attach_input(nullptr);
		engine::Input::set_current(nullptr);
	}
	// Both receivers need the event: InputService learns which kind of device is in use, and Input
	// updates the state of the actions.
	void send(std::unique_ptr<engine::InputEvent> event) {
		InputService::get().input(*event);
		input.dispatch(*event, &tree);
	}
	void point_at(Vector2 position) {
		auto motion = std::make_unique<engine::InputEventMouseMotion>();
		motion->position = position;
		send(std::move(motion));
	}

	engine::Input input;
	engine::SceneTree tree;
	engine::Node2D* owner = nullptr;
	PlayerMovementBehavior* first = nullptr;
	PlayerMovementBehavior* second = nullptr;
};

TEST_F(PlayerMovementBehaviorTest, AMouseOnlySoloPlayerFollowsThePointerUnlessCloseOrClicking) {
	game::Services::get().settings().mouse_only = true;
	struct Case {
		Vector2 offset;
		bool moves;
	};
	// The pointer has to be 20 px away on at least one axis; the straight distance does not count.
	// (15, 19) is about 24 px away and does not move the player, while (-20, 0), exactly at the
	// limit, does.
	for (const Case& c : {Case{Vector2(15, 25), true}, Case{Vector2(15, 19), false}, Case{Vector2(-20, 0), true},
				 Case{Vector2(-19.5, 19.5), false}}) {
		SCOPED_TRACE(c.offset.x * 1000 + c.offset.y);
		point_at(Vector2(100, 100) + c.offset);
		EXPECT_EQ(first->get_movement(), c.moves ? c.offset : Vector2());
	}
	point_at(Vector2(300, 100));
	// Holding the left button stops the player even though the pointer is 200 px away; the release
	// below lets it move again.
	send(engine::InputEventMouseButton::make(engine::MouseButton::LEFT, true, Vector2(300, 100)));
	EXPECT_EQ(first->get_movement(), Vector2());
	send(engine::InputEventMouseButton::make(engine::MouseButton::LEFT, false, Vector2(300, 100)));
	EXPECT_EQ(first->get_movement(), Vector2(200, 0));
	EXPECT_FALSE(first->get_target_position().has_value());

	// In a co-op run the devices drive, not the mouse.
	game::RunData::get().is_coop_run = true;
	// mouse_only is still set and the pointer still far away, so the zero comes from the co-op
	// flag alone.
	EXPECT_EQ(first->get_movement(), Vector2());
	input.action_press("ui_left");
	EXPECT_EQ(first->get_movement(), Vector2(-1, 0));
}

TEST_F(PlayerMovementBehaviorTest, TheKeyboardDrivesThroughTheMenuDirections) {
	input.action_press("ui_right");
	input.action_press("ui_up");
	// Two pressed directions are not normalized, and up is negative y.
	EXPECT_EQ(first->get_movement(), Vector2(1, -1));
	input.action_press("ui_left");
	// Left and right are both held and cancel out, which leaves just the upward part.
	EXPECT_EQ(first->get_movement(), Vector2(0, -1));
}

TEST_F(PlayerMovementBehaviorTest, AGamepadDrivesOnlyTheBehaviourOfItsDevice) {
	EXPECT_EQ(PlayerMovementBehavior::device_action("move_left", 3), "move_left_3");
	send(engine::InputEventJoypadMotion::make(engine::JoyAxis::LEFT_X, 1.0f, 1));
	ASSERT_TRUE(InputService::get().using_gamepad());
	EXPECT_NEAR(second->get_movement().x, 1.0, 1e-6);
	EXPECT_NEAR(second->get_movement().y, 0.0, 1e-6);
	EXPECT_EQ(first->get_movement(), Vector2());
	// Inside the dead zone nothing moves; a diagonal is at most 1 long.
	send(engine::InputEventJoypadMotion::make(engine::JoyAxis::LEFT_X, 0.1f, 1));
	EXPECT_EQ(second->get_movement(), Vector2());
	send(engine::InputEventJoypadMotion::make(engine::JoyAxis::LEFT_X, 1.0f, 1));
	send(engine::InputEventJoypadMotion::make(engine::JoyAxis::LEFT_Y, 1.0f, 1));
	// Both axes at full would give a length of about 1.41. The lower bound on y makes sure that
	// the vertical axis was not simply dropped to stay within 1.
	EXPECT_LE(second->get_movement().length(), 1.0 + 1e-6);
	EXPECT_GT(second->get_movement().y, 0.5);
}

} // namespace
