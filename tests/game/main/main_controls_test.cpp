// A solo wave of the real scene played through the input events a window
// sends: keys move the player, the mouse aims by hand or leads the player,
// a gamepad's left stick moves and its right stick aims.
#include "game/entities/units/player/player.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/input_service.h"
#include "game/singletons/settings.h"
#include "game/weapons/weapon.h"
#include "game/global/my_camera.h"
#include "tests/game/main/wave_scene_fixture.h"

#include "engine/core/input.h"
#include "engine/core/input_event.h"

#include <cmath>

namespace {

using engine::Vector2;
using game::Main;

class MainControlsTest : public wave_test::WaveSceneFixture {
protected:
	// The base set-up runs first. The input becomes current and is attached before the node that
	// serves it joins the tree.
	void SetUp() override {
		WaveSceneFixture::SetUp();
		engine::Input::set_current(&input);
		input.attach(tree);
		input.map() = game::InputService::default_action_table();
		game::InputService::get().attach_input(&input);
		tree.root().add_child(std::make_unique<game::InputServiceNode>());
		// Far longer than the second or so that a test here plays, so the wave does not end under
		// it.
		game::DebugService::get().flags.custom_wave_duration = 600.0;
	}
	// The base tears down while the input is still attached, so the scene can reach it to the
	// last. The input is a member and lives until after this method.
	void TearDown() override {
		WaveSceneFixture::TearDown();
		game::InputService::get().attach_input(nullptr);
		engine::Input::set_current(nullptr);
	}
	// Parsing buffers the event; flushing delivers it at once, so the next run_for already sees
	// its effect.
	void send(std::unique_ptr<engine::InputEvent> event) {
		input.parse_input_event(std::move(event));
		input.flush_buffered_events(&tree);
	}
	// A key as the window reports it: the letter and its place on the keyboard.
	void key(int code, bool pressed) {
		auto event = engine::InputEventKey::make(code, pressed);
		event->physical_keycode = code;
		send(std::move(event));
	}
	// Mouse events carry screen positions, so the world point goes through the camera as it stands
	// now. If the camera moves later, the pointer covers another world point.
	void point_at_world(Main& main, Vector2 world) {
		auto motion = std::make_unique<engine::InputEventMouseMotion>();
		motion->position = main.get_node<game::MyCamera>("Camera")->world_to_screen(world);
		send(std::move(motion));
	}
	// Needs an open scene with a player in it; at(0) throws on an empty list.
	game::Player& player(Main& main) { return *dynamic_cast<game::Player*>(main.get_players().at(0).get()); }
	// The player's first weapon's aim, as an angle.
	double aim(Main& main) {
		for (engine::Node* child : player(main).get_node_or_null("Weapons")->get_children()) {
			if (auto* weapon = dynamic_cast<game::Weapon*>(child)) {
				return weapon->get_rotation();
			}
		}
		// ASSERT macros cannot be used in a function that returns a value, so the failure is
		// recorded and a dummy angle returned.
		ADD_FAILURE() << "no weapon";
		return 0.0;
	}
	// The remainder wraps the difference into half a turn either way. For 3.1 and -3.1 the plain
	// difference is 6.2, but the gap comes out as about 0.083.
	static double angle_gap(double a, double b) { return std::abs(std::remainder(a - b, engine::TAU)); }

	engine::Input input;
};

TEST_F(MainControlsTest, KeysMoveThePlayer) {
	Main& main = open(10, 1);
	const Vector2 start = player(main).get_global_position();
	key(engine::key::D, true);
	key(engine::key::S, true);
	run_for(0.5);
	key(engine::key::D, false);
	key(engine::key::S, false);
	const Vector2 moved = player(main).get_global_position() - start;
	EXPECT_GT(moved.x, 40.0);
	EXPECT_GT(moved.y, 40.0);
	// Gives the player time to come to a halt before the resting place is measured.
	run_for(0.2);
	const Vector2 rest = player(main).get_global_position();
	run_for(0.3);
	EXPECT_LT(player(main).get_global_position().distance_to(rest), 1.0);
}

TEST_F(MainControlsTest, TheMouseAimsByHandAndShowsThePointer) {
	services->settings().manual_aim = true;
	Main& main = open(10, 1);
	EXPECT_TRUE(main.show_manual_cursor());
	// Left, down and up-right, as y grows downwards. Left lies at the seam between pi and -pi,
	// which angle_gap takes care of.
	for (const Vector2 direction : {Vector2(-1, 0), Vector2(0, 1), Vector2(1, -1).normalized()}) {
		SCOPED_TRACE(direction.angle());
		point_at_world(main, player(main).get_global_position() + direction * 300.0);
		run_for(0.3);
		EXPECT_LT(angle_gap(aim(main), direction.angle()), 0.25);
	}
}

TEST_F(MainControlsTest, MouseOnlyLeadsThePlayerToThePointer) {
	services->settings().mouse_only = true;
	Main& main = open(10, 1);
	const Vector2 start = player(main).get_global_position();
	const Vector2 goal = start + Vector2(-250, 120);
	point_at_world(main, goal);
	run_for(0.3);
	const Vector2 moved = player(main).get_global_position() - start;
	// The dot product counts progress along the line to the goal and leaves out sideways drift: a
	// move of (-50, 24) scores about 55.
	EXPECT_GT(moved.dot((goal - start).normalized()), 40.0);
	// Holding the left button stops the walk.
	send(engine::InputEventMouseButton::make(engine::MouseButton::LEFT, true, input.get_mouse_position()));
	// Measured right after the press with no time to settle, so the player has to stop within one
	// unit.
	const Vector2 held = player(main).get_global_position();
	run_for(0.3);
	EXPECT_LT(player(main).get_global_position().distance_to(held), 1.0);
}

TEST_F(MainControlsTest, AGamepadMovesWithTheLeftStickAndAimsWithTheRight) {
	services->settings().manual_aim = true;
	Main& main = open(10, 1);
	const Vector2 start = player(main).get_global_position();
	send(engine::InputEventJoypadMotion::make(engine::JoyAxis::LEFT_X, -1.0f, 0));
	// The first stick event has to switch the service to the gamepad; without that the later
	// checks would mean nothing.
	ASSERT_TRUE(game::InputService::get().using_gamepad());
	run_for(0.5);
	EXPECT_LT(player(main).get_global_position().x, start.x - 40.0);
	// Centring the left stick ends the walk before the aim is tested.
	send(engine::InputEventJoypadMotion::make(engine::JoyAxis::LEFT_X, 0.0f, 0));
	send(engine::InputEventJoypadMotion::make(engine::JoyAxis::RIGHT_Y, -1.0f, 0));
	run_for(0.3);
	// The vector follows the stick closely, hence 0.05; the weapon's own rotation is allowed 0.25,
	// about 14 degrees.
	EXPECT_LT(angle_gap(player(main).gamepad_attack_vector.angle(), Vector2(0, -1).angle()), 0.05);
	EXPECT_LT(angle_gap(aim(main), Vector2(0, -1).angle()), 0.25);
	// Axes are reported one by one, so Y has to be centred before X is pushed. Otherwise the stick
	// would stand at (1, -1) and aim 45 degrees up.
	send(engine::InputEventJoypadMotion::make(engine::JoyAxis::RIGHT_Y, 0.0f, 0));
	send(engine::InputEventJoypadMotion::make(engine::JoyAxis::RIGHT_X, 1.0f, 0));
	run_for(0.3);
	EXPECT_LT(angle_gap(aim(main), 0.0), 0.25);
}

} // namespace
