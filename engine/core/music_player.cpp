/*
 * Keeps the state of the one track and its fade. play and stop set the fade's target and speed;
 * _update then moves the level and sends the combined gain to the server. _halt carries out every
 * requested stop, at once or when a fade ends.
 */
#include "engine/core/music_player.h"

#include "engine/core/audio_server.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MusicPlayer::play(std::shared_ptr<Music> music, bool loop, double fade_in) {
	_halt();
	if (!music) {
		return;
	}
	_stream = std::move(music);
	_loop = loop;
	_playing = true;
	if (fade_in > 0.0) {
		_fade = 0.0;
		_fade_target = 1.0;
		_fade_speed = 1.0 / fade_in;
	} else {
		_fade = 1.0;
		_fade_target = 1.0;
		_fade_speed = 0.0;
	}
	// Set before the start, so a fade-in does not open at the previous gain.
	_apply_volume();
	if (!_server->_start_music(*_stream, loop)) {
		_playing = false;
	}
}

void MusicPlayer::stop(double fade_out) {
	if (!_playing) {
		return;
	}
	if (fade_out <= 0.0) {
		_halt();
		return;
	}
	_fade_target = 0.0;
	// Measured from the present level: at 0.5 over 2 seconds it falls 0.25 a second.
	_fade_speed = _fade / fade_out;
	if (_fade_speed <= 0.0) {
		_halt();
	}
}

void MusicPlayer::_halt() {
	if (_playing) {
		_server->_stop_music();
	}
	_playing = false;
	_fade_speed = 0.0;
}

void MusicPlayer::set_volume_db(double db) {
	_volume_db = std::isfinite(db) ? std::max(db, AudioServer::SILENT_DB) : AudioServer::SILENT_DB;
	_apply_volume();
}

void MusicPlayer::_apply_volume() {
	double gain = _server->bus_gain(AudioServer::MUSIC) * AudioServer::db_to_linear(_volume_db) * _fade;
	_server->_set_music_gain(std::clamp(gain, 0.0, 1.0));
}

void MusicPlayer::_update(double delta) {
	if (!_playing) {
		return;
	}
	if (_fade_speed > 0.0) {
		_fade = _fade_target > _fade ? std::min(_fade_target, _fade + _fade_speed * delta)
									 : std::max(_fade_target, _fade - _fade_speed * delta);
		if (_fade == _fade_target) {
			_fade_speed = 0.0;
			if (_fade_target == 0.0) {
				_halt();
				return;
			}
		}
	}
	_apply_volume();
	if (!_server->_music_playing()) {
		// Cleared before the signal, so a handler can call play() for the next track.
		_playing = false;
		finished.emit();
	}
}

} // namespace engine
