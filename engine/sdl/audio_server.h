#pragma once

#include "engine/core/math.h"
#include "engine/core/scene_tree.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioServer;
class MusicPlayer;
class SoundPlayer;

// A sound effect loaded from content (OGG or WAV), decoded in memory and
// shared by everyone who plays it. Without an audio device it holds no data
// but still names its file.
class Sound {
public:
	~Sound();
	Sound(const Sound&) = delete;
	Sound& operator=(const Sound&) = delete;
	const std::string& path() const { return _path; }

	// Plumbing for the players.
	Mix_Chunk* _chunk_at_pitch(double pitch_scale, AudioServer& server);

private:
	friend class AudioServer;
	explicit Sound(std::string path) : _path(std::move(path)) {}
	void _release();

	std::string _path;
	Mix_Chunk* _chunk = nullptr;
	struct Resampled {
		std::vector<unsigned char> samples;
		Mix_Chunk* chunk = nullptr;
	};
	std::map<int, Resampled> _pitched; // by pitch in PITCH_STEP units
};

// A music track, streamed from its file while it plays.
class Music {
public:
	~Music();
	Music(const Music&) = delete;
	Music& operator=(const Music&) = delete;
	const std::string& path() const { return _path; }
	Mix_Music* _music() const { return _handle; }

private:
	friend class AudioServer;
	explicit Music(std::string path) : _path(std::move(path)) {}
	void _release();

	std::string _path;
	Mix_Music* _handle = nullptr;
};

// All sound through SDL_mixer: the buses "Master", "Music" and "Sound" with
// volumes in decibels and mute, the listener point for positional sound, the
// sound and music caches, and the one music player. Stepped once a frame
// (add it to the tree, or call `update`), which applies volumes and notices
// sounds that ended.
//
// Without an audio device (headless, SDL's audio not started, or no device
// opens) every call is still accepted and the state is kept, so the game
// behaves the same; nothing is heard. That is said once, at start. A sound
// then "plays" until the next update (so pools of players keep cycling); a
// music track never ends by itself.
class AudioServer final : public TreeServer {
public:
	static constexpr double SILENT_DB = -80.0; // at or below this a bus or player is silent
	static constexpr std::string_view MASTER = "Master";
	static constexpr std::string_view MUSIC = "Music";
	static constexpr std::string_view SOUND = "Sound";

	struct Options {
		std::string content_dir{}; // relative sound and music paths are taken from here
		bool open_device = true;  // false: run silent whatever the machine has
		int frequency = 44100;
		int channels = 32;        // sounds that can play at once
	};

	explicit AudioServer(Options options);
	~AudioServer() override;
	AudioServer(const AudioServer&) = delete;
	AudioServer& operator=(const AudioServer&) = delete;

	bool has_device() const { return _device; }

	static double db_to_linear(double db);
	// SILENT_DB for 0 and below.
	static double linear_to_db(double linear);

	// Buses. An unknown bus name is reported once and treated as "Master".
	bool has_bus(std::string_view bus) const;
	void set_bus_volume_db(std::string_view bus, double db);
	double get_bus_volume_db(std::string_view bus) const;
	void set_bus_mute(std::string_view bus, bool mute);
	bool is_bus_mute(std::string_view bus) const;
	// What a bus multiplies its sounds by, Master included (0 when muted).
	double bus_gain(std::string_view bus) const;

	// Where positional sounds are heard from (the camera).
	void set_listener_position(Vector2 position) { _listener = position; }
	Vector2 listener_position() const { return _listener; }

	// Loaded once and kept. Null, reported once per path, when the file is
	// missing or unreadable.
	std::shared_ptr<Sound> load_sound(std::string_view path);
	std::shared_ptr<Music> load_music(std::string_view path);

	MusicPlayer& music() { return *_music_player; }

	void frame_step(double delta) override { update(delta); }
	void update(double delta);

	// Plumbing for the players.
	int _acquire_channel();
	void _release_channel(int channel);
	void _register(SoundPlayer* player) { _players.insert(player); }
	void _unregister(SoundPlayer* player) { _players.erase(player); }
	void _warn_once(const std::string& key, const std::string& message);

private:
	struct Bus {
		double volume_db = 0.0;
		bool mute = false;
	};
	const Bus& _bus(std::string_view name) const;
	std::string _resolve(std::string_view path) const;

	Options _options;
	bool _device = false;
	bool _mixer_started = false;
	std::map<std::string, Bus, std::less<>> _buses;
	Vector2 _listener;
	std::unordered_map<std::string, std::shared_ptr<Sound>> _sounds;
	std::unordered_map<std::string, std::shared_ptr<Music>> _musics;
	std::set<std::string> _warned;
	std::vector<bool> _channel_busy;
	std::set<SoundPlayer*> _players;
	std::unique_ptr<MusicPlayer> _music_player;
	mutable std::set<std::string, std::less<>> _unknown_buses;
};

} // namespace engine
