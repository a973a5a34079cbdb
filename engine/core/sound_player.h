#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <memory>
#include <string>

namespace engine {

class AudioServer;
class Sound;

// Plays one sound at a time on a bus ("Sound" unless told otherwise). Made
// with the AudioServer it plays through and outlived by it or not: once the
// server is gone every call does nothing.
//
// `pitch_scale` speeds the sound up or down (and raises or lowers it); the
// SDL back end resamples the sound once per pitch in steps of 0.02 and keeps
// it, and clamps pitches to 0.5..2.
class SoundPlayer : public Object {
	ENGINE_OBJECT(SoundPlayer, Object)
public:
	Signal<> finished; // the sound played to its end (not on stop)

	std::shared_ptr<Sound> stream;
	double volume_db = 0.0;
	double pitch_scale = 1.0;
	std::string bus = "Sound";

	explicit SoundPlayer(AudioServer& server);
	~SoundPlayer() override;

	// Starts `stream` from the beginning (again, when it is playing). Without
	// a stream nothing plays.
	void play();
	void stop();
	bool is_playing() const { return _playing; }

	// Plumbing for the server.
	void _update();
	void _server_gone();

protected:
	// 0..1 multiplied into the volume; positional players fade with distance.
	virtual double _distance_gain() const { return 1.0; }
	// -1 (left) .. 1 (right).
	virtual double _pan() const { return 0.0; }
	AudioServer* _audio_server() const { return _server; }

private:
	void _apply_volume();
	void _free_voice();
	double _gain() const;

	AudioServer* _server;
	int _voice = -1;
	bool _playing = false;
	bool _ends_at_next_update = false; // no device: a sound lasts until the next update
};

// A sound at a point of the arena: it fades linearly (shaped by
// `attenuation`, an exponent) from full level at the listener to silence at
// `max_distance`, and pans to the side it is on within `pan_distance`.
class SoundPlayer2D final : public SoundPlayer {
	ENGINE_OBJECT(SoundPlayer2D, SoundPlayer)
public:
	Vector2 position;
	double max_distance = 2000.0;
	double attenuation = 1.0;
	double pan_distance = 960.0; // half the base width: the screen's edge is fully to one side

	using SoundPlayer::SoundPlayer;

	// What the distance rule gives for this player now (1 at the listener).
	double distance_gain() const { return _distance_gain(); }

protected:
	double _distance_gain() const override;
	double _pan() const override;
};

} // namespace engine
