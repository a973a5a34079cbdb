#include "engine/sdl/sdl_audio_server.h"

#include "engine/core/log.h"
#include "engine/core/music_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr double PITCH_STEP = 0.02;
constexpr double MIN_PITCH = 0.5;
constexpr double MAX_PITCH = 2.0;

// Linear resampling of interleaved frames; good enough for short effects.
template <class T>
void resample(const T* in, std::size_t in_frames, T* out, std::size_t out_frames, int channels, double step) {
	for (std::size_t frame = 0; frame < out_frames; ++frame) {
		double at = static_cast<double>(frame) * step;
		auto first = static_cast<std::size_t>(at);
		std::size_t second = std::min(first + 1, in_frames - 1);
		double weight = at - static_cast<double>(first);
		for (int c = 0; c < channels; ++c) {
			double a = in[first * channels + c];
			double b = in[second * channels + c];
			out[frame * channels + c] = static_cast<T>(a + (b - a) * weight);
		}
	}
}
} // namespace

SdlSound::~SdlSound() { _release(); }

void SdlSound::_release() {
	for (auto& [step, resampled] : _pitched) {
		Mix_FreeChunk(resampled.chunk);
	}
	_pitched.clear();
	if (_chunk) {
		Mix_FreeChunk(_chunk);
		_chunk = nullptr;
	}
}

Mix_Chunk* SdlSound::_chunk_at_pitch(double pitch_scale, SdlAudioServer& server) {
	if (!_chunk) {
		return nullptr;
	}
	pitch_scale = std::clamp(pitch_scale, MIN_PITCH, MAX_PITCH);
	int step = static_cast<int>(std::lround(pitch_scale / PITCH_STEP));
	if (step == static_cast<int>(std::lround(1.0 / PITCH_STEP))) {
		return _chunk;
	}
	auto found = _pitched.find(step);
	if (found != _pitched.end()) {
		return found->second.chunk;
	}
	int frequency = 0;
	Uint16 format = 0;
	int channels = 0;
	if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || channels <= 0 ||
			(format != AUDIO_S16SYS && format != AUDIO_F32SYS)) {
		server._warn_once("pitch-format", "SdlAudioServer: this device's sample format cannot be pitched; pitch ignored");
		return _chunk;
	}
	const std::size_t sample_size = format == AUDIO_S16SYS ? sizeof(Sint16) : sizeof(float);
	const std::size_t frame_size = sample_size * static_cast<std::size_t>(channels);
	const std::size_t in_frames = _chunk->alen / frame_size;
	if (in_frames < 2) {
		return _chunk;
	}
	const double scale = step * PITCH_STEP;
	const auto out_frames = static_cast<std::size_t>(static_cast<double>(in_frames) / scale);
	Resampled resampled;
	resampled.samples.resize(out_frames * frame_size);
	if (format == AUDIO_S16SYS) {
		std::vector<Sint16> in(in_frames * channels);
		std::memcpy(in.data(), _chunk->abuf, in.size() * sizeof(Sint16));
		std::vector<Sint16> out(out_frames * channels);
		resample(in.data(), in_frames, out.data(), out_frames, channels, scale);
		std::memcpy(resampled.samples.data(), out.data(), out.size() * sizeof(Sint16));
	} else {
		std::vector<float> in(in_frames * channels);
		std::memcpy(in.data(), _chunk->abuf, in.size() * sizeof(float));
		std::vector<float> out(out_frames * channels);
		resample(in.data(), in_frames, out.data(), out_frames, channels, scale);
		std::memcpy(resampled.samples.data(), out.data(), out.size() * sizeof(float));
	}
	// The chunk borrows the buffer, which lives as long as the entry.
	resampled.chunk = Mix_QuickLoad_RAW(resampled.samples.data(), static_cast<Uint32>(resampled.samples.size()));
	if (!resampled.chunk) {
		return _chunk;
	}
	Mix_Chunk* chunk = resampled.chunk;
	_pitched.emplace(step, std::move(resampled));
	return chunk;
}

SdlMusic::~SdlMusic() { _release(); }

void SdlMusic::_release() {
	if (_handle) {
		Mix_FreeMusic(_handle);
		_handle = nullptr;
	}
}

SdlAudioServer::SdlAudioServer(Options options) : AudioServer(options.content_dir), _options(std::move(options)) {
	if (!_options.open_device || SDL_WasInit(SDL_INIT_AUDIO) == 0) {
		log_info("AudioServer: no audio device, playing silently");
		return;
	}
	int wanted = MIX_INIT_OGG;
	if ((Mix_Init(wanted) & wanted) != wanted) {
		log_warning(std::string("AudioServer: no OGG support: ") + Mix_GetError());
	}
	_mixer_started = true;
	if (Mix_OpenAudio(_options.frequency, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
		log_warning(std::string("AudioServer: cannot open the audio device, playing silently: ") + Mix_GetError());
		return;
	}
	_device = true;
	int channels = Mix_AllocateChannels(std::max(1, _options.channels));
	_channel_busy.assign(static_cast<std::size_t>(channels), false);
	_channel_pan.assign(static_cast<std::size_t>(channels), 0.0);
	_music_player->_apply_volume();
}

SdlAudioServer::~SdlAudioServer() {
	_detach_players();
	if (_device) {
		Mix_HaltChannel(-1);
		Mix_HaltMusic();
	}
	// Sounds and tracks may outlive us in the game's hands; their data goes now.
	for (auto& [path, sound] : _sounds) {
		if (auto* own = dynamic_cast<SdlSound*>(sound.get())) {
			own->_release();
		}
	}
	for (auto& [path, music] : _musics) {
		if (auto* own = dynamic_cast<SdlMusic*>(music.get())) {
			own->_release();
		}
	}
	if (_device) {
		Mix_CloseAudio();
	}
	if (_mixer_started) {
		Mix_Quit();
	}
}

std::shared_ptr<Sound> SdlAudioServer::_decode_sound(const std::string& path, const std::string& file) {
	auto sound = std::make_shared<SdlSound>(path);
	if (_device) {
		sound->_chunk = Mix_LoadWAV(file.c_str());
		if (!sound->_chunk) {
			_warn_once(file, "AudioServer: cannot read " + file + ": " + Mix_GetError());
			return nullptr;
		}
	}
	return sound;
}

std::shared_ptr<Music> SdlAudioServer::_decode_music(const std::string& path, const std::string& file) {
	auto music = std::make_shared<SdlMusic>(path);
	if (_device) {
		music->_handle = Mix_LoadMUS(file.c_str());
		if (!music->_handle) {
			_warn_once(file, "AudioServer: cannot read " + file + ": " + Mix_GetError());
			return nullptr;
		}
	}
	return music;
}

int SdlAudioServer::_acquire_channel() {
	for (std::size_t i = 0; i < _channel_busy.size(); ++i) {
		if (!_channel_busy[i]) {
			_channel_busy[i] = true;
			return static_cast<int>(i);
		}
	}
	return -1;
}

int SdlAudioServer::_start_voice(Sound& sound, double pitch_scale, double gain, double pan) {
	auto* own = dynamic_cast<SdlSound*>(&sound);
	if (!_device || !own) {
		return -1;
	}
	Mix_Chunk* chunk = own->_chunk_at_pitch(pitch_scale, *this);
	const int channel = chunk ? _acquire_channel() : -1;
	if (channel < 0) {
		return -1;
	}
	_mix_voice(channel, gain, pan);
	if (Mix_PlayChannel(channel, chunk, 0) < 0) {
		_warn_once("play", std::string("SoundPlayer: cannot play a sound: ") + Mix_GetError());
		_stop_voice(channel);
		return -1;
	}
	return channel;
}

void SdlAudioServer::_stop_voice(int voice) {
	if (voice < 0 || static_cast<std::size_t>(voice) >= _channel_busy.size()) {
		return;
	}
	Mix_HaltChannel(voice);
	Mix_UnregisterAllEffects(voice);
	_channel_pan[static_cast<std::size_t>(voice)] = 0.0;
	_channel_busy[static_cast<std::size_t>(voice)] = false;
}

bool SdlAudioServer::_voice_playing(int voice) const {
	return voice >= 0 && static_cast<std::size_t>(voice) < _channel_busy.size() && Mix_Playing(voice) != 0;
}

void SdlAudioServer::_mix_voice(int voice, double gain, double pan) {
	if (voice < 0 || static_cast<std::size_t>(voice) >= _channel_busy.size()) {
		return;
	}
	Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
	double& applied = _channel_pan[static_cast<std::size_t>(voice)];
	if (pan != applied) {
		// Full level on both sides unregisters the panning effect again.
		auto left = static_cast<Uint8>(std::lround(255.0 * std::min(1.0, 1.0 - pan)));
		auto right = static_cast<Uint8>(std::lround(255.0 * std::min(1.0, 1.0 + pan)));
		Mix_SetPanning(voice, left, right);
		applied = pan;
	}
}

bool SdlAudioServer::_start_music(Music& music, bool loop) {
	auto* own = dynamic_cast<SdlMusic*>(&music);
	if (!_device || !own || !own->_music()) {
		return true; // nothing to hear: it "plays" silently, as without a device
	}
	if (Mix_PlayMusic(own->_music(), loop ? -1 : 1) != 0) {
		_warn_once("music:" + music.path(), "MusicPlayer: cannot play " + music.path() + ": " + Mix_GetError());
		return false;
	}
	return true;
}

void SdlAudioServer::_stop_music() {
	if (_device) {
		Mix_HaltMusic();
	}
}

void SdlAudioServer::_set_music_gain(double gain) {
	if (_device) {
		Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
	}
}

bool SdlAudioServer::_music_playing() const { return !_device || Mix_PlayingMusic() != 0; }

} // namespace engine
