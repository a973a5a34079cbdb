/*
 * Ties a player to at most one server voice and keeps that voice's gain and pan current. play()
 * swaps the old voice for a new one; _update() then mixes it again while it sounds, or frees it
 * and emits `finished` once it has ended.
 */
#include "engine/core/sound_player.h"

#include "engine/core/audio_server.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoundPlayer::SoundPlayer(AudioServer& server) : _server(&server) { server._register(this); }

SoundPlayer::~SoundPlayer() {
	_free_voice();
	if (_server) {
		_server->_unregister(this);
	}
}

void SoundPlayer::_server_gone() {
	// The server halts every voice itself as it closes the device.
	_voice = -1;
	_playing = false;
	_server = nullptr;
}

void SoundPlayer::_free_voice() {
	if (_voice >= 0 && _server) {
		_server->_stop_voice(_voice);
	}
	_voice = -1;
}

double SoundPlayer::_gain() const {
	// Needs a live `_server`, which both callers check first. The clamp means a positive volume_db
	// cannot raise the result above full level.
	return std::clamp(_server->bus_gain(bus) * AudioServer::db_to_linear(volume_db) * _distance_gain(), 0.0, 1.0);
}

void SoundPlayer::play() {
	_free_voice();
	_playing = false;
	_ends_at_next_update = false;
	if (!_server || !stream) {
		return;
	}
	_playing = true;
	_voice = _server->_start_voice(*stream, pitch_scale, _gain(), std::clamp(_pan(), -1.0, 1.0));
	// No device, every voice taken, or nothing to play: the sound is skipped
	// but still ends, so whoever waits for it goes on.
	_ends_at_next_update = _voice < 0;
}

void SoundPlayer::stop() {
	_free_voice();
	_playing = false;
	_ends_at_next_update = false;
}

void SoundPlayer::_apply_volume() {
	if (_voice < 0 || !_server) {
		return;
	}
	_server->_mix_voice(_voice, _gain(), std::clamp(_pan(), -1.0, 1.0));
}

void SoundPlayer::_update() {
	if (!_playing) {
		return;
	}
	bool ended = _ends_at_next_update || (_voice >= 0 && _server && !_server->_voice_playing(_voice));
	if (!ended) {
		_apply_volume();
		return;
	}
	_free_voice();
	_playing = false;
	_ends_at_next_update = false;
	// Emitted after the state is reset, so a handler may call play() at once without its new sound
	// being cleared here.
	finished.emit();
}

double SoundPlayer2D::_distance_gain() const {
	const AudioServer* server = _audio_server();
	if (!server || max_distance <= 0.0) {
		return 1.0;
	}
	double distance = position.distance_to(server->listener_position());
	double left = 1.0 - std::min(1.0, distance / max_distance);
	// At 500 of 2000 the linear part is 0.75, and an attenuation of 2 makes it 0.5625. A negative
	// exponent counts as 0, which gives full level at any distance.
	return attenuation == 1.0 ? left : std::pow(left, std::max(0.0, attenuation));
}

double SoundPlayer2D::_pan() const {
	const AudioServer* server = _audio_server();
	if (!server || pan_distance <= 0.0) {
		return 0.0;
	}
	return std::clamp((position.x - server->listener_position().x) / pan_distance, -1.0, 1.0);
}

} // namespace engine
