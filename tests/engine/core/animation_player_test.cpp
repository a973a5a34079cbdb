/*
 * Drives an AnimationPlayer through a small scene tree at 60 ticks a second and checks which calls
 * it makes, and when. `marks` builds an animation whose method keys write into a log, `run`
 * advances the tree, and each entry carries the tick it came in, as in "shoot 0.25@15". Finished
 * signals go into the same log, so one comparison covers both timing and order. Tests that call
 * `advance` or `seek` themselves do so without moving the tick counter.
 */
#include "engine/core/animation_player.h"

#include "engine/core/animation.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Animation;
using engine::AnimationPlayer;
using engine::Vector2;

namespace {

constexpr double TICK = 1.0 / 60.0;

// A unit whose animations call it; every call is logged with the tick it came in.
class Shooter : public engine::Node2D {
	ENGINE_NODE(Shooter, engine::Node2D)
public:
	// Both pointers belong to the fixture and have to be set before a key calls `mark`, which
	// follows them unchecked.
	std::vector<std::string>* log = nullptr;
	const int* tick = nullptr;
	void mark(std::string what) { log->push_back(what + "@" + std::to_string(*tick)); }
	void shoot() { mark("shoot"); }
};

// The order of the members matters: the tree must exist before the unit is added to it, and the
// unit before the player. The tree owns both nodes; the fixture holds references, which are valid
// only as long as the nodes live.
struct AnimationPlayerFixture : ::testing::Test {
	engine::SceneTree tree;
	Shooter& unit = tree.root().add_child(std::make_unique<Shooter>());
	AnimationPlayer& player = unit.add_child(std::make_unique<AnimationPlayer>());
	std::vector<std::string> log;
	int tick = 0;

	AnimationPlayerFixture() {
		unit.log = &log;
		unit.tick = &tick;
		// Connected first, so "finished" is logged before a handler that a test adds later gets to
		// act.
		player.animation_finished.connect(
				[this](const std::string& name) { log.push_back("finished " + name + "@" + std::to_string(tick)); });
	}

	// `length` seconds, with a method key "<name> <time>" at each of `times`.
	std::shared_ptr<Animation> marks(
			const std::string& name, double length, const std::vector<double>& times, bool loop = false) {
		auto animation = std::make_shared<Animation>();
		animation->set_length(length);
		animation->set_loop(loop);
		auto& track = animation->add_method_track(".");
		for (double time : times) {
			// `std::to_string` prints six decimals; cutting to four characters turns "0.250000"
			// into "0.25". Times from 10 s up would lose a decimal.
			track.add_key(time, &Shooter::mark, name + " " + std::to_string(time).substr(0, 4));
		}
		player.add_animation(name, animation);
		return animation;
	}

	// The counter goes up before the step, so calls made in the first step carry tick 1, and time
	// t is reached at tick t * 60.
	void run(int frames) {
		for (int i = 0; i < frames; ++i) {
			++tick;
			tree.step(TICK);
		}
	}
};

} // namespace

// The key at 0 fires in the first step rather than in `play`, and the key at the very end still
// comes before the finished signal. The ten spare ticks show that nothing fires twice. Afterwards
// the current animation is empty, while the assigned name and the end position remain.
TEST_F(AnimationPlayerFixture, MethodKeysFireOnceAtTheirTicksThenTheEndIsReported) {
	marks("shoot", 0.5, {0.0, 0.25, 0.5});
	player.play("shoot");
	run(40);
	EXPECT_EQ(log, (std::vector<std::string>{"shoot 0.00@1", "shoot 0.25@15", "shoot 0.50@30", "finished shoot@30"}));
	EXPECT_FALSE(player.is_playing());
	EXPECT_EQ(player.get_current_animation(), "");
	EXPECT_EQ(player.get_assigned_animation(), "shoot");
	EXPECT_DOUBLE_EQ(player.get_current_animation_position(), 0.5);
}

// 0.05 s is tick 3 and the length of 0.1 s is tick 6.
TEST_F(AnimationPlayerFixture, MemberKeyWithoutArgumentsCallsTheRootNode) {
	auto animation = std::make_shared<Animation>();
	animation->set_length(0.1);
	animation->add_method_track(".").add_key(0.05, &Shooter::shoot);
	player.add_animation("shoot", animation);
	player.play("shoot");
	run(10);
	EXPECT_EQ(log, (std::vector<std::string>{"shoot@3", "finished shoot@6"}));
}

// At tick 30 the lap's end and the next lap's start coincide: the key at 0.5 fires first, then the
// one at 0, both in the same tick. No "finished" entry may appear.
TEST_F(AnimationPlayerFixture, LoopingAnimationFiresEveryKeyOncePerLapAndNeverFinishes) {
	marks("idle", 0.5, {0.0, 0.25, 0.5}, true);
	player.play("idle");
	run(60);
	EXPECT_EQ(log, (std::vector<std::string>{"idle 0.00@1", "idle 0.25@15", "idle 0.50@30", "idle 0.00@30",
						   "idle 0.25@45", "idle 0.50@60", "idle 0.00@60"}));
	EXPECT_TRUE(player.is_playing());
	EXPECT_EQ(player.get_current_animation(), "idle");
}

// 1.3 s are two full laps and 0.3 s more. The key is crossed at 0.25, 0.75 and 1.25 s, hence three
// calls from a single advance.
TEST_F(AnimationPlayerFixture, LongFrameRunsEveryLapItCrosses) {
	marks("idle", 0.5, {0.25}, true);
	player.play("idle");
	player.advance(1.3);
	EXPECT_EQ(log.size(), 3u);
	EXPECT_NEAR(player.get_current_animation_position(), 0.3, 1e-9);
}

TEST_F(AnimationPlayerFixture, SpeedScaleAndCustomSpeedMultiply) {
	marks("shoot", 0.5, {0.5});
	player.set_speed_scale(2.0);
	player.play("shoot", 1.5); // three times as fast: ends after 10 ticks
	run(12);
	EXPECT_EQ(log, (std::vector<std::string>{"shoot 0.50@10", "finished shoot@10"}));
}

// The second `play`, at tick 10, must change nothing: the key at 0 is not repeated and the end
// still comes at tick 30. Once the animation has ended, the same call starts it from the
// beginning.
TEST_F(AnimationPlayerFixture, PlayingTheSameAnimationDoesNotRestartItUnlessItEnded) {
	marks("shoot", 0.5, {0.0});
	player.play("shoot");
	run(10);
	player.play("shoot");
	run(20);
	EXPECT_EQ(log, (std::vector<std::string>{"shoot 0.00@1", "finished shoot@30"}));
	player.play("shoot");
	run(1);
	EXPECT_EQ(log.back(), "shoot 0.00@31");
}

// "a" ends at tick 15 and "b" takes over from there, but its key at 0 waits for the next step,
// tick 16. Its 0.25 s count from tick 15, so it ends at tick 30.
TEST_F(AnimationPlayerFixture, QueuedAnimationStartsWhenTheCurrentOneFinishes) {
	marks("a", 0.25, {0.0, 0.25});
	marks("b", 0.25, {0.0});
	player.play("a");
	player.queue("b");
	EXPECT_EQ(player.get_queue(), std::vector<std::string>{"b"});
	run(40);
	EXPECT_EQ(log, (std::vector<std::string>{
						   "a 0.00@1", "a 0.25@15", "finished a@15", "b 0.00@16", "finished b@30"}));
	EXPECT_TRUE(player.get_queue().empty());
}

// What a handler starts takes precedence over the queue. "idle" loops and so never ends by itself,
// which leaves "b" waiting until `stop` clears it.
TEST_F(AnimationPlayerFixture, FinishedHandlerThatPlaysAnotherAnimationKeepsTheQueue) {
	marks("shoot", 0.25, {});
	marks("idle", 1.0, {0.0}, true);
	marks("b", 0.25, {0.0});
	player.animation_finished.connect([this](const std::string& name) {
		if (name == "shoot") {
			player.play("idle");
		}
	});
	player.play("shoot");
	player.queue("b");
	run(20);
	EXPECT_EQ(player.get_current_animation(), "idle");
	EXPECT_EQ(player.get_queue(), std::vector<std::string>{"b"});
	// Stopping drops the queue.
	player.stop();
	EXPECT_TRUE(player.get_queue().empty());
}

// The key at 0.25 is jumped over and lost. The one at 0.5 carries tick 2, which shows that it
// fires in the step after `seek` and not inside the call.
TEST_F(AnimationPlayerFixture, SeekSkipsTheKeysInBetweenAndLandsOnTheOneAtItsTime) {
	marks("shoot", 1.0, {0.0, 0.25, 0.5, 0.75});
	player.play("shoot");
	run(1);
	player.seek(0.5);
	run(1);
	EXPECT_EQ(log, (std::vector<std::string>{"shoot 0.00@1", "shoot 0.50@2"}));
	EXPECT_NEAR(player.get_current_animation_position(), 0.5 + TICK, 1e-9);
	player.seek(2.0); // held at the length: the end fires next
	run(1);
	EXPECT_EQ(log.back(), "finished shoot@3");
}

TEST_F(AnimationPlayerFixture, ValueTracksBlendOrHoldTheirKeys) {
	auto& sprite = unit.add_child(std::make_unique<engine::Node2D>());
	sprite.set_name("Sprite");
	auto animation = std::make_shared<Animation>();
	animation->set_length(1.0);
	// Keys are added latest first on purpose of the check: the blend must follow their times, not
	// the order of the calls.
	animation->add_value_track("Sprite", &engine::Node2D::set_position)
			.add_key(0.5, Vector2(10.0, 0.0))
			.add_key(0.0, Vector2(0.0, 0.0));
	animation->add_value_track("Sprite", &engine::CanvasItem::set_visible)
			.add_key(0.0, true)
			.add_key(0.5, false);
	// Transition and ease are given with the first key and shape the way from it to the next one.
	// The cast relies on the path "Sprite" naming a `Node2D`.
	animation->add_value_track<double>("Sprite", [](engine::Node& node, const double& value) {
		static_cast<engine::Node2D&>(node).set_rotation(value);
	}).add_key(0.0, 0.0, engine::Transition::QUAD, engine::Ease::IN).add_key(1.0, 1.0);
	player.add_animation("walk", animation);
	player.play("walk");
	// At 0.25 s, position is halfway between its keys at 0 and 0.5, so x is 5. Rotation eases in
	// quadratically: 0.25 * 0.25 = 0.0625. A flag cannot be blended and keeps its first key's
	// value until 0.5 s.
	run(15);
	EXPECT_NEAR(sprite.get_position().x, 5.0, 1e-9);
	EXPECT_TRUE(sprite.is_visible());
	EXPECT_NEAR(sprite.get_rotation(), 0.0625, 1e-9);
	sprite.set_visible(true);
	run(15);
	EXPECT_EQ(sprite.get_position(), Vector2(10.0, 0.0));
	EXPECT_FALSE(sprite.is_visible());
	// A held value is set when its key is reached, not every frame.
	sprite.set_visible(true);
	run(5);
	EXPECT_TRUE(sprite.is_visible());
	// With `true` the values are applied within the call, so they can be checked without another
	// tick.
	player.seek(0.25, true);
	EXPECT_NEAR(sprite.get_position().x, 5.0, 1e-9);
	EXPECT_TRUE(sprite.is_visible());
}

// The logging track was added first, so its key at 0.25 is heard before the one that switches to
// "idle". The key at 0.5 lies within the 0.6 s advance but must be dropped, along with the
// finished signal. The tick is 0 as no step was run.
TEST_F(AnimationPlayerFixture, KeyThatChangesTheAnimationDropsTheRestOfTheAdvance) {
	auto animation = marks("shoot", 0.5, {0.0, 0.25, 0.5});
	marks("idle", 1.0, {}, true);
	animation->add_method_track(".").add_key(0.25, [this](engine::Node&) { player.play("idle"); });
	player.play("shoot");
	player.advance(0.6);
	EXPECT_EQ(player.get_current_animation(), "idle");
	EXPECT_EQ(log, (std::vector<std::string>{"shoot 0.00@0", "shoot 0.25@0"}));
}

// The pause holds the position at exactly 0.25 from tick 15 to tick 20. The remaining 0.25 s take
// 15 ticks, so the end comes at tick 35, and the key that paused must not be heard or run again.
TEST_F(AnimationPlayerFixture, PausedKeyDoesNotFireAgainOnResume) {
	auto animation = marks("shoot", 0.5, {0.25, 0.5});
	animation->add_method_track(".").add_key(0.25, [this](engine::Node&) { player.pause(); });
	player.play("shoot");
	run(20);
	EXPECT_FALSE(player.is_playing());
	EXPECT_DOUBLE_EQ(player.get_current_animation_position(), 0.25);
	player.play();
	run(20);
	EXPECT_EQ(log, (std::vector<std::string>{"shoot 0.25@15", "shoot 0.50@35", "finished shoot@35"}));
}

// The unit is the player's parent, so the player goes with it, yet the finished signal of that
// tick must still arrive. `unit` and `player` dangle afterwards: only the tree and the log may be
// read.
TEST_F(AnimationPlayerFixture, LastKeyMayFreeTheUnit) {
	auto animation = std::make_shared<Animation>();
	animation->set_length(0.5);
	animation->add_method_track(".").add_key(0.5, &engine::Node::queue_free);
	player.add_animation("death", animation);
	player.play("death");
	run(40);
	EXPECT_EQ(tree.root().get_child_count(), 0);
	EXPECT_EQ(log, std::vector<std::string>{"finished death@30"});
}

TEST_F(AnimationPlayerFixture, HoldsWhileTheTreeIsPausedAndCanFollowTheFixedRate) {
	marks("shoot", 0.5, {0.5});
	player.play("shoot");
	tree.set_pause(true);
	run(60);
	EXPECT_TRUE(log.empty());
	tree.set_pause(false);
	player.set_process_callback(AnimationPlayer::ProcessCallback::PHYSICS);
	// 40 frames would be plenty to reach the end at 0.5 s, but in physics mode frames must not
	// advance the player. The 30 physics steps then bring the key and the finished signal, two
	// entries.
	for (int i = 0; i < 40; ++i) {
		tree.process_frame(TICK);
	}
	EXPECT_TRUE(log.empty());
	for (int i = 0; i < 30; ++i) {
		tree.physics_step(TICK);
	}
	EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimationPlayerFixture, AutoplayStartsWhenReady) {
	auto second = std::make_unique<AnimationPlayer>();
	auto animation = std::make_shared<Animation>();
	animation->set_length(0.1);
	animation->add_method_track(".").add_key(0.0, &Shooter::shoot);
	second->add_animation("idle", animation);
	// Has to be set, and the animation added, before the player enters the tree, since becoming
	// ready is what starts it.
	second->autoplay = "idle";
	unit.add_child(std::move(second)); // ready at once: the tree is running
	run(1);
	EXPECT_EQ(log, std::vector<std::string>{"shoot@1"});
}

TEST_F(AnimationPlayerFixture, BadRequestsAreLoggedAndIgnored) {
	engine::LogCapture capture;
	auto animation = std::make_shared<Animation>();
	animation->set_length(0.5);
	animation->add_method_track("Missing").add_key(0.0, &Shooter::shoot);
	// ".." is the tree's root, a plain Node.
	animation->add_value_track("..", &engine::Node2D::set_position).add_key(0.0, Vector2(1.0, 1.0));
	// The path leads to the unit, which is no `AnimationPlayer`, so the call must be refused; had
	// it gone through, the animation would not reach its end at tick 30.
	animation->add_method_track(".").add_key(0.1, &AnimationPlayer::stop); // a key for another class
	player.add_animation("broken", animation);
	player.play("nothing");
	player.queue("nothing");
	EXPECT_FALSE(player.is_playing());
	player.play("broken");
	run(40);
	// The faulty tracks are passed over one by one while the clock runs on, so the end is the only
	// entry.
	EXPECT_TRUE(log.size() == 1u && log[0] == "finished broken@30");
	EXPECT_TRUE(capture.contains("AnimationPlayer: no animation 'nothing'"));
	EXPECT_TRUE(capture.contains("AnimationPlayer: no node 'Missing'"));
	EXPECT_TRUE(capture.contains("which a track of 'broken' cannot set"));
	EXPECT_TRUE(capture.contains("Animation: a method key wants a AnimationPlayer"));
}

// Removal at tick 5 ends the playback silently: neither the key at 0.5 s nor a finished signal may
// follow.
TEST_F(AnimationPlayerFixture, RemovingThePlayingAnimationStopsIt) {
	marks("shoot", 0.5, {0.5});
	player.play("shoot");
	run(5);
	player.remove_animation("shoot");
	run(40);
	EXPECT_FALSE(player.is_playing());
	EXPECT_FALSE(player.has_animation("shoot"));
	EXPECT_TRUE(log.empty());
}
