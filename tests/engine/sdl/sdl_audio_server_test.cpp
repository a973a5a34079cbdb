/*
 * Checks that sounds and music can be played through SdlAudioServer both with no device and on
 * SDL's dummy one. The tests that play write their own WAV file with make_content() and load it by
 * its path inside that folder. Where a test needs an SDL context, it is made before the server,
 * and the server before its player, so they go away in the opposite order. A LogCapture stands
 * ahead of them to catch what opening the device logs.
 */
#include "engine/sdl/sdl_audio_server.h"

#include "engine/core/log.h"
#include "engine/core/music_player.h"
#include "engine/core/sound_player.h"
#include "engine/sdl/sdl_context.h"
#include "tests/support/test_paths.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using engine::SdlAudioServer;

// A short mono 16-bit tone written as a WAV file into a fresh content folder.
std::filesystem::path make_content(const std::string& name) {
	std::filesystem::path dir = std::filesystem::path(test::output_dir()) / name;
	std::filesystem::create_directories(dir / "sounds");
	const int rate = 22050;
	std::vector<std::int16_t> samples(rate / 10);
	for (std::size_t i = 0; i < samples.size(); ++i) {
		// 2205 samples are a tenth of a second; a step of 0.1 radian at 22050 Hz is a tone of
		// about 351 Hz, and 8000 stays well inside 16 bits.
		samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.1));
	}
	auto put32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
	auto put16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
	std::ofstream out(dir / "sounds" / "tone.wav", std::ios::binary);
	const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
	out.write("RIFF", 4);
	// The RIFF size leaves out its own eight-byte header: 4 for WAVE, 24 for the format chunk and
	// 8 for the data chunk's header make 36, plus 4410 bytes of samples.
	put32(out, 36 + bytes);
	out.write("WAVEfmt ", 8);
	put32(out, 16);
	put16(out, 1); // PCM
	put16(out, 1); // mono
	put32(out, rate);
	put32(out, rate * 2);
	put16(out, 2);
	put16(out, 16);
	out.write("data", 4);
	put32(out, bytes);
	out.write(reinterpret_cast<const char*>(samples.data()), bytes);
	return dir;
}

TEST(SdlAudioServer, WithoutADeviceItPlaysSilentlyAndSaysSo) {
	engine::LogCapture log;
	std::filesystem::path content = make_content("sdl_no_device");
	SdlAudioServer audio({.content_dir = content.string(), .open_device = false});
	EXPECT_FALSE(audio.has_device());
	EXPECT_TRUE(log.contains("AudioServer: no audio device"));
	engine::SoundPlayer player(audio);
	player.stream = audio.load_sound("sounds/tone.wav");
	ASSERT_NE(player.stream, nullptr);
	player.play();
	EXPECT_TRUE(player.is_playing());
	// With no device a sound lasts until the next update: this one step of a sixtieth of a second
	// ends a tone six times as long.
	audio.update(1.0 / 60.0);
	EXPECT_FALSE(player.is_playing());
}

TEST(SdlAudioServer, HeadlessContextMeansNoDevice) {
	engine::LogCapture log;
	engine::SdlContext sdl({.headless = true});
	SdlAudioServer audio({});
	EXPECT_FALSE(audio.has_device());
}

// With SDL's dummy audio driver a device opens and discards what it mixes;
// the test picks that driver itself so it never plays through a sound card.
TEST(SdlAudioServer, PlaysAndPitchesOnTheDummyDevice) {
	// Must come before the context, as SDL reads the variable when its audio starts. It stays set
	// for the rest of the process.
	ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
	engine::LogCapture log;
	engine::SdlContext sdl({.headless = false, .audio = true, .gamepads = false});
	if (!sdl.has_audio()) {
		GTEST_SKIP() << "no audio subsystem here";
	}
	std::filesystem::path content = make_content("dummy_audio");
	SdlAudioServer audio({.content_dir = content.string()});
	ASSERT_TRUE(audio.has_device()) << (log.lines().empty() ? "" : log.lines().back());
	auto tone = std::dynamic_pointer_cast<engine::SdlSound>(audio.load_sound("sounds/tone.wav"));
	ASSERT_NE(tone, nullptr);

	Mix_Chunk* plain = tone->_chunk_at_pitch(1.0, audio);
	Mix_Chunk* high = tone->_chunk_at_pitch(2.0, audio);
	Mix_Chunk* low = tone->_chunk_at_pitch(0.5, audio);
	ASSERT_NE(plain, nullptr);
	ASSERT_NE(high, nullptr);
	EXPECT_NE(high, plain);
	EXPECT_EQ(tone->_chunk_at_pitch(2.0, audio), high); // kept
	// Pitch is made by resampling: twice the pitch leaves half the bytes, half the pitch doubles
	// them. The tolerance allows for rounding to whole samples.
	EXPECT_NEAR(static_cast<double>(high->alen) / plain->alen, 0.5, 0.01);
	EXPECT_NEAR(static_cast<double>(low->alen) / plain->alen, 2.0, 0.01);

	engine::SoundPlayer player(audio);
	player.stream = tone;
	player.pitch_scale = 1.2;
	player.play();
	EXPECT_TRUE(player.is_playing());
	audio.update(1.0 / 60.0);
	player.stop();
	// stop() takes effect at once, with no update in between.
	EXPECT_FALSE(player.is_playing());

	audio.music().play(audio.load_music("sounds/tone.wav"), true, 0.5);
	audio.set_bus_volume_db("Music", -10.0);
	audio.update(1.0 / 60.0);
	EXPECT_TRUE(audio.music().is_playing());
	audio.music().stop();
}

} // namespace
