#pragma once

#include "engine/core/math.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioServer;
class Sound;
class SoundPlayer;
} // namespace engine

namespace game {

// The pooled design both sound services share: twelve players on the bus
// "Sound", a queue of waiting sounds, and at most one sound started per
// frame, so a burst of hits spreads over a few frames instead of stacking.
//
// A request is queued when a player is idle at that moment and fewer than 32
// sounds wait, or in any case with `always_play`; anything else is dropped.
// `update` (once a frame, paused or not) gives the oldest waiting sound to
// the player idle longest. A player comes back to the end of the idle list
// when its sound ends; one that could not start stays idle.
//
// The players need the audio server: `attach_audio` makes them, and must be
// called with null before the server goes away. Until then nothing is idle,
// so only `always_play` requests wait.
class SoundManagerParent {
public:
	static constexpr int NUM_PLAYERS = 12;
	static constexpr std::size_t MAX_SOUNDS = 32;

	struct Entry {
		std::shared_ptr<engine::Sound> sound; // null: dropped at its turn
		double volume = 0.0;                  // decibels given to the player
		double pitch_rand = 0.0;              // half-width of the pitch spread around 1.0
		engine::Vector2 position;             // positional service only
	};

	virtual ~SoundManagerParent();
	SoundManagerParent(const SoundManagerParent&) = delete;
	SoundManagerParent& operator=(const SoundManagerParent&) = delete;

	// Makes the players on `server` (null: frees them). Waiting sounds stay queued.
	void attach_audio(engine::AudioServer* server);
	// Starts at most one waiting sound.
	void update();
	// The sound at a content path through the attached server; null (plays
	// nothing) without a server or when the file cannot be read.
	std::shared_ptr<engine::Sound> load_sound(std::string_view path) const;

	std::size_t idle_player_count() const { return _players_available.size(); }
	const std::deque<Entry>& sounds_to_play() const { return _sounds_to_play; }
	const std::vector<std::unique_ptr<engine::SoundPlayer>>& players() const { return _players; }

protected:
	SoundManagerParent();
	// False when the request is dropped.
	bool _request(Entry entry, bool always_play);
	virtual std::unique_ptr<engine::SoundPlayer> _make_player(engine::AudioServer& server) const = 0;
	// Readies a player for an entry before it starts (the positional one moves it).
	virtual void _place(engine::SoundPlayer& player, const Entry& entry) const {
		(void)player;
		(void)entry;
	}

private:
	std::vector<std::unique_ptr<engine::SoundPlayer>> _players;
	std::deque<engine::SoundPlayer*> _players_available; // idle, longest first
	std::deque<Entry> _sounds_to_play;                   // oldest first
	engine::AudioServer* _server = nullptr;              // not owned
};

// Sounds heard the same wherever they happen: the interface, pick-ups, the
// player's own weapons. A global service owned by Services (`SoundManager::get()`).
class SoundManager final : public SoundManagerParent {
public:
	static SoundManager& get();
	SoundManager() = default;
	~SoundManager() override;

	// Queues `sound` at `volume_mod` decibels with a pitch of 1 +- `pitch_rand`.
	// False when dropped (every player busy, or 32 sounds waiting, without `always_play`).
	bool play(std::shared_ptr<engine::Sound> sound, double volume_mod = 0.0, double pitch_rand = 0.0,
			bool always_play = false);

protected:
	std::unique_ptr<engine::SoundPlayer> _make_player(engine::AudioServer& server) const override;
};

} // namespace game
