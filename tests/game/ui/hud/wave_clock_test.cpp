/*
 * Checks the countdown label, the timer that ticks through a wave's last seconds, and the wave
 * clock that drives that timer itself. Tests put a one-shot clock in the tree, advance it in
 * frames of a sixtieth of a second, and read the label's text and colour or the sounds queued in
 * the SoundManager. For the tick timer alone, the fixture plays the clock's part: it reports the
 * time left before each frame and passes the timeout on. The last test leaves that work to the
 * real wave clock.
 */
#include "game/singletons/sound_manager.h"
#include "game/ui/hud/tick_timer.h"
#include "game/ui/hud/ui_wave_timer_label.h"
#include "game/ui/hud/wave_timer.h"
#include "tests/game/ui/hud/hud_fixture.h"

#include "engine/core/silent_audio_server.h"
#include "engine/core/timer.h"

namespace {

using game::TickTimer;
using game::UIWaveTimerLabel;

constexpr double TICK = 1.0 / 60.0;

class WaveClockTest : public hud_test::HudFixture {
protected:
	// The tree owns the timer, so the reference is good until the timer is removed from the root.
	// One-shot keeps it from starting over when it runs out.
	engine::Timer& clock(double seconds) {
		auto& timer = tree.root().add_child(std::make_unique<engine::Timer>());
		timer.one_shot = true;
		timer.set_wait_time(seconds);
		timer.start();
		return timer;
	}
	UIWaveTimerLabel& label(engine::Timer& timer) {
		auto& made = tree.root().add_child(std::make_unique<UIWaveTimerLabel>());
		made.wave_timer = &timer;
		return made;
	}
	// Runs `seconds` of frames.
	void run_for(double seconds) {
		// Adding 0.5 rounds to the nearest frame, so a product such as 9.9 * 60 that lands just
		// under 594 does not lose a frame to truncation.
		for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
			tree.process_frame(TICK);
		}
	}
};

TEST_F(WaveClockTest, TheLabelShowsTheSecondsLeftRoundedUp) {
	struct Case {
		double left;
		const char* shown;
	};
	// A started second counts as whole, so 0.01 shows 1, while 60.0 stays 60. Zero and negative
	// times both show 0.
	for (Case c : {Case{59.2, "60"}, Case{60.0, "60"}, Case{0.01, "1"}, Case{0.0, "0"}, Case{-1.0, "0"}}) {
		EXPECT_EQ(UIWaveTimerLabel::seconds_text(c.left), c.shown) << c.left;
	}
	engine::Timer& timer = clock(59.2);
	UIWaveTimerLabel& shown = label(timer);
	// A frame of no length lets the label refresh without moving the clock off 59.2.
	tree.process_frame(0.0);
	EXPECT_EQ(shown.get_text(), "60");
}

TEST_F(WaveClockTest, TheLabelTurnsBlueOnceAtHalfTimeOnlyWithAHalfWaveConversion) {
	for (bool converts : {false, true}) {
		SCOPED_TRACE(converts);
		start_run(2);
		if (converts) {
			// Given to the second of two players before the label is made: one player with the
			// effect is enough to switch the colour change on.
			game::RunData::get().get_player_effects(1)["convert_stats_half_wave"] =
					engine::VariantList{engine::VariantList{"stat_armor", 1}};
		}
		engine::Timer& timer = clock(20.0);
		UIWaveTimerLabel& shown = label(timer);
		tree.process_frame(TICK);
		EXPECT_EQ(shown.change_color_on_half_wave, converts);
		// With the frame above this makes 595 frames, about 9.92 s, so a little more than half of
		// the 20 s is still left.
		run_for(9.9);
		EXPECT_FALSE(shown.color_changed);
		// Twelve more frames bring the total to about 10.12 s, just past half time.
		run_for(0.2);
		EXPECT_EQ(shown.color_changed, converts);
		const engine::Color expected = converts ? UIWaveTimerLabel::HALF_WAVE_COLOR : engine::Color(1, 1, 1, 1);
		EXPECT_EQ(shown.modulate, expected);
		// Once: whatever colour the wave controller gives it afterwards stays.
		shown.set_modulate(engine::Color(1, 0, 0, 1));
		// Sixty more frames past half time would paint the label blue again if the change were
		// applied on every frame.
		run_for(1.0);
		EXPECT_EQ(shown.modulate, engine::Color(1, 0, 0, 1));
		// Both nodes go before the next pass, which makes its own clock and label.
		tree.root().remove_child(shown);
		tree.root().remove_child(timer);
	}
}

TEST_F(WaveClockTest, TheLabelFreezesWhenTheRunIsLostAndWithoutAClock) {
	engine::Timer& timer = clock(30.0);
	UIWaveTimerLabel& shown = label(timer);
	// 150 frames leave 27.5 s, shown as 28.
	run_for(2.5);
	EXPECT_EQ(shown.get_text(), "28");
	shown.is_run_lost = true;
	// The clock itself runs on to 24.5 s, which would read 25; the lost run is what holds the
	// text.
	run_for(3.0);
	EXPECT_EQ(shown.get_text(), "28");
	// Cleared first, so that the missing clock alone can explain the frozen text below.
	shown.is_run_lost = false;
	tree.root().remove_child(timer); // the clock is gone: nothing to read
	run_for(0.5);
	EXPECT_EQ(shown.get_text(), "28");
}

class TickTimerTest : public WaveClockTest {
protected:
	void SetUp() override {
		WaveClockTest::SetUp();
		// The audio server is in place before the scene with the tick timer is opened.
		tree.add_server(std::make_unique<engine::SilentAudioServer>(test::content_dir()));
		engine::Node& scene = open("scenes/ui/hud/tick_timer.json");
		ticks = dynamic_cast<TickTimer*>(&scene);
		ASSERT_NE(ticks, nullptr);
		ticks->tick_started.connect([this] { ++started; });
	}
	// A wave clock of `seconds` reporting to the tick timer at the fixed rate
	// for `run` seconds; the tick timer stops when the clock runs out.
	void follow(double seconds, double run) {
		engine::Timer& timer = clock(seconds);
		timer.timeout.connect([this] { ticks->on_wave_clock_timeout(); });
		for (int i = 0; i < static_cast<int>(run * 60.0 + 0.5); ++i) {
			// The time left is reported before the frame runs, so the tick timer sees the value
			// from the frame's start.
			ticks->follow_wave_clock(timer.get_time_left());
			tree.process_frame(TICK);
		}
	}
	TickTimer* ticks = nullptr;
	int started = 0;
};

TEST_F(TickTimerTest, StartsBelowSixSecondsNotAtSixAndAHalf) {
	EXPECT_EQ(ticks->tick_sounds.size(), 2u);
	ticks->follow_wave_clock(6.5);
	// The limit itself does not count: 6.0 leaves the timer stopped, and 5.9 starts it.
	ticks->follow_wave_clock(6.0);
	EXPECT_TRUE(ticks->is_stopped());
	ticks->follow_wave_clock(5.9);
	EXPECT_FALSE(ticks->is_stopped());
	EXPECT_DOUBLE_EQ(ticks->get_wait_time(), 1.0);
	EXPECT_EQ(started, 0); // the first tick comes a period later
}

TEST_F(TickTimerTest, TicksEverySecondToTheEndAndSignalsOnlyTheFirst) {
	// One second longer than the clock, so its timeout is delivered within the run.
	follow(8.0, 9.0);
	EXPECT_EQ(started, 1);
	EXPECT_TRUE(ticks->has_ticked());
	EXPECT_TRUE(ticks->is_stopped()); // the clock ran out
	// Started just below 6 s left, ticking with 5, 4, 3, 2 and 1 s left: each tick always
	// queued (no sound player is free here), at 0 dB with a pitch spread of 0.1.
	const auto& played = game::SoundManager::get().sounds_to_play();
	// A sixth tick would fall due only as the clock runs out, when the timeout stops the tick
	// timer.
	ASSERT_EQ(played.size(), 5u);
	for (const auto& entry : played) {
		ASSERT_NE(entry.sound, nullptr);
		EXPECT_DOUBLE_EQ(entry.volume, 0.0);
		EXPECT_DOUBLE_EQ(entry.pitch_rand, TickTimer::PITCH_RAND);
	}
}

TEST_F(TickTimerTest, NeverTicksOnTheShortClockAfterTheFinalBoss) {
	// 0.1 s is below the limit of 6, but the first tick needs a full second and the clock's
	// timeout comes long before that.
	follow(0.1, 0.5);
	EXPECT_TRUE(ticks->is_stopped());
	EXPECT_EQ(started, 0);
	EXPECT_FALSE(ticks->has_ticked());
}

// The wave clock drives its own child tick timer: no one else reports the time left.
TEST_F(TickTimerTest, TheWaveClockOwnsItsTickingAndSaysWhenItStarts) {
	// The fixture's own tick timer leaves the tree, so the sounds counted at the end come from the
	// wave clock's child.
	tree.root().remove_child(*ticks);
	auto clock = std::make_unique<game::WaveTimer>();
	clock->one_shot = true;
	clock->set_wait_time(8.0);
	std::unique_ptr<engine::Node> child = loader.load_as<engine::PackedScene>("scenes/ui/hud/tick_timer.json")->instantiate();
	child->set_name("TickTimer");
	clock->add_child(std::move(child));
	game::WaveTimer& wave = tree.root().add_child(std::move(clock));
	int forwarded = 0;
	wave.tick_started.connect([&forwarded] { ++forwarded; });
	wave.start();
	ASSERT_NE(wave.get_tick_timer(), nullptr);
	for (int i = 0; i < 60 * 2; ++i) {
		tree.step(TICK);
	}
	// 120 frames bring 8 s down to 6, the value that does not yet start the ticking.
	EXPECT_TRUE(wave.get_tick_timer()->is_stopped()); // 6 s left
	// Another 420 frames make 9 s in all, one second past the clock's end.
	for (int i = 0; i < 60 * 7; ++i) {
		tree.step(TICK);
	}
	EXPECT_EQ(forwarded, 1);
	EXPECT_TRUE(wave.is_stopped());
	EXPECT_TRUE(wave.get_tick_timer()->is_stopped());
	EXPECT_EQ(game::SoundManager::get().sounds_to_play().size(), 5u);
}

} // namespace
