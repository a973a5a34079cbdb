#pragma once

#include "engine/core/audio_server.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music; // NOLINT: SDL_mixer's own spelling

namespace engine {

class SdlAudioServer;

// A sound effect decoded in memory by SDL_mixer, with the pitched copies
// made of it so far. Without a device it holds no data but still names its file.
class SdlSound final : public Sound {
public:
	using Sound::Sound;
	~SdlSound() override;

	// The samples at `pitch_scale` (clamped to 0.5..2, in steps of 0.02),
	// resampled once and kept; null without data.
	Mix_Chunk* _chunk_at_pitch(double pitch_scale, SdlAudioServer& server);

private:
	friend class SdlAudioServer;
	void _release();

	Mix_Chunk* _chunk = nullptr;
	struct Resampled {
		std::vector<unsigned char> samples;
		Mix_Chunk* chunk = nullptr;
	};
	std::map<int, Resampled> _pitched; // by pitch in PITCH_STEP units
};

// A music track streamed by SDL_mixer while it plays.
class SdlMusic final : public Music {
public:
	using Music::Music;
	~SdlMusic() override;
	Mix_Music* _music() const { return _handle; }

private:
	friend class SdlAudioServer;
	void _release();

	Mix_Music* _handle = nullptr;
};

// The AudioServer that plays through SDL_mixer. Without an audio device
// (headless, SDL's audio not started, or no device opens) it behaves as the
// silent back end, which it says once, at start.
class SdlAudioServer final : public AudioServer {
public:
	struct Options {
		std::string content_dir{}; // relative sound and music paths are taken from here
		bool open_device = true;  // false: run silent whatever the machine has
		int frequency = 44100;
		int channels = 32;        // sounds that can play at once
	};

	explicit SdlAudioServer(Options options);
	~SdlAudioServer() override;

	bool has_device() const override { return _device; }

	int _start_voice(Sound& sound, double pitch_scale, double gain, double pan) override;
	void _stop_voice(int voice) override;
	bool _voice_playing(int voice) const override;
	void _mix_voice(int voice, double gain, double pan) override;
	bool _start_music(Music& music, bool loop) override;
	void _stop_music() override;
	void _set_music_gain(double gain) override;
	bool _music_playing() const override;

protected:
	std::shared_ptr<Sound> _decode_sound(const std::string& path, const std::string& file) override;
	std::shared_ptr<Music> _decode_music(const std::string& path, const std::string& file) override;

private:
	int _acquire_channel();

	Options _options;
	bool _device = false;
	bool _mixer_started = false;
	std::vector<bool> _channel_busy;
	std::vector<double> _channel_pan; // the panning last set on each channel
};

} // namespace engine
