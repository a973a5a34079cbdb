/*
 * Plays one sound at a time on a mixer channel borrowed from the AudioServer. play() takes a
 * channel, _update() follows volume and pan until the sound ends, and _free_channel() gives it
 * back. SoundPlayer2D supplies gain and pan from its position relative to the listener.
 */
#include "engine/sdl/sound_player.h"

#include "engine/sdl/audio_server.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

SoundPlayer::SoundPlayer(AudioServer& server) : _server(&server) { server._register(this); }

SoundPlayer::~SoundPlayer() {
	_free_channel();
	if (_server) {
		_server->_unregister(this);
	}
}

void SoundPlayer::_server_gone() {
	// The server halts every channel itself as it closes the device.
	_channel = -1;
	// Cleared so _update() returns early and finished is not emitted.
	_playing = false;
	_server = nullptr;
}

void SoundPlayer::_free_channel() {
	if (_channel < 0 || !_server) {
		_channel = -1;
		return;
	}
	Mix_HaltChannel(_channel);
	Mix_UnregisterAllEffects(_channel);
	// The effects are gone, so the next sound must set even the same pan again.
	_applied_pan = 0.0;
	_server->_release_channel(_channel);
	_channel = -1;
}

void SoundPlayer::play() {
	_free_channel();
	_playing = false;
	_ends_at_next_update = false;
	if (!_server || !stream) {
		return;
	}
	_playing = true;
	if (!_server->has_device()) {
		// Without a device the sound still ends, at the next _update(), so finished is emitted.
		_ends_at_next_update = true;
		return;
	}
	Mix_Chunk* chunk = stream->_chunk_at_pitch(pitch_scale, *_server);
	_channel = chunk ? _server->_acquire_channel() : -1;
	if (_channel < 0) {
		// Every channel is taken (or nothing to play): the sound is skipped.
		_ends_at_next_update = true;
		return;
	}
	// Set before playback, so the first samples already have the right level.
	_apply_volume();
	if (Mix_PlayChannel(_channel, chunk, 0) < 0) {
		_server->_warn_once("play", std::string("SoundPlayer: cannot play a sound: ") + Mix_GetError());
		_server->_release_channel(_channel);
		_channel = -1;
		_ends_at_next_update = true;
	}
}

void SoundPlayer::stop() {
	_free_channel();
	_playing = false;
	_ends_at_next_update = false;
}

void SoundPlayer::_apply_volume() {
	if (_channel < 0 || !_server) {
		return;
	}
	double gain = _server->bus_gain(bus) * AudioServer::db_to_linear(volume_db) * _distance_gain();
	Mix_Volume(_channel, static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
	// A pan of 0.5 gives left 128 and right 255.
	double pan = std::clamp(_pan(), -1.0, 1.0);
	if (pan != _applied_pan) {
		// Full level on both sides unregisters the panning effect again.
		auto left = static_cast<Uint8>(std::lround(255.0 * std::min(1.0, 1.0 - pan)));
		auto right = static_cast<Uint8>(std::lround(255.0 * std::min(1.0, 1.0 + pan)));
		Mix_SetPanning(_channel, left, right);
		_applied_pan = pan;
	}
}

void SoundPlayer::_update() {
	if (!_playing) {
		return;
	}
	bool ended = _ends_at_next_update || (_channel >= 0 && Mix_Playing(_channel) == 0);
	if (!ended) {
		_apply_volume();
		return;
	}
	_free_channel();
	_playing = false;
	_ends_at_next_update = false;
	// Emitted last, so a handler may call play() without its new state being reset.
	finished.emit();
}

double SoundPlayer2D::_distance_gain() const {
	const AudioServer* server = _audio_server();
	if (!server || max_distance <= 0.0) {
		return 1.0;
	}
	double distance = position.distance_to(server->listener_position());
	// At 250 of 1000 with attenuation 2, the gain is 0.75 squared, 0.5625.
	double left = 1.0 - std::min(1.0, distance / max_distance);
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
