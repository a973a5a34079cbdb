/*
 * Checks easing curves and the tween class, mostly by running a real scene tree in ticks of 1/60 s
 * and reading positions, rotations and callback counts at chosen ticks. The easing tests call
 * apply_easing directly; the others share a fixture whose tween is a child of the node it usually
 * moves, so stepping the tree is what advances it. Each test queues tweeners and callbacks first
 * and sees their effect only as the tree runs. Expected values follow from exact tick counts, so a
 * tween that starts a tick late or loses time between steps shows up as a wrong number.
 */
#include "engine/core/tween.h"

#include "engine/core/easing.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Ease;
using engine::Transition;
using engine::Vector2;

namespace {

// The durations used below are whole numbers of ticks: 0.1 s is 6, 0.25 s is 15 and 0.5 s is 30.
// Steps therefore end on a tick, and halfway values can be worked out by hand.
constexpr double TICK = 1.0 / 60.0;

void run(engine::SceneTree& tree, int frames) {
	for (int i = 0; i < frames; ++i) {
		tree.step(TICK);
	}
}

// A node with a tween child, the way weapons and labels hold theirs.
struct TweenFixture : ::testing::Test {
	// Declared first because the references below are initialised from it and point to nodes it
	// owns. Once a test has freed owner, both owner and tween dangle and must not be used again.
	engine::SceneTree tree;
	engine::Node2D& owner = tree.root().add_child(std::make_unique<engine::Node2D>());
	engine::Tween& tween = owner.add_child(std::make_unique<engine::Tween>());

	// Queues on the fixture's tween whichever node is moved, and returns the tweener itself so a
	// test can still set its curve, delay or relative mode before the first tick.
	engine::Tween::ValueTweener<Vector2>& move(engine::Node2D& node, Vector2 to, double seconds) {
		return tween.tween_property(&node, &engine::Node2D::get_position, &engine::Node2D::set_position, to, seconds);
	}
	engine::Tween::ValueTweener<double>& turn(engine::Node2D& node, double to, double seconds) {
		return tween.tween_property(&node, &engine::Node2D::get_rotation, &engine::Node2D::set_rotation, to, seconds);
	}
};

} // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
	const Transition transitions[] = {Transition::LINEAR, Transition::SINE, Transition::QUAD, Transition::CUBIC,
			Transition::QUART, Transition::QUINT, Transition::EXPO, Transition::CIRC, Transition::ELASTIC,
			Transition::BACK, Transition::BOUNCE};
	const Ease eases[] = {Ease::IN, Ease::OUT, Ease::IN_OUT, Ease::OUT_IN};
	for (Transition transition : transitions) {
		for (Ease ease : eases) {
			SCOPED_TRACE(std::to_string(static_cast<int>(transition)) + "/" + std::to_string(static_cast<int>(ease)));
			EXPECT_NEAR(engine::apply_easing(transition, ease, 0.0), 0.0, 1e-12);
			EXPECT_NEAR(engine::apply_easing(transition, ease, 1.0), 1.0, 1e-12);
			EXPECT_NEAR(engine::apply_easing(transition, ease, -0.5), 0.0, 1e-12); // clamped
			EXPECT_NEAR(engine::apply_easing(transition, ease, 1.5), 1.0, 1e-12);
			if (ease == Ease::IN_OUT || ease == Ease::OUT_IN) {
				// These two eases join two half-curves, each scaled to half the height, so they
				// meet at 0.5 for each transition, even those that overshoot.
				EXPECT_NEAR(engine::apply_easing(transition, ease, 0.5), 0.5, 1e-12);
			}
		}
	}
}

TEST(Easing, CurvesHaveTheirShape) {
	struct Case {
		Transition transition;
		Ease ease;
		double t;
		double expected;
	};
	// Worked by hand: CUBIC out at 0.5 is 1 - 0.5^3 = 0.875. EXPO out is 1 - (2^5 - 1) / (2^10 -
	// 1), about 0.9697, a scaled form that reaches 0 and 1 exactly. QUAD out-in at 0.25 is halfway
	// through its out half, 0.75, scaled down to 0.375.
	const Case cases[] = {
			{Transition::LINEAR, Ease::IN, 0.3, 0.3},
			{Transition::QUAD, Ease::IN, 0.5, 0.25},
			{Transition::CUBIC, Ease::OUT, 0.5, 0.875},
			{Transition::EXPO, Ease::OUT, 0.5, 1.0 - 31.0 / 1023.0},
			{Transition::SINE, Ease::IN_OUT, 0.25, 0.5 * (1.0 - std::sqrt(0.5))},
			{Transition::QUAD, Ease::OUT_IN, 0.25, 0.375},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(static_cast<int>(c.transition)) + " at " + std::to_string(c.t));
		EXPECT_NEAR(engine::apply_easing(c.transition, c.ease, c.t), c.expected, 1e-9);
	}
	// Back pulls back before it starts; elastic overshoots before it settles.
	EXPECT_LT(engine::apply_easing(Transition::BACK, Ease::IN, 0.2), 0.0);
	EXPECT_GT(engine::apply_easing(Transition::ELASTIC, Ease::OUT, 0.2), 1.0);
}

TEST_F(TweenFixture, ReachesItsValueOnTimeThenCallsBackAndFinishes) {
	std::vector<std::string> events;
	move(owner, Vector2(10.0, 0.0), 0.5);
	// The callback is a step of its own after the move. It records x at the moment it is called,
	// which proves that the final value was written before it ran.
	tween.tween_callback([&] { events.push_back("callback at x=" + std::to_string(owner.get_position().x)); });
	tween.finished.connect([&] { events.push_back("finished"); });

	run(tree, 15);
	EXPECT_NEAR(owner.get_position().x, 5.0, 1e-9); // linear by default
	run(tree, 14);
	// 29 of 30 ticks done, so x is about 9.67 and nothing may have fired yet.
	EXPECT_LT(owner.get_position().x, 10.0);
	EXPECT_TRUE(events.empty());
	run(tree, 1); // the 30th tick: 0.5 s
	EXPECT_EQ(owner.get_position(), Vector2(10.0, 0.0));
	// The last value, the callback and the finished signal all fall in the same tick, in that
	// order.
	EXPECT_EQ(events, (std::vector<std::string>{"callback at x=10.000000", "finished"}));
	EXPECT_FALSE(tween.is_running());
	// More ticks on a finished tween must neither repeat the callback nor emit finished again.
	run(tree, 30);
	EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenFixture, EasingShapesTheMove) {
	move(owner, Vector2(100.0, 0.0), 1.0).set_trans(Transition::EXPO).set_ease(Ease::OUT);
	run(tree, 30);
	// Halfway in time gives 100 x 0.9697, about 96.97; a linear move would be at 50.
	EXPECT_NEAR(owner.get_position().x, 100.0 * (1.0 - 31.0 / 1023.0), 1e-6);
}

TEST_F(TweenFixture, StepsRunInSequenceAndParallelTweenersTogether) {
	auto& other = tree.root().add_child(std::make_unique<engine::Node2D>());
	move(owner, Vector2(10.0, 0.0), 0.5);
	turn(owner, 1.0, 0.5);                                        // own step: after the move
	tween.parallel().tween_property(&other, &engine::Node2D::get_position, &engine::Node2D::set_position,
			Vector2(0.0, 4.0), 0.25);                             // beside the turn
	run(tree, 30);
	EXPECT_EQ(owner.get_position(), Vector2(10.0, 0.0));
	// The move used up all 30 ticks, so the second step has no time yet and both of its tweeners
	// are still at their start.
	EXPECT_NEAR(owner.get_rotation(), 0.0, 1e-9);
	EXPECT_NEAR(other.get_position().y, 0.0, 1e-9);
	run(tree, 15);
	EXPECT_NEAR(owner.get_rotation(), 0.5, 1e-9);
	// The shorter tweener is done after 15 ticks and holds its value while the turn beside it goes
	// on for another 15.
	EXPECT_EQ(other.get_position(), Vector2(0.0, 4.0));
	run(tree, 15);
	EXPECT_DOUBLE_EQ(owner.get_rotation(), 1.0);
	EXPECT_FALSE(tween.is_running());
}

TEST_F(TweenFixture, ParallelModeJoinsEveryTweenerUntilChained) {
	int calls = 0;
	// Unlike parallel(), which is called before each tweener it concerns, this mode stays on for
	// the tweeners that follow; chain() below opens a new step in spite of it.
	tween.set_parallel();
	move(owner, Vector2(10.0, 0.0), 0.5);
	turn(owner, 1.0, 0.25);
	tween.chain().tween_callback([&] { ++calls; });
	run(tree, 15);
	EXPECT_DOUBLE_EQ(owner.get_rotation(), 1.0);
	EXPECT_NEAR(owner.get_position().x, 5.0, 1e-9);
	EXPECT_EQ(calls, 0); // waits for the longest tweener of the step
	run(tree, 15);
	EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, EachStepStartsFromWhereThePreviousLeftOff) {
	owner.set_position(Vector2(2.0, 0.0));
	const Vector2 rest = owner.get_position();
	// Relative to the 2 read when the step starts: the target is 2 - 3 = -1, reached after 6
	// ticks.
	move(owner, Vector2(-3.0, 0.0), 0.1).as_relative(); // recoil
	move(owner, Vector2(20.0, 0.0), 0.2);               // strike
	move(owner, rest, 0.2);                             // back
	std::vector<double> seen;
	// The four steps take 6 + 12 + 12 + 6 = 36 ticks, which is what the three runs below add up
	// to. The method gets values going down from 1 to 0.
	tween.tween_method(&owner, [&](double v) { seen.push_back(v); }, 1.0, 0.0, 0.1);
	run(tree, 6);
	EXPECT_NEAR(owner.get_position().x, -1.0, 1e-9);
	run(tree, 1);
	// The strike covers 21 units, from -1 to 20, in 12 ticks, so one tick adds 1.75. A start value
	// read when the tweener was queued would have been 2.
	EXPECT_NEAR(owner.get_position().x, -1.0 + 21.0 / 12.0, 1e-9); // one tick into the strike
	run(tree, 29);
	EXPECT_EQ(owner.get_position(), rest);
	ASSERT_FALSE(seen.empty());
	EXPECT_DOUBLE_EQ(seen.back(), 0.0);
	EXPECT_GT(seen.front(), 0.0);
}

TEST_F(TweenFixture, DelayHoldsATweenerBack) {
	// The delay comes on top of the duration: 15 ticks of waiting and 30 of moving, 45 in all,
	// which puts tick 30 halfway.
	move(owner, Vector2(10.0, 0.0), 0.5).set_delay(0.25);
	run(tree, 15);
	EXPECT_EQ(owner.get_position(), Vector2());
	run(tree, 15);
	EXPECT_NEAR(owner.get_position().x, 5.0, 1e-9);
	run(tree, 15);
	EXPECT_EQ(owner.get_position(), Vector2(10.0, 0.0));
}

TEST_F(TweenFixture, FreedTargetStopsTheTweenWithoutTouchingIt) {
	auto* target = &tree.root().add_child(std::make_unique<engine::Node2D>());
	int calls = 0, setter_calls_after_free = 0, finished = 0;
	bool freed = false;
	tween.tween_property(target, &engine::Node2D::get_position, &engine::Node2D::set_position, Vector2(10.0, 0.0), 1.0);
	// The target is named as receiver although the lambda touches only locals, so a call made
	// after the node is gone is counted here instead of failing inside the node.
	tween.parallel().tween_method(target, [&](double) { setter_calls_after_free += freed ? 1 : 0; }, 0.0, 1.0, 1.0);
	tween.tween_callback([&] { ++calls; });
	tween.finished.connect([&] { ++finished; });
	run(tree, 10);
	target->queue_free();
	run(tree, 1); // still readable during this frame, freed at its end
	freed = true;
	run(tree, 90); // a use of the freed node here would be caught by the address checker
	EXPECT_EQ(setter_calls_after_free, 0);
	EXPECT_EQ(calls, 0);
	// A tween that stops because its target is gone has not finished: the later callback is
	// skipped and the signal stays silent.
	EXPECT_EQ(finished, 0);
	EXPECT_FALSE(tween.is_running());
}

TEST_F(TweenFixture, FreedCallbackReceiverStopsTheTween) {
	auto* receiver = &tree.root().add_child(std::make_unique<engine::Node2D>());
	int later = 0;
	tween.tween_interval(0.25);
	tween.tween_callback(receiver, &engine::Node2D::queue_free); // would touch the freed node
	tween.tween_callback([&] { ++later; });
	// The receiver is freed on the first tick, well before the interval ends on tick 15. The whole
	// tween has to stop, including the later callback that has no receiver.
	receiver->queue_free();
	run(tree, 30);
	EXPECT_EQ(later, 0);
	EXPECT_FALSE(tween.is_running());
}

TEST_F(TweenFixture, IsFreedWithItsNode) {
	int calls = 0;
	move(owner, Vector2(10.0, 0.0), 0.5);
	tween.tween_callback([&] { ++calls; });
	run(tree, 10);
	// The tween goes with its parent after 10 of 30 ticks, so its callback never comes due. Only
	// the tree may be used from here on.
	owner.queue_free();
	run(tree, 60);
	EXPECT_EQ(calls, 0);
	EXPECT_EQ(tree.root().get_child_count(), 0);
}

TEST_F(TweenFixture, LoopsRepeatTheSequenceReadingStartValuesAgain) {
	int calls = 0, finished = 0;
	tween.set_loops(3);
	// Being relative, each round adds 10 to wherever the last one ended: 10, 20, 30. A start value
	// kept from the first round would end at 10.
	move(owner, Vector2(10.0, 0.0), 0.25).as_relative();
	tween.tween_callback([&] { ++calls; });
	tween.finished.connect([&] { ++finished; });
	run(tree, 15);
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(tween.get_loops_done(), 1);
	run(tree, 60);
	EXPECT_EQ(owner.get_position(), Vector2(30.0, 0.0));
	EXPECT_EQ(calls, 3);
	// The signal marks the end of the last loop, not of each one. The run goes on for 30 ticks
	// past the 45 needed, so a fourth loop would show as well.
	EXPECT_EQ(finished, 1);
}

TEST_F(TweenFixture, EndlessLoopRunsUntilKilled) {
	int calls = 0;
	// Zero means no end. Each round takes 6 ticks, so 60 ticks hold exactly 10 calls; a single
	// tick lost per round would leave only 8.
	tween.set_loops(0);
	tween.tween_interval(0.1);
	tween.tween_callback([&] { ++calls; });
	run(tree, 60);
	EXPECT_EQ(calls, 10);
	tween.kill();
	run(tree, 60);
	EXPECT_EQ(calls, 10);
}

TEST_F(TweenFixture, EndlessLoopThatTakesNoTimeIsStoppedNotHung) {
	engine::LogCapture log;
	int calls = 0;
	tween.set_loops(0);
	// A callback takes no time, so an endless loop of nothing else could go round for ever inside
	// one step. The tween must give up within that step and log why; up to two rounds are allowed
	// before it does.
	tween.tween_callback([&] { ++calls; });
	run(tree, 1);
	EXPECT_FALSE(tween.is_running());
	EXPECT_LE(calls, 2);
	EXPECT_TRUE(log.contains("Tween: a loop that never ends takes no time"));
}

TEST_F(TweenFixture, KillStopsWithoutFinishingAndTheNextSequenceStartsAfresh) {
	int finished = 0;
	tween.finished.connect([&] { ++finished; });
	tween.set_loops(0).set_trans(Transition::EXPO);
	move(owner, Vector2(10.0, 0.0), 0.5);
	run(tree, 15);
	tween.kill();
	// Read back rather than worked out, because the position after 15 ticks depends on the EXPO
	// curve.
	const Vector2 held = owner.get_position();
	run(tree, 30);
	EXPECT_EQ(owner.get_position(), held);
	EXPECT_EQ(finished, 0);

	// A new sequence on the same tween: default settings (one loop, linear).
	move(owner, held + Vector2(10.0, 0.0), 0.5);
	run(tree, 15);
	EXPECT_NEAR(owner.get_position().x, held.x + 5.0, 1e-9);
	run(tree, 15);
	// The connection made before kill() still works. The signal can come only because the endless
	// loop setting was dropped together with the old sequence.
	EXPECT_EQ(finished, 1);
	EXPECT_FALSE(tween.is_running());
}

TEST_F(TweenFixture, CallbackMayKillOrRebuildItsOwnTween) {
	int rebuilt = 0;
	// The callback clears the steps while it is itself being run as one of them, then queues a new
	// one. That one must run, and only once, within the two ticks.
	tween.tween_callback([&] {
		tween.kill();
		tween.tween_callback([&] { ++rebuilt; });
	});
	run(tree, 2);
	EXPECT_EQ(rebuilt, 1);

	// Its owner freed by its callback: nothing after it runs.
	int after = 0;
	// queue_free leaves the node in place until the end of the frame, and the next callback is due
	// in the same tick, so the tween has to notice the pending free and stop by itself.
	tween.tween_callback(&owner, &engine::Node::queue_free);
	tween.tween_callback([&] { ++after; });
	run(tree, 2);
	EXPECT_EQ(after, 0);
	EXPECT_EQ(tree.root().get_child_count(), 0);
}

TEST_F(TweenFixture, PauseStopAndPlay) {
	move(owner, Vector2(10.0, 0.0), 0.5);
	run(tree, 15);
	tween.pause();
	run(tree, 30);
	EXPECT_NEAR(owner.get_position().x, 5.0, 1e-9);
	// Playing after a pause keeps the time already spent: 15 ticks before and 15 after make up the
	// full 30.
	tween.play();
	run(tree, 15);
	EXPECT_EQ(owner.get_position(), Vector2(10.0, 0.0));

	// After finishing, play() replays from the start, reading the start value again.
	owner.set_position(Vector2(4.0, 0.0));
	tween.play();
	run(tree, 15);
	// Halfway from 4 to 10. With the start value of the first run, 0, it would be 5.
	EXPECT_NEAR(owner.get_position().x, 7.0, 1e-9);
	// Unlike pause(), this rewinds while leaving the node where it is. Had the elapsed time been
	// kept, the last 15 ticks would end at 10 and not at 8.5.
	tween.stop();
	run(tree, 30);
	EXPECT_NEAR(owner.get_position().x, 7.0, 1e-9);
	tween.play(); // from the start again: 7 -> 10
	run(tree, 15);
	EXPECT_NEAR(owner.get_position().x, 8.5, 1e-9);
}

TEST_F(TweenFixture, HoldsWhileTheTreeIsPausedUnlessSetToRunAlways) {
	auto& always_owner = tree.root().add_child(std::make_unique<engine::Node2D>());
	auto& always = always_owner.add_child(std::make_unique<engine::Tween>());
	// Set on the tween, not on the node it moves: the tween's own mode decides whether it runs in
	// a paused tree.
	always.set_process_mode(engine::ProcessMode::ALWAYS);
	move(owner, Vector2(10.0, 0.0), 0.5);
	always.tween_property(&always_owner, &engine::Node2D::get_position, &engine::Node2D::set_position,
			Vector2(10.0, 0.0), 0.5);
	tree.set_pause(true);
	run(tree, 15);
	EXPECT_EQ(owner.get_position(), Vector2());
	EXPECT_NEAR(always_owner.get_position().x, 5.0, 1e-9);
}

TEST_F(TweenFixture, FixedRateTweenAdvancesOnlyWithTheFixedRateUpdate) {
	tween.set_process_callback(engine::Tween::ProcessCallback::PHYSICS);
	move(owner, Vector2(10.0, 0.0), 0.5);
	for (int i = 0; i < 10; ++i) {
		// Plain frames must add nothing. If they counted, the 10 here and the 15 fixed steps below
		// would bring x to about 8.33 instead of 5.
		tree.process_frame(TICK);
	}
	EXPECT_EQ(owner.get_position(), Vector2());
	for (int i = 0; i < 15; ++i) {
		tree.physics_step(TICK);
	}
	EXPECT_NEAR(owner.get_position().x, 5.0, 1e-9);
}

TEST_F(TweenFixture, TweensColours) {
	auto& sprite = owner.add_child(std::make_unique<engine::Node2D>());
	// The getter and setter are members of the base CanvasItem while the target is a Node2D, so
	// this also checks that inherited accessors are accepted. The target is a child of the tween's
	// parent, not the parent itself.
	tween.tween_property(&sprite, &engine::CanvasItem::get_modulate, &engine::CanvasItem::set_modulate,
			engine::Color(1.0, 1.0, 1.0, 0.0), 0.5);
	run(tree, 15);
	EXPECT_NEAR(sprite.modulate.a, 0.5, 1e-9);
	run(tree, 15);
	EXPECT_EQ(sprite.modulate, engine::Color(1.0, 1.0, 1.0, 0.0));
}
