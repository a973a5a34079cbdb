#pragma once

#include "engine/core/signal.h"

#include <memory>
#include <string>

namespace engine {

class AudioServer;
class Music;

// The one music stream, owned by the AudioServer and reached with `AudioServer::music()`. Its volume is
// `volume_db` times the "Music" and "Master" buses, times its own fade.
// Fades run on the server's update, linearly in level.
class MusicPlayer {
public:
	Signal<> finished; // a track played to its end by itself (not when looping or stopped)

	explicit MusicPlayer(AudioServer& server) : _server(&server) {}
	MusicPlayer(const MusicPlayer&) = delete;
	MusicPlayer& operator=(const MusicPlayer&) = delete;

	// Starts `music` from the beginning, replacing what plays; rising from
	// silence over `fade_in` seconds. Null stops the music.
	void play(std::shared_ptr<Music> music, bool loop = false, double fade_in = 0.0);
	// Fades out over `fade_out` seconds, then stops; 0 stops at once.
	void stop(double fade_out = 0.0);
	bool is_playing() const { return _playing; }
	bool is_fading_out() const { return _playing && _fade_target == 0.0 && _fade_speed > 0.0; }
	const std::shared_ptr<Music>& stream() const { return _stream; }

	void set_volume_db(double db);
	double volume_db() const { return _volume_db; }
	// The fade's level now, 0..1.
	double fade_level() const { return _fade; }

	// Plumbing for the server.
	void _update(double delta);
	void _apply_volume();

private:
	void _halt();

	AudioServer* _server;
	std::shared_ptr<Music> _stream;
	double _volume_db = 0.0;
	double _fade = 1.0;
	double _fade_target = 1.0;
	double _fade_speed = 0.0; // level per second, 0: not fading
	bool _playing = false;
	bool _loop = false;
};

} // namespace engine
