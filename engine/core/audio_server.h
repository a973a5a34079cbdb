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

namespace engine {

class MusicPlayer;
class SoundPlayer;

// A sound effect loaded from content and shared by everyone who plays it.
// The back end that loaded it keeps its samples; the silent one keeps only
// the path.
class Sound {
public:
	explicit Sound(std::string path) : _path(std::move(path)) {}
	virtual ~Sound() = default;
	Sound(const Sound&) = delete;
	Sound& operator=(const Sound&) = delete;
	const std::string& path() const { return _path; }

private:
	std::string _path;
};

// A music track; a back end streams it from its file while it plays.
class Music {
public:
	explicit Music(std::string path) : _path(std::move(path)) {}
	virtual ~Music() = default;
	Music(const Music&) = delete;
	Music& operator=(const Music&) = delete;
	const std::string& path() const { return _path; }

private:
	std::string _path;
};

// What the game plays sound through: the buses "Master", "Music" and "Sound"
// with volumes in decibels and mute, the listener point for positional
// sound, the sound and music caches, and the one music player. Stepped once
// a frame (add it to the tree, or call `update`), which applies volumes and
// notices sounds that ended.
//
// The rules (buses, caches, players, fades) live here; a back end only
// starts, mixes and stops voices: SdlAudioServer (engine/sdl) plays them,
// SilentAudioServer (headless runs and tests) hears nothing. Without a
// device every call is still accepted and the state kept, so the game
// behaves the same: a sound "plays" until the next update (so pools of
// players keep cycling) and a music track never ends by itself.
class AudioServer : public TreeServer {
public:
	static constexpr double SILENT_DB = -80.0; // at or below this a bus or player is silent
	static constexpr std::string_view MASTER = "Master";
	static constexpr std::string_view MUSIC = "Music";
	static constexpr std::string_view SOUND = "Sound";

	~AudioServer() override;
	AudioServer(const AudioServer&) = delete;
	AudioServer& operator=(const AudioServer&) = delete;

	// True when sound is really heard.
	virtual bool has_device() const { return false; }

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
	// missing, unreadable or outside the content folder.
	std::shared_ptr<Sound> load_sound(std::string_view path);
	std::shared_ptr<Music> load_music(std::string_view path);

	MusicPlayer& music() { return *_music_player; }

	void frame_step(double delta) override { update(delta); }
	void update(double delta);

	// Plumbing for the players.
	void _register(SoundPlayer* player) { _players.insert(player); }
	void _unregister(SoundPlayer* player) { _players.erase(player); }
	void _warn_once(const std::string& key, const std::string& message);

	// The back end's voices, for the players. A voice is one sound playing;
	// -1 is none. A sound whose voice cannot start "plays" until the next
	// update, as without a device.
	virtual int _start_voice(Sound& sound, double pitch_scale, double gain, double pan) = 0;
	virtual void _stop_voice(int voice) = 0;
	virtual bool _voice_playing(int voice) const = 0;
	// gain 0..1, pan -1 (left) .. 1 (right).
	virtual void _mix_voice(int voice, double gain, double pan) = 0;
	// False when the track cannot play (reported by the back end).
	virtual bool _start_music(Music& music, bool loop) = 0;
	virtual void _stop_music() = 0;
	virtual void _set_music_gain(double gain) = 0;
	// False once a started track has ended by itself.
	virtual bool _music_playing() const = 0;

protected:
	// Relative sound and music paths are taken from `content_dir` (empty: as given).
	explicit AudioServer(std::string content_dir);
	// The back end's form of a file that exists; null (reported) when it
	// cannot be read. `path` is the name asked for, `file` where it lies.
	virtual std::shared_ptr<Sound> _decode_sound(const std::string& path, const std::string& file) = 0;
	virtual std::shared_ptr<Music> _decode_music(const std::string& path, const std::string& file) = 0;
	// Tells every player the server is gone; a back end calls it before it
	// closes its device, and the base again (harmlessly) as it dies.
	void _detach_players();

	std::unordered_map<std::string, std::shared_ptr<Sound>> _sounds; // failures too, so they are reported once
	std::unordered_map<std::string, std::shared_ptr<Music>> _musics;
	std::unique_ptr<MusicPlayer> _music_player;

private:
	struct Bus {
		double volume_db = 0.0;
		bool mute = false;
	};
	const Bus& _bus(std::string_view name) const;
	std::string _resolve(std::string_view path) const;

	std::string _content_dir;
	std::map<std::string, Bus, std::less<>> _buses;
	Vector2 _listener;
	std::set<std::string> _warned;
	std::set<SoundPlayer*> _players;
	mutable std::set<std::string, std::less<>> _unknown_buses;
};

} // namespace engine
