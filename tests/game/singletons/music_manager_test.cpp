/*
 * Checks how MusicManager builds its playlist, moves from track to track and fades the volume. The
 * fixture writes placeholder files to a temporary folder, attaches a silent audio server and
 * advances time by calling update, so no test waits on a real clock. A track's end is simulated by
 * emitting the player's finished signal, after which the manager must pick the next track itself.
 */
#include "game/singletons/music_manager.h"

#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/music_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/silent_audio_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::MusicManager;

// Playlists are shuffled, so tests compare sorted copies; the parameter is taken by value and the
// caller's order survives.
std::vector<std::string> sorted(std::vector<std::string> list) {
	std::sort(list.begin(), list.end());
	return list;
}

// Silent audio over a content folder of placeholder tracks (never decoded without a device).
class MusicManagerTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		// The pack tracks exist on disk but are in neither list below, so they can enter a
		// playlist only through active_dlc_tracks.
		for (const char* name : {"new_a", "new_b", "old_c", "pack_d", "pack_e"}) {
			content.write(std::string("music/") + name + ".ogg", "placeholder");
		}
		audio = std::make_unique<engine::SilentAudioServer>(content.path().string());
		music().new_tracks = {"music/new_a.ogg", "music/new_b.ogg"};
		music().old_tracks = {"music/old_c.ogg"};
		music().attach_audio(audio.get());
	}
	// Runs before the fixture's members are destroyed, so the services are told to drop the audio
	// server while `audio` still exists.
	void TearDown() override { game::services().attach_audio_server(nullptr); }

	MusicManager& music() { return MusicManager::get(); }
	game::Settings& settings() { return game::services().settings(); }
	engine::MusicPlayer& player() { return audio->music(); }
	// Steps the fades in ticks of `step` seconds.
	void run(double seconds, double step = 0.1) {
		// The margin absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and
		// without it run(1.0) would make an eleventh tick.
		for (double t = 0.0; t < seconds - 1e-9; t += step) {
			music().update(step);
		}
	}

	// Declared before `audio` and therefore destroyed after it: the folder outlives the server
	// that reads from it.
	test::TempDir content;
	engine::LogCapture log;
	std::unique_ptr<engine::AudioServer> audio;
};

TEST_F(MusicManagerTest, PlaylistFollowsTheTrackSwitchesAndThePacks) {
	music().active_dlc_tracks = [] { return std::vector<std::string>{"music/pack_d.ogg"}; };
	struct Case {
		bool streamer;
		bool legacy;
		std::vector<std::string> expected;
	};
	// The streamer switch adds the new tracks, the legacy switch the old one, and the pack's track
	// joins in all four combinations.
	const std::vector<Case> cases = {
			{true, false, {"music/new_a.ogg", "music/new_b.ogg", "music/pack_d.ogg"}},
			{false, true, {"music/old_c.ogg", "music/pack_d.ogg"}},
			{true, true, {"music/new_a.ogg", "music/new_b.ogg", "music/old_c.ogg", "music/pack_d.ogg"}},
			{false, false, {"music/pack_d.ogg"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.streamer << c.legacy);
		settings().streamer_mode_tracks = c.streamer;
		settings().legacy_tracks = c.legacy;
		music().set_shuffled_tracks();
		EXPECT_EQ(sorted(music().shuffled_tracks), sorted(c.expected));
		EXPECT_TRUE(music().has_tracks_to_add());
	}
	// The last case left both switches off, so removing the pack callback takes away the only
	// remaining source.
	music().active_dlc_tracks = nullptr;
	EXPECT_FALSE(music().has_tracks_to_add());
}

TEST_F(MusicManagerTest, EachTrackRisesFromMinusTwentyToTheAskedLevel) {
	music().play(-5.0);
	ASSERT_TRUE(player().is_playing());
	EXPECT_EQ(player().stream()->path(), music().current_track());
	// Checked before any update: the track starts at -20 whatever level was asked for.
	EXPECT_DOUBLE_EQ(player().volume_db(), -20.0);
	run(0.5);
	// The rise takes one second, so half of it covers 7.5 of the 15 dB between -20 and -5.
	EXPECT_NEAR(player().volume_db(), -12.5, 1e-9);
	run(0.5);
	EXPECT_NEAR(player().volume_db(), -5.0, 1e-9);
	EXPECT_FALSE(music().is_fading());
	// The playlist was built from the new tracks (the default switches) and one was taken.
	EXPECT_EQ(music().shuffled_tracks.size(), 1u);
}

// The level given to play must outlast the track: the next one starts at -20 again and climbs back
// to -8 without being told.
TEST_F(MusicManagerTest, AnEndedTrackHandsOverAtTheSameLevel) {
	music().play(-8.0);
	run(1.0);
	const std::string first = music().current_track();
	player().finished.emit(); // silent audio never ends a track by itself
	EXPECT_NE(music().current_track(), first);
	EXPECT_DOUBLE_EQ(player().volume_db(), -20.0);
	run(1.0);
	EXPECT_NEAR(player().volume_db(), -8.0, 1e-9);
}

TEST_F(MusicManagerTest, TheSameTrackNeverPlaysTwiceInARow) {
	// Tracks are taken from the back of the list, so a playlist set by hand makes the next choice
	// predictable.
	music().shuffled_tracks = {"music/new_a.ogg"};
	music().play(0.0);
	ASSERT_EQ(music().current_track(), "music/new_a.ogg");
	// A rebuilt playlist whose last track is the one that just ended: the one before it plays.
	music().shuffled_tracks = {"music/new_b.ogg", "music/new_a.ogg"};
	music().play();
	EXPECT_EQ(music().current_track(), "music/new_b.ogg");
	// The skipped track stays in the list for later; only the one that plays is removed.
	EXPECT_EQ(music().shuffled_tracks, (std::vector<std::string>{"music/new_a.ogg"}));
	// A playlist of that one track alone replays it rather than fall silent.
	music().shuffled_tracks = {"music/new_b.ogg"};
	music().play();
	EXPECT_EQ(music().current_track(), "music/new_b.ogg");
	EXPECT_TRUE(player().is_playing());
}

TEST_F(MusicManagerTest, NothingSwitchedOnStopsTheMusic) {
	music().play(0.0);
	ASSERT_TRUE(player().is_playing());
	settings().streamer_mode_tracks = false;
	settings().legacy_tracks = false;
	// Clearing the list makes play look for tracks to add, and with both switches off and no pack
	// there are none.
	music().shuffled_tracks.clear();
	music().play();
	EXPECT_FALSE(player().is_playing());
	EXPECT_TRUE(music().shuffled_tracks.empty());
}

TEST_F(MusicManagerTest, SwitchedOnButEmptyStopsInsteadOfTakingFromNothing) {
	// The default switches still ask for new tracks, so this differs from everything being off:
	// the rebuild is wanted but yields nothing.
	music().new_tracks.clear();
	music().play(0.0);
	EXPECT_FALSE(player().is_playing());
	EXPECT_EQ(music().current_track(), "");
}

TEST_F(MusicManagerTest, MissingFilesAreSkippedAndNeverLoopForEver) {
	music().new_tracks = {"music/gone_1.ogg", "music/new_a.ogg"};
	// The missing file is at the back and is tried first; the manager logs it and goes on to
	// new_a.
	music().shuffled_tracks = {"music/new_a.ogg", "music/gone_1.ogg"};
	music().play(0.0);
	EXPECT_EQ(music().current_track(), "music/new_a.ogg");
	EXPECT_TRUE(log.contains("no music file"));

	music().new_tracks = {"music/gone_1.ogg", "music/gone_2.ogg"};
	music().shuffled_tracks.clear();
	// Every rebuild would bring back the same two missing names, so play has to give up. The track
	// from the first half was still playing, which makes the check below a real stop.
	music().play(0.0);
	EXPECT_FALSE(player().is_playing());
}

TEST_F(MusicManagerTest, SwitchingLegacyOffRebuildsAndStartsAtOnce) {
	settings().legacy_tracks = true;
	music().set_shuffled_tracks();
	music().play(0.0);
	// The options page: switch off, rebuild, play.
	settings().legacy_tracks = false;
	music().set_shuffled_tracks();
	const std::string before = music().current_track();
	music().play();
	// Holds whichever of the three tracks came first, because the rebuilt list has two new tracks
	// and one of them must differ.
	EXPECT_NE(music().current_track(), before);
	EXPECT_NE(music().current_track(), "music/old_c.ogg");
	for (const std::string& track : music().shuffled_tracks) {
		EXPECT_NE(track, "music/old_c.ogg");
	}
}

TEST_F(MusicManagerTest, AFadeAskedDuringAnotherWaitsThenStartsFromItsOwnLevel) {
	// The arguments are target, start and seconds: this climbs from -20 to 0 in one second.
	music().tween(0.0, -20.0, 1.0);
	run(0.5);
	EXPECT_NEAR(music().volume_db(), -10.0, 1e-9);
	// With no start given, the level at the time of the call (-10) is noted, though the fade
	// itself waits. When its turn comes the volume jumps from 0 back to -10.
	music().tween(-20.0); // taken from -10 now
	run(0.5);
	EXPECT_NEAR(music().volume_db(), 0.0, 1e-9); // the first fade completes
	run(0.5);
	EXPECT_NEAR(music().volume_db(), -15.0, 1e-9); // then -10 down to -20
	run(0.5);
	EXPECT_NEAR(music().volume_db(), -20.0, 1e-9);
	EXPECT_FALSE(music().is_fading());
	EXPECT_NEAR(player().volume_db(), -20.0, 1e-9);

	music().tween(-3.0, std::nullopt, 0.0); // no length: at once
	EXPECT_DOUBLE_EQ(music().volume_db(), -3.0);
}

TEST_F(MusicManagerTest, FadesKeepRunningWhileTheGameIsPaused) {
	engine::SceneTree tree;
	tree.add_server(game::Services::make_audio_step());
	tree.set_pause(true);
	music().tween(0.0, -20.0, 1.0);
	// Sixty frames of 1/60 s make up the one-second fade. The tolerance is wider than elsewhere
	// because of the many rounded steps.
	for (int i = 0; i < 60; ++i) {
		tree.process_frame(1.0 / 60.0);
	}
	EXPECT_NEAR(music().volume_db(), 0.0, 1e-6);
}

TEST_F(MusicManagerTest, WithoutAudioNothingPlaysButNothingBreaks) {
	music().attach_audio(nullptr);
	music().play(0.0);
	EXPECT_FALSE(player().is_playing());
	EXPECT_TRUE(log.contains("MusicManager: no audio attached"));
	music().tween(-6.0, 0.0, 0.0);
	// The manager keeps its own volume, so a fade without length still takes effect with no player
	// to apply it to.
	EXPECT_DOUBLE_EQ(music().volume_db(), -6.0);
	// The track end of a detached player no longer reaches the service.
	player().finished.emit();
	// Had the old connection survived, the signal would have made the manager choose a track.
	EXPECT_EQ(music().current_track(), "");
}

} // namespace
