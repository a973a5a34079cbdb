/*
 * Exercises the pooled sound queue, where play() only queues a request and update() hands at most
 * one queued entry to an idle player. A started player stays busy until the audio server's own
 * update ends its sound, so the tests step the manager and the server separately to choose how
 * many players are free. The fixture installs new services and a silent server for each test,
 * which gives both the plain and the positional manager an empty queue and an idle pool to begin
 * with.
 */
#include "game/singletons/sound_manager.h"

#include "game/singletons/music_manager.h"
#include "game/singletons/services.h"
#include "game/singletons/sound_manager_2d.h"

#include "engine/core/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/silent_audio_server.h"
#include "engine/core/sound_player.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using game::SoundManager;
using game::SoundManager2D;

// Silent audio: a sound "plays" until the server's next update, so a frame
// is the manager's update followed by the server's.
class SoundManagerTest : public ::testing::Test {
protected:
	// The order matters: the services are replaced before the server is attached, so the
	// attachment lands on the new ones, and the sound file is written before load_sound looks for
	// it.
	void SetUp() override {
		game::Services::reset_for_tests();
		content.write("sounds/hit.wav", "placeholder");
		audio = std::make_unique<engine::SilentAudioServer>(content.path().string());
		hit = audio->load_sound("sounds/hit.wav");
		ASSERT_TRUE(hit);
		game::services().attach_audio_server(audio.get());
	}
	// The services were given a raw pointer, so they let go of the server here, before the
	// fixture's members are destroyed.
	void TearDown() override { game::services().attach_audio_server(nullptr); }

	SoundManager& sounds() { return SoundManager::get(); }
	// Asks the players themselves instead of idle_player_count(), so the tests can check both
	// views of the pool against each other.
	int playing_count() const {
		int count = 0;
		for (const auto& player : SoundManager::get().players()) {
			count += player->is_playing() ? 1 : 0;
		}
		return count;
	}

	test::TempDir content;
	engine::LogCapture log;
	// Declared after the temporary directory and before the sound, so destruction runs in reverse:
	// the sound handle goes first, then the server, then the files.
	std::unique_ptr<engine::AudioServer> audio;
	std::shared_ptr<engine::Sound> hit;
};

TEST_F(SoundManagerTest, TwelvePlayersOnTheSoundBus) {
	ASSERT_EQ(sounds().players().size(), 12u);
	EXPECT_EQ(sounds().idle_player_count(), 12u);
	for (const auto& player : sounds().players()) {
		EXPECT_EQ(player->bus, "Sound");
	}
}

TEST_F(SoundManagerTest, ABurstOfThirteenStartsOnePerFrame) {
	for (int i = 0; i < 13; ++i) {
		EXPECT_TRUE(sounds().play(hit)); // twelve players were idle at each request
	}
	EXPECT_EQ(sounds().sounds_to_play().size(), 13u);
	// The sounds outlast these frames: the server is not stepped.
	for (int frame = 1; frame <= 12; ++frame) {
		sounds().update();
		EXPECT_EQ(playing_count(), frame);
	}
	EXPECT_EQ(sounds().idle_player_count(), 0u);
	sounds().update(); // nobody idle: the thirteenth waits
	EXPECT_EQ(sounds().sounds_to_play().size(), 1u);
	// The silent server ends its sounds on an update even when no time has passed, so 0.0 is
	// enough to free the pool.
	audio->update(0.0); // every sound ends, every player is idle again
	EXPECT_EQ(sounds().idle_player_count(), 12u);
	sounds().update();
	EXPECT_TRUE(sounds().sounds_to_play().empty());
	EXPECT_EQ(playing_count(), 1);
}

TEST_F(SoundManagerTest, AFullQueueDropsOrdinaryRequestsButNotAlwaysPlay) {
	// No update runs here, so all twelve players stay idle and the refusal after 32 entries can
	// only come from the queue length.
	for (int i = 0; i < 32; ++i) {
		ASSERT_TRUE(sounds().play(hit));
	}
	EXPECT_FALSE(sounds().play(hit));
	EXPECT_EQ(sounds().sounds_to_play().size(), 32u);
	EXPECT_TRUE(sounds().play(hit, 0.0, 0.0, true));
	EXPECT_EQ(sounds().sounds_to_play().size(), 33u);
}

TEST_F(SoundManagerTest, AllPlayersBusyDropsOrdinaryRequestsEvenWithAnEmptyQueue) {
	// Each pass queues one sound and starts it at once, so after twelve passes the pool is used up
	// while the queue is empty.
	for (int i = 0; i < 12; ++i) {
		sounds().play(hit);
		sounds().update();
	}
	ASSERT_EQ(sounds().idle_player_count(), 0u);
	ASSERT_TRUE(sounds().sounds_to_play().empty());
	EXPECT_FALSE(sounds().play(hit));
	EXPECT_TRUE(sounds().play(hit, 0.0, 0.0, true));
	EXPECT_EQ(sounds().sounds_to_play().size(), 1u);
}

TEST_F(SoundManagerTest, VolumeAndPitchSpreadReachThePlayer) {
	struct Case {
		double pitch_rand;
		double low;
		double high;
	};
	for (const Case& c : {Case{0.0, 1.0, 1.0}, Case{0.2, 0.8, 1.2}}) {
		SCOPED_TRACE(c.pitch_rand);
		// Both start values lie outside the tested range, so the first playing sound replaces
		// them.
		double lowest = 10.0;
		double highest = 0.0;
		for (int i = 0; i < 40; ++i) {
			sounds().play(hit, -10.0, c.pitch_rand);
			sounds().update();
			for (const auto& player : sounds().players()) {
				if (player->is_playing()) {
					EXPECT_DOUBLE_EQ(player->volume_db, -10.0);
					lowest = std::min(lowest, player->pitch_scale);
					highest = std::max(highest, player->pitch_scale);
				}
			}
			// Ends the sound before the next pass; forty passes would otherwise run out of twelve
			// players.
			audio->update(0.0);
		}
		EXPECT_GE(lowest, c.low);
		EXPECT_LE(highest, c.high);
		if (c.pitch_rand > 0.0) {
			EXPECT_LT(lowest, highest); // a spread, not one value
		}
	}
}

TEST_F(SoundManagerTest, AnEntryWithoutASoundIsDroppedAtItsTurn) {
	// A null sound is accepted and takes up one turn: the first update discards it, and the real
	// sound starts on the second.
	EXPECT_TRUE(sounds().play(nullptr));
	sounds().play(hit);
	sounds().update();
	EXPECT_EQ(sounds().idle_player_count(), 12u); // the idle player stays idle
	EXPECT_EQ(sounds().sounds_to_play().size(), 1u);
	sounds().update();
	EXPECT_EQ(playing_count(), 1);
}

TEST_F(SoundManagerTest, APlayerThatCannotStartStaysInThePool) {
	// The server going away leaves the players silent: they must not leave the pool one by one.
	auto sound = hit;
	game::services().music_manager().attach_audio(nullptr);
	audio.reset();
	// Twenty attempts exceed the twelve players, so a pool that lost one at each failed start
	// would be empty by the end.
	for (int i = 0; i < 20; ++i) {
		sounds().play(sound);
		sounds().update();
	}
	EXPECT_EQ(sounds().idle_player_count(), 12u);
}

TEST_F(SoundManagerTest, WithoutAudioOnlyAlwaysPlayWaits) {
	game::services().attach_audio_server(nullptr);
	EXPECT_FALSE(sounds().play(hit));
	// The forced request stays queued while no server is attached and starts at the first update
	// after one returns.
	EXPECT_TRUE(sounds().play(hit, 0.0, 0.0, true));
	game::services().attach_audio_server(audio.get());
	sounds().update();
	EXPECT_EQ(playing_count(), 1);
}

TEST_F(SoundManagerTest, SoundsStartWhileTheGameIsPaused) {
	engine::SceneTree tree;
	// The audio step is run by the tree as a server, which is how both managers get their update
	// although the tree is paused.
	tree.add_server(game::Services::make_audio_step());
	tree.set_pause(true);
	sounds().play(hit);
	SoundManager2D::get().play(hit, {5.0, 6.0});
	tree.process_frame(1.0 / 60.0);
	EXPECT_EQ(playing_count(), 1);
	EXPECT_EQ(SoundManager2D::get().idle_player_count(), 11u);
}

TEST_F(SoundManagerTest, PositionalSoundsMoveTheirPlayerFirst) {
	SoundManager2D& sounds_2d = SoundManager2D::get();
	ASSERT_EQ(sounds_2d.players().size(), 12u);
	EXPECT_TRUE(sounds_2d.play(hit, {300.0, -40.0}, -3.0));
	sounds_2d.update();
	const engine::SoundPlayer2D* started = nullptr;
	for (const auto& player : sounds_2d.players()) {
		if (player->is_playing()) {
			// The pool hands out players by a more general type, so the cast is needed to read the
			// position.
			started = dynamic_cast<const engine::SoundPlayer2D*>(player.get());
		}
	}
	ASSERT_NE(started, nullptr);
	EXPECT_EQ(started->position, engine::Vector2(300.0, -40.0));
	EXPECT_DOUBLE_EQ(started->volume_db, -3.0);
	EXPECT_EQ(started->bus, "Sound");
	EXPECT_EQ(sounds_2d.sounds_to_play().size(), 0u);
}

} // namespace
