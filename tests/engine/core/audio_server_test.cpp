/*
 * Drives the audio classes on a back end without a device, moving time by hand with audio.update
 * so that playback, gains and fades come out as exact numbers. The fixture supplies a small
 * content folder and a log capture, and the tests count log lines to see which failures are
 * reported and how often. Players and the music player hang on one server: its update ends sounds
 * and advances fades, its buses scale volume, and its listener position sets distance gain. The
 * last test reverses the usual lifetimes and lets a player outlive its server.
 */
#include "engine/core/audio_server.h"

#include "engine/core/log.h"
#include "engine/core/music_player.h"
#include "engine/core/silent_audio_server.h"
#include "engine/core/sound_player.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using engine::AudioServer;

// A content folder holding "sounds/tone.wav"; the silent back end only needs the file to exist.
std::filesystem::path make_content(const std::string& name) {
	// Folders that already exist are accepted and the file is truncated, so a second run starts
	// from the same content.
	std::filesystem::path dir = std::filesystem::path(test::output_dir()) / name;
	std::filesystem::create_directories(dir / "sounds");
	std::ofstream(dir / "sounds" / "tone.wav", std::ios::binary) << "RIFF";
	return dir;
}

class SilentAudioTest : public ::testing::Test {
protected:
	// Members are built in this order: the log captures before the server exists, and the content
	// folder is on disk before the server receives its path.
	engine::LogCapture log;
	std::filesystem::path content = make_content("silent_audio");
	engine::SilentAudioServer audio{content.string()};
};

TEST_F(SilentAudioTest, EveryCallIsAcceptedWithoutADevice) {
	EXPECT_FALSE(audio.has_device());
	std::shared_ptr<engine::Sound> tone = audio.load_sound("sounds/tone.wav");
	ASSERT_NE(tone, nullptr);
	EXPECT_EQ(audio.load_sound("sounds/tone.wav"), tone); // cached

	engine::SoundPlayer player(audio);
	int finished = 0;
	player.finished.connect([&finished] { ++finished; });
	player.stream = tone;
	player.pitch_scale = 1.3;
	player.play();
	EXPECT_TRUE(player.is_playing());
	audio.update(1.0 / 60.0);
	// Silent sounds end at the next update, so pools of players keep cycling.
	EXPECT_FALSE(player.is_playing());
	EXPECT_EQ(finished, 1);
	// The signal fires once per play, so a further update with nothing playing must not count
	// again.
	audio.update(1.0 / 60.0);
	EXPECT_EQ(finished, 1);

	player.play();
	player.stop();
	audio.update(1.0 / 60.0);
	EXPECT_EQ(finished, 1); // stopping is no end

	player.stream = nullptr;
	player.play();
	EXPECT_FALSE(player.is_playing());
}

TEST_F(SilentAudioTest, MissingFilesAreReportedOnce) {
	log.clear();
	EXPECT_EQ(audio.load_sound("sounds/missing.ogg"), nullptr);
	EXPECT_EQ(audio.load_sound("sounds/missing.ogg"), nullptr);
	EXPECT_EQ(audio.load_music("music/missing.ogg"), nullptr);
	// Three failed loads give two lines: the repeated sound path is logged only the first time,
	// and the music path has a line of its own.
	EXPECT_EQ(log.lines().size(), 2u);
	EXPECT_TRUE(log.contains("sounds/missing.ogg"));
	EXPECT_TRUE(log.contains("music/missing.ogg"));
}

TEST_F(SilentAudioTest, SoundsThroughLinksOutOfTheContentFolderAreRefused) {
	const std::filesystem::path outside = make_content("silent_audio_outside");
	// Creating a link throws if the name is taken, so a link left by an earlier run goes first.
	// Removing it deletes the link, not the file it points to.
	std::filesystem::remove(content / "sounds" / "leak.wav");
	std::filesystem::create_symlink(outside / "sounds" / "tone.wav", content / "sounds" / "leak.wav");
	log.clear();
	// The path text stays within the content folder; only following the link shows that the file
	// lies in the sibling folder.
	EXPECT_EQ(audio.load_sound("sounds/leak.wav"), nullptr);
	EXPECT_EQ(audio.load_music("sounds/leak.wav"), nullptr);
	EXPECT_TRUE(log.contains("AudioServer: sound path 'sounds/leak.wav' is outside the content folder"));
	EXPECT_NE(audio.load_sound("sounds/tone.wav"), nullptr);
}

TEST_F(SilentAudioTest, BusesCombineWithMaster) {
	EXPECT_TRUE(audio.has_bus("Master"));
	EXPECT_TRUE(audio.has_bus("Music"));
	EXPECT_TRUE(audio.has_bus("Sound"));
	EXPECT_DOUBLE_EQ(audio.bus_gain("Sound"), 1.0);
	audio.set_bus_volume_db("Master", -6.0);
	audio.set_bus_volume_db("Sound", -6.0);
	// Decibels add along the chain to Master: -6 and -6 make -12, a gain of about 0.251. Music has
	// only Master's -6, about 0.501.
	EXPECT_NEAR(audio.bus_gain("Sound"), std::pow(10.0, -12.0 / 20.0), 1e-9);
	EXPECT_NEAR(audio.bus_gain("Music"), std::pow(10.0, -6.0 / 20.0), 1e-9);
	audio.set_bus_mute("Music", true);
	EXPECT_DOUBLE_EQ(audio.bus_gain("Music"), 0.0);
	EXPECT_GT(audio.bus_gain("Sound"), 0.0);
	audio.set_bus_mute("Master", true);
	EXPECT_DOUBLE_EQ(audio.bus_gain("Sound"), 0.0);
	// Master is unmuted first so that the zero gain checked below comes from the volume alone.
	audio.set_bus_mute("Master", false);
	// Zero has no finite level in decibels, so the conversion gives SILENT_DB, and a bus at that
	// level has a gain of exactly 0.
	audio.set_bus_volume_db("Master", AudioServer::linear_to_db(0.0));
	EXPECT_DOUBLE_EQ(audio.bus_gain("Sound"), 0.0);
	EXPECT_DOUBLE_EQ(audio.get_bus_volume_db("Master"), AudioServer::SILENT_DB);

	// A bus that does not exist changes nothing and is reported once.
	log.clear();
	audio.set_bus_volume_db("Voices", 3.0);
	audio.set_bus_volume_db("Voices", 3.0);
	EXPECT_DOUBLE_EQ(audio.get_bus_volume_db("Master"), AudioServer::SILENT_DB);
	EXPECT_EQ(log.lines().size(), 1u);

	EXPECT_NEAR(AudioServer::linear_to_db(AudioServer::db_to_linear(-8.0)), -8.0, 1e-9);
}

TEST_F(SilentAudioTest, PositionalSoundFadesWithDistance) {
	engine::SoundPlayer2D player(audio);
	player.max_distance = 1000.0;
	audio.set_listener_position({500, 500});
	struct Case {
		engine::Vector2 at;
		double gain;
	};
	// The distances are 0, 500, 750 and 2500 against a maximum of 1000. Gain is 1 - distance /
	// maximum, so 750 gives 0.25, and beyond the maximum it stays at 0.
	const Case cases[] = {{{500, 500}, 1.0}, {{1000, 500}, 0.5}, {{500, 1250}, 0.25}, {{3000, 500}, 0.0}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.at.x);
		player.position = c.at;
		EXPECT_NEAR(player.distance_gain(), c.gain, 1e-9);
	}
	// Attenuation is an exponent on the linear falloff: at distance 500 the gain 0.5 becomes 0.5
	// squared, 0.25.
	player.attenuation = 2.0;
	player.position = {1000, 500};
	EXPECT_NEAR(player.distance_gain(), 0.25, 1e-9);
}

TEST_F(SilentAudioTest, MusicFadesInAndOut) {
	engine::MusicPlayer& music = audio.music();
	std::shared_ptr<engine::Music> track = audio.load_music("sounds/tone.wav");
	ASSERT_NE(track, nullptr);
	int finished = 0;
	music.finished.connect([&finished] { ++finished; });

	music.play(track, false, 1.0);
	EXPECT_TRUE(music.is_playing());
	EXPECT_EQ(music.stream(), track);
	EXPECT_DOUBLE_EQ(music.fade_level(), 0.0);
	audio.update(0.5);
	EXPECT_NEAR(music.fade_level(), 0.5, 1e-9);
	// The fade has now had 1.25 seconds of its 1.0, and the level holds at 1 instead of passing
	// it.
	audio.update(0.75);
	EXPECT_DOUBLE_EQ(music.fade_level(), 1.0);

	music.stop(2.0);
	EXPECT_TRUE(music.is_fading_out());
	// Halfway through the two-second fade the track still counts as playing; it stops only once
	// the fade has run out, in the update after this.
	audio.update(1.0);
	EXPECT_TRUE(music.is_playing());
	EXPECT_NEAR(music.fade_level(), 0.5, 1e-9);
	audio.update(1.5);
	EXPECT_FALSE(music.is_playing());
	EXPECT_EQ(finished, 0); // a stop is no end

	music.set_volume_db(-20.0);
	EXPECT_DOUBLE_EQ(music.volume_db(), -20.0);
	music.play(nullptr);
	EXPECT_FALSE(music.is_playing());
}

TEST(AudioServer, PlayersOutlivingTheServerDoNothing) {
	engine::LogCapture log;
	auto audio = std::make_unique<engine::SilentAudioServer>();
	engine::SoundPlayer player(*audio);
	// The player was built on a reference to this server, so from here on it has to notice that
	// the server is gone and touch nothing of it.
	audio.reset();
	player.play();
	player.stop();
	EXPECT_FALSE(player.is_playing());
}

} // namespace
