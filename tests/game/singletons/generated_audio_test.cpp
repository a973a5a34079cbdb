// The music and sound effects in content/ (written by tools/make_sounds.py):
// the tracks the music manager names are there, every file reads as the
// engine expects, and each stays small.

#include "game/singletons/music_manager.h"

#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/silent_audio_server.h"
#include "engine/sdl/sdl_audio_server.h"
#include "engine/sdl/sdl_context.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using game::MusicManager;

constexpr std::uintmax_t MAX_FILE_BYTES = 2u * 1024u * 1024u; // the repository refuses larger files
constexpr std::uintmax_t MAX_TOTAL_BYTES = 6u * 1024u * 1024u;

std::filesystem::path content_path(const std::string& relative) {
	return std::filesystem::path(test::content_dir()) / relative;
}

std::vector<std::string> base_tracks() {
	std::vector<std::string> tracks = MusicManager::base_new_tracks();
	for (const std::string& track : MusicManager::base_old_tracks()) {
		tracks.push_back(track);
	}
	return tracks;
}

// Every WAV file of content/sounds, as content paths.
std::vector<std::string> sound_files() {
	std::vector<std::string> sounds;
	for (const std::string& name : engine::files::list_dir(content_path("sounds"))) {
		if (std::filesystem::path(name).extension() == ".wav") {
			sounds.push_back("sounds/" + name);
		}
	}
	return sounds;
}

struct WavInfo {
	bool ok = false;
	SDL_AudioSpec spec{};
	double seconds = 0.0;
	int peak = 0; // largest absolute sample
};

// Decodes a WAV file with SDL itself (no device needed).
WavInfo read_wav(const std::string& relative) {
	WavInfo info;
	Uint8* data = nullptr;
	Uint32 length = 0;
	if (!SDL_LoadWAV(content_path(relative).string().c_str(), &info.spec, &data, &length)) {
		return info;
	}
	info.ok = true;
	if (info.spec.format == AUDIO_S16LSB && info.spec.channels == 1 && info.spec.freq > 0) {
		const auto* samples = reinterpret_cast<const std::int16_t*>(data);
		const std::size_t count = length / 2;
		info.seconds = static_cast<double>(count) / info.spec.freq;
		for (std::size_t i = 0; i < count; ++i) {
			info.peak = std::max(info.peak, std::abs(static_cast<int>(samples[i])));
		}
	}
	SDL_FreeWAV(data);
	return info;
}

void expect_game_format(const std::string& relative, const WavInfo& info) {
	SCOPED_TRACE(relative);
	ASSERT_TRUE(info.ok) << SDL_GetError();
	EXPECT_EQ(info.spec.freq, 22050);
	EXPECT_EQ(info.spec.channels, 1);
	EXPECT_EQ(info.spec.format, AUDIO_S16LSB);
	EXPECT_GT(info.peak, 1000) << "silent";
	EXPECT_LE(std::filesystem::file_size(content_path(relative)), MAX_FILE_BYTES);
}

TEST(GeneratedAudio, TheTrackSetsNameGeneratedTracksThatLoadWithoutWarnings) {
	game::Services::reset_for_tests();
	MusicManager& music = MusicManager::get();
	EXPECT_EQ(music.new_tracks, MusicManager::base_new_tracks());
	EXPECT_EQ(music.old_tracks, MusicManager::base_old_tracks());
	ASSERT_FALSE(music.new_tracks.empty());
	ASSERT_FALSE(music.old_tracks.empty());
	const std::vector<std::string> tracks = base_tracks();
	EXPECT_EQ(std::set<std::string>(tracks.begin(), tracks.end()).size(), tracks.size()) << "a track in two sets";

	engine::LogCapture log;
	engine::SilentAudioServer audio(test::content_dir());
	log.clear(); // the one line saying there is no device
	for (const std::string& track : tracks) {
		EXPECT_NE(audio.load_music(track), nullptr) << track;
	}
	EXPECT_TRUE(log.lines().empty()) << log.lines().front();

	for (const std::string& track : tracks) {
		const WavInfo info = read_wav(track);
		expect_game_format(track, info);
		EXPECT_GE(info.seconds, 30.0) << track;
		EXPECT_LE(info.seconds, 45.0) << track;
	}
}

TEST(GeneratedAudio, TheDefaultSettingsPlayAGeneratedTrack) {
	game::Services::reset_for_tests();
	engine::LogCapture log;
	engine::SilentAudioServer audio(test::content_dir());
	log.clear();
	MusicManager& music = MusicManager::get();
	music.attach_audio(&audio);
	const std::vector<std::string> fresh = MusicManager::base_new_tracks();

	music.play(0.0);
	EXPECT_NE(std::find(fresh.begin(), fresh.end(), music.current_track()), fresh.end()) << music.current_track();
	game::services().settings().legacy_tracks = true;
	music.set_shuffled_tracks();
	EXPECT_EQ(music.shuffled_tracks.size(), base_tracks().size());
	for (std::size_t i = 0; i < base_tracks().size(); ++i) {
		music.play();
		EXPECT_FALSE(music.current_track().empty());
	}
	EXPECT_TRUE(log.lines().empty()) << log.lines().front();
	music.attach_audio(nullptr);
}

TEST(GeneratedAudio, EverySoundIsShortAndLoadsWithoutWarnings) {
	const std::vector<std::string> sounds = sound_files();
	// The effects the game's screens and units reach for.
	for (const char* name : {"hit", "enemy_death", "player_hurt", "pickup_material_1", "level_up", "shop_buy",
				 "reroll", "ui_click", "ui_focus", "wave_start", "wave_end", "explosion"}) {
		const std::string path = std::string("sounds/") + name + ".wav";
		EXPECT_NE(std::find(sounds.begin(), sounds.end(), path), sounds.end()) << path;
	}

	engine::LogCapture log;
	engine::SilentAudioServer audio(test::content_dir());
	log.clear();
	for (const std::string& sound : sounds) {
		EXPECT_NE(audio.load_sound(sound), nullptr) << sound;
		const WavInfo info = read_wav(sound);
		expect_game_format(sound, info);
		EXPECT_GT(info.seconds, 0.0) << sound;
		EXPECT_LT(info.seconds, 0.5) << sound;
	}
	EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(GeneratedAudio, TheWholeSetStaysSmall) {
	std::uintmax_t total = 0;
	for (const std::string folder : {"music", "sounds"}) {
		for (const std::string& name : engine::files::list_dir(content_path(folder))) {
			total += std::filesystem::file_size(content_path(folder + "/" + name));
		}
	}
	EXPECT_LE(total, MAX_TOTAL_BYTES);
}

// SDL_mixer itself decodes every file, on SDL's dummy device (which discards
// what it mixes), the way the game loads them when it has sound.
TEST(GeneratedAudio, TheMixerDecodesEveryFileOnTheDummyDevice) {
	ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
	engine::LogCapture log;
	engine::SdlContext sdl({.headless = false, .audio = true, .gamepads = false});
	if (!sdl.has_audio()) {
		GTEST_SKIP() << "no audio subsystem here";
	}
	engine::SdlAudioServer audio({.content_dir = test::content_dir()});
	ASSERT_TRUE(audio.has_device()) << (log.lines().empty() ? "" : log.lines().back());
	log.clear();
	for (const std::string& track : base_tracks()) {
		EXPECT_NE(audio.load_music(track), nullptr) << track;
	}
	for (const std::string& sound : sound_files()) {
		auto loaded = std::dynamic_pointer_cast<engine::SdlSound>(audio.load_sound(sound));
		ASSERT_NE(loaded, nullptr) << sound;
		EXPECT_NE(loaded->_chunk_at_pitch(1.0, audio), nullptr) << sound;
	}
	EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

} // namespace
