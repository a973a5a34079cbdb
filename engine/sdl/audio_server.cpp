/*
 * Loads sounds and music through SDL_mixer, mixes bus volumes and hands out channels, and carries
 * on silently when no device opens. A path is resolved, loaded and cached once; the players then
 * get samples at a pitch, a channel number to borrow and a bus gain to scale by. The device flag
 * decides whether a loaded object holds mixer data or only its path. Teardown order matters:
 * players are detached and playback halted before samples are freed, and samples are freed before
 * the mixer closes.
 */
#include "engine/sdl/audio_server.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/resource_loader.h"
#include "engine/sdl/music_player.h"
#include "engine/sdl/sound_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
// Pitches are rounded to this grid so that nearby values share one resampled copy. With the limits
// below, a sound's cached steps stay within 25 to 100.
constexpr double PITCH_STEP = 0.02;
constexpr double MIN_PITCH = 0.5;
constexpr double MAX_PITCH = 2.0;

// Linear resampling of interleaved frames; good enough for short effects.
template <class T>
void resample(const T* in, std::size_t in_frames, T* out, std::size_t out_frames, int channels, double step) {
	// Output frame n reads input position n * step, so a step above 1 shortens the sound and
	// raises it. With step 1.5, frame 3 lies at 4.5 and becomes the mean of input frames 4 and 5.
	for (std::size_t frame = 0; frame < out_frames; ++frame) {
		double at = static_cast<double>(frame) * step;
		auto first = static_cast<std::size_t>(at);
		// The last input frame has no successor and blends with itself. in_frames must not be 0,
		// since the subtraction would wrap around; the caller turns away anything under 2.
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

// When the server went first it has already emptied this sound, so nothing is freed after the
// mixer has closed.
Sound::~Sound() { _release(); }

// May run twice, at the server's teardown and again in the destructor, because it leaves an empty
// map and a null pointer behind.
void Sound::_release() {
	// Chunks are freed before the map is cleared: each points into its entry's buffer, and
	// Mix_FreeChunk first stops any channel still playing it.
	for (auto& [step, resampled] : _pitched) {
		Mix_FreeChunk(resampled.chunk);
	}
	_pitched.clear();
	if (_chunk) {
		Mix_FreeChunk(_chunk);
		_chunk = nullptr;
	}
}

// Builds the resampled chunk on first use and keeps it until the sound is released; the caller
// never owns the result. Where pitching is impossible the unpitched chunk is returned, and null
// only for a sound without data.
Mix_Chunk* Sound::_chunk_at_pitch(double pitch_scale, AudioServer& server) {
	if (!_chunk) {
		return nullptr;
	}
	pitch_scale = std::clamp(pitch_scale, MIN_PITCH, MAX_PITCH);
	// Pitch 1.5 becomes step 75, while 1.005 (50.25 steps) rounds to 50, which is normal pitch and
	// needs no copy.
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
	// Mix_LoadWAV converted the samples to the device's format, so the device's spec tells how to
	// read abuf.
	if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || channels <= 0 ||
			(format != AUDIO_S16SYS && format != AUDIO_F32SYS)) {
		server._warn_once("pitch-format", "AudioServer: this device's sample format cannot be pitched; pitch ignored");
		return _chunk;
	}
	const std::size_t sample_size = format == AUDIO_S16SYS ? sizeof(Sint16) : sizeof(float);
	const std::size_t frame_size = sample_size * static_cast<std::size_t>(channels);
	const std::size_t in_frames = _chunk->alen / frame_size;
	if (in_frames < 2) {
		return _chunk;
	}
	// Taken from the rounded step, not from pitch_scale, so the cached copy does not depend on
	// which caller asked first. Step 75 gives 1.5 and turns 44100 frames into 29400.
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
	// Nothing is cached here, so the next request at this pitch tries again.
	if (!resampled.chunk) {
		return _chunk;
	}
	Mix_Chunk* chunk = resampled.chunk;
	// Moving the vector hands over its storage without relocating it, so the chunk's pointer stays
	// valid; a copy would leave it pointing at a freed buffer.
	_pitched.emplace(step, std::move(resampled));
	return chunk;
}

Music::~Music() { _release(); }

void Music::_release() {
	if (_handle) {
		Mix_FreeMusic(_handle);
		_handle = nullptr;
	}
}

AudioServer::AudioServer(Options options) : _options(std::move(options)) {
	for (std::string_view name : {MASTER, MUSIC, SOUND}) {
		_buses.emplace(std::string(name), Bus{});
	}
	// Made before the early returns below, because update and the volume setters use it without a
	// null check.
	_music_player = std::make_unique<MusicPlayer>(*this);
	if (!_options.open_device || SDL_WasInit(SDL_INIT_AUDIO) == 0) {
		log_info("AudioServer: no audio device, playing silently");
		return;
	}
	int wanted = MIX_INIT_OGG;
	if ((Mix_Init(wanted) & wanted) != wanted) {
		log_warning(std::string("AudioServer: no OGG support: ") + Mix_GetError());
	}
	// Kept apart from _device so that Mix_Quit still runs when opening the device fails.
	_mixer_started = true;
	if (Mix_OpenAudio(_options.frequency, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
		log_warning(std::string("AudioServer: cannot open the audio device, playing silently: ") + Mix_GetError());
		return;
	}
	_device = true;
	// The busy flags follow the count SDL_mixer reports, not the one asked for. Without a device
	// the vector stays empty and _acquire_channel returns -1.
	int channels = Mix_AllocateChannels(std::max(1, _options.channels));
	_channel_busy.assign(static_cast<std::size_t>(channels), false);
	_music_player->_apply_volume();
}

AudioServer::~AudioServer() {
	for (SoundPlayer* player : _players) {
		player->_server_gone();
	}
	_players.clear();
	if (_device) {
		Mix_HaltChannel(-1);
		Mix_HaltMusic();
	}
	// Sounds and tracks may outlive us in the game's hands; their data goes now.
	for (auto& [path, sound] : _sounds) {
		// Failed loads are cached as null.
		if (sound) {
			sound->_release();
		}
	}
	for (auto& [path, music] : _musics) {
		if (music) {
			music->_release();
		}
	}
	if (_device) {
		Mix_CloseAudio();
	}
	if (_mixer_started) {
		Mix_Quit();
	}
}

// -6 dB gives about 0.5 and +20 dB gives 10. SILENT_DB gives exactly 0, where the formula alone
// would give 0.0001.
double AudioServer::db_to_linear(double db) { return db <= SILENT_DB ? 0.0 : std::pow(10.0, db / 20.0); }

double AudioServer::linear_to_db(double linear) { return linear <= 0.0 ? SILENT_DB : std::max(SILENT_DB, 20.0 * std::log10(linear)); }

bool AudioServer::has_bus(std::string_view bus) const { return _buses.find(bus) != _buses.end(); }

const AudioServer::Bus& AudioServer::_bus(std::string_view name) const {
	auto it = _buses.find(name);
	if (it != _buses.end()) {
		return it->second;
	}
	// insert tells whether the name is new, which limits the warning to one per name.
	if (_unknown_buses.insert(std::string(name)).second) {
		log_warning("AudioServer: no bus named '" + std::string(name) + "', using Master");
	}
	// The constructor adds Master and nothing erases a bus, so this lookup succeeds.
	return _buses.find(MASTER)->second;
}

void AudioServer::set_bus_volume_db(std::string_view bus, double db) {
	auto it = _buses.find(bus);
	// Falling back to Master is for reads; writing to an unknown bus changes nothing.
	if (it == _buses.end()) {
		_bus(bus); // reports it
		return;
	}
	// NaN and both infinities become silence. There is no upper limit, so a bus may amplify.
	it->second.volume_db = std::isfinite(db) ? std::max(db, SILENT_DB) : SILENT_DB;
	_music_player->_apply_volume();
}

double AudioServer::get_bus_volume_db(std::string_view bus) const { return _bus(bus).volume_db; }

void AudioServer::set_bus_mute(std::string_view bus, bool mute) {
	auto it = _buses.find(bus);
	if (it == _buses.end()) {
		_bus(bus);
		return;
	}
	it->second.mute = mute;
	_music_player->_apply_volume();
}

bool AudioServer::is_bus_mute(std::string_view bus) const { return _bus(bus).mute; }

double AudioServer::bus_gain(std::string_view bus) const {
	const Bus& master = _bus(MASTER);
	if (master.mute) {
		return 0.0;
	}
	double gain = db_to_linear(master.volume_db);
	// Master's gain is already complete for Master itself. With Master and Music both at -6 dB,
	// Music gets about 0.5 * 0.5 = 0.25.
	if (bus != MASTER) {
		const Bus& own = _bus(bus);
		gain = own.mute ? 0.0 : gain * db_to_linear(own.volume_db);
	}
	return gain;
}

std::string AudioServer::_resolve(std::string_view path) const {
	if (_options.content_dir.empty()) {
		return std::string(path);
	}
	// Game sounds come from the content folder and nowhere else; a path that
	// leaves it (by "..", an absolute path or a link) resolves to nothing.
	std::optional<std::filesystem::path> inside = ResourceLoader::resolve_in(_options.content_dir, path);
	// The empty string stands for a refused path, and both loaders test for it.
	return inside ? inside->string() : std::string();
}

void AudioServer::_warn_once(const std::string& key, const std::string& message) {
	if (_warned.insert(key).second) {
		log_warning(message);
	}
}

std::shared_ptr<Sound> AudioServer::load_sound(std::string_view path) {
	std::string key(path);
	auto it = _sounds.find(key);
	// A cached null counts as found, so a file that appears after a failed load is not picked up
	// by this server.
	if (it != _sounds.end()) {
		return it->second;
	}
	std::string file = _resolve(path);
	std::shared_ptr<Sound> sound;
	if (file.empty()) {
		_warn_once(key, "AudioServer: sound path '" + key + "' is outside the content folder");
	} else if (!files::exists(file)) {
		_warn_once(file, "AudioServer: no sound file " + file);
	} else {
		// The constructor is private and open to this class as a friend, which std::make_shared
		// could not use.
		sound.reset(new Sound(key));
		if (_device) {
			sound->_chunk = Mix_LoadWAV(file.c_str());
			if (!sound->_chunk) {
				_warn_once(file, "AudioServer: cannot read " + file + ": " + Mix_GetError());
				sound.reset();
			}
		}
	}
	_sounds.emplace(key, sound); // failures too, so they are reported once
	return sound;
}

std::shared_ptr<Music> AudioServer::load_music(std::string_view path) {
	std::string key(path);
	auto it = _musics.find(key);
	if (it != _musics.end()) {
		return it->second;
	}
	std::string file = _resolve(path);
	std::shared_ptr<Music> music;
	if (file.empty()) {
		_warn_once(key, "AudioServer: music path '" + key + "' is outside the content folder");
	} else if (!files::exists(file)) {
		_warn_once(file, "AudioServer: no music file " + file);
	} else {
		music.reset(new Music(key));
		if (_device) {
			music->_handle = Mix_LoadMUS(file.c_str());
			if (!music->_handle) {
				_warn_once(file, "AudioServer: cannot read " + file + ": " + Mix_GetError());
				music.reset();
			}
		}
	}
	_musics.emplace(key, music);
	return music;
}

int AudioServer::_acquire_channel() {
	for (std::size_t i = 0; i < _channel_busy.size(); ++i) {
		if (!_channel_busy[i]) {
			_channel_busy[i] = true;
			return static_cast<int>(i);
		}
	}
	return -1;
}

void AudioServer::_release_channel(int channel) {
	// Accepts the -1 of a failed _acquire_channel and ignores it.
	if (channel >= 0 && static_cast<std::size_t>(channel) < _channel_busy.size()) {
		_channel_busy[static_cast<std::size_t>(channel)] = false;
	}
}

void AudioServer::update(double delta) {
	// Handlers of `finished` may make or destroy players: walk a snapshot of live ones.
	std::vector<ObjectRef> players(_players.begin(), _players.end());
	for (const ObjectRef& ref : players) {
		// Null when an earlier handler in this loop destroyed the player. A player registered
		// during the loop is not in the snapshot and waits for the next update.
		if (auto* player = static_cast<SoundPlayer*>(ref.get())) {
			player->_update();
		}
	}
	_music_player->_update(delta);
}

} // namespace engine
