#include "game/singletons/sound_manager.h"

#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/audio_server.h"
#include "engine/core/sound_player.h"

#include <algorithm>
#include <utility>

namespace game {

SoundManagerParent::SoundManagerParent() = default;
SoundManagerParent::~SoundManagerParent() = default;

std::shared_ptr<engine::Sound> SoundManagerParent::load_sound(std::string_view path) const {
	return _server ? _server->load_sound(path) : nullptr;
}

void SoundManagerParent::attach_audio(engine::AudioServer* server) {
	_players_available.clear();
	_players.clear();
	_server = server;
	if (!server) {
		return;
	}
	for (int i = 0; i < NUM_PLAYERS; ++i) {
		std::unique_ptr<engine::SoundPlayer> player = _make_player(*server);
		player->bus = std::string(engine::AudioServer::SOUND);
		engine::SoundPlayer* raw = player.get();
		// The player is ours and dies before us, so the handler can hold both.
		player->finished.connect([this, raw]() { _players_available.push_back(raw); });
		_players_available.push_back(raw);
		_players.push_back(std::move(player));
	}
}

bool SoundManagerParent::_request(Entry entry, bool always_play) {
	// Only the idle players count, not the sounds already waiting for them.
	if (always_play || (!_players_available.empty() && _sounds_to_play.size() < MAX_SOUNDS)) {
		_sounds_to_play.push_back(std::move(entry));
		return true;
	}
	return false;
}

void SoundManagerParent::update() {
	if (_sounds_to_play.empty() || _players_available.empty()) {
		return;
	}
	Entry entry = std::move(_sounds_to_play.front());
	_sounds_to_play.pop_front();
	if (!entry.sound) {
		return;
	}
	engine::SoundPlayer* player = _players_available.front();
	_place(*player, entry);
	player->stream = std::move(entry.sound);
	player->volume_db = entry.volume;
	// Pitch is cosmetic: it draws from the cosmetic stream, never a gameplay one.
	player->pitch_scale = entry.pitch_rand == 0.0
			? 1.0
			: 1.0 + Utils::get().cosmetic_rng().randf_range(-entry.pitch_rand, entry.pitch_rand);
	player->play();
	// A player that did not start would never report its end: it stays idle rather than leave the pool.
	if (player->is_playing()) {
		_players_available.pop_front();
	}
}

SoundManager::~SoundManager() = default;

SoundManager& SoundManager::get() { return Services::get().sound_manager(); }

bool SoundManager::play(std::shared_ptr<engine::Sound> sound, double volume_mod, double pitch_rand, bool always_play) {
	return _request(Entry{std::move(sound), volume_mod, pitch_rand, {}}, always_play);
}

std::unique_ptr<engine::SoundPlayer> SoundManager::_make_player(engine::AudioServer& server) const {
	return std::make_unique<engine::SoundPlayer>(server);
}

} // namespace game
