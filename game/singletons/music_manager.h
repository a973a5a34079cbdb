#pragma once

#include "engine/core/signal.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioServer;
} // namespace engine

namespace game {

// Background music: a shuffled playlist played track after track on the
// engine's one music player (bus "Music"), and linear fades of its volume in
// decibels. A global service owned by Services (`MusicManager::get()`).
// Screens drive it: the music starts only when one calls `play`.
//
// Fades run one after another: a fade asked for while another runs waits for
// it to end, then starts from the level taken when it was asked for. They
// advance in `update`, which runs every frame, paused or not.
//
// It plays through the audio server given to `attach_audio`, which must be
// given null before the server goes away. Without one, play requests are
// ignored; the playlist and the fades still work.
class MusicManager {
public:
	static constexpr double START_VOLUME_DB = -20.0; // every track rises from here
	static constexpr double TRACK_FADE_SECONDS = 1.0;
	static constexpr double TIME_EPSILON = 1e-9;

	static MusicManager& get();

	MusicManager() = default;
	~MusicManager();
	MusicManager(const MusicManager&) = delete;
	MusicManager& operator=(const MusicManager&) = delete;

	// The base game's own tracks (content/music, written by tools/make_sounds.py).
	static std::vector<std::string> base_new_tracks() { return {"music/arena_pulse.wav", "music/scrap_rush.wav"}; }
	static std::vector<std::string> base_old_tracks() { return {"music/old_arcade.wav"}; }

	// Content paths; the base game's tracks unless set otherwise.
	std::vector<std::string> new_tracks = base_new_tracks(); // in the playlist with "streamer_mode_tracks"
	std::vector<std::string> old_tracks = base_old_tracks(); // in the playlist with "legacy_tracks"
	// The tracks of every content pack whose music is on, in pack order. Set
	// by the progress store, which knows the packs; unset, no pack has music.
	std::function<std::vector<std::string>()> active_dlc_tracks;

	// Still to play; taken from the end.
	std::vector<std::string> shuffled_tracks;

	void attach_audio(engine::AudioServer* server);

	// Starts the next track at START_VOLUME_DB and fades it to `volume_db`
	// (default: the music's volume now) over a second. With nothing to play,
	// stops the music.
	void play();
	void play(double volume_db);
	// Fades linearly from `from_db` (default: the volume now) to `to_db` over `duration` seconds.
	void tween(double to_db, std::optional<double> from_db = std::nullopt, double duration = 1.0);
	// Rebuilds the playlist from the track switches of the settings and the packs, shuffled.
	void set_shuffled_tracks();
	// A track switch is on, or some pack whose music is on has tracks.
	bool has_tracks_to_add() const;

	void update(double delta);

	double volume_db() const { return _volume_db; }
	bool is_fading() const { return !_fades.empty(); }
	// The track in the player, "" before the first.
	const std::string& current_track() const { return _current_track; }

private:
	struct Fade {
		double from_db;
		double to_db;
		double duration;
		double elapsed = 0.0;
	};
	void _set_volume(double db);
	bool _take_next_track(std::string& track);
	std::vector<std::string> _dlc_tracks() const;

	engine::AudioServer* _server = nullptr; // not owned
	engine::ConnectionId _track_end = 0;
	double _volume_db = 0.0;
	std::string _current_track;
	std::deque<Fade> _fades; // the first one runs
};

} // namespace game
