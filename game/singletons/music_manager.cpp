#include "game/singletons/music_manager.h"

#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"

#include "engine/core/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/music_player.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace game {

MusicManager& MusicManager::get() { return Services::get().music_manager(); }

MusicManager::~MusicManager() { attach_audio(nullptr); }

void MusicManager::attach_audio(engine::AudioServer* server) {
	if (_server && _track_end != 0) {
		_server->music().finished.disconnect(_track_end);
	}
	_track_end = 0;
	_server = server;
	if (!_server) {
		return;
	}
	_server->music().set_volume_db(_volume_db);
	// A track that ends by itself hands over to the next at the level the music had then.
	_track_end = _server->music().finished.connect([this]() { play(); });
}

void MusicManager::play() { play(_volume_db); }

void MusicManager::play(double volume_db) {
	if (!_server) {
		engine::log_warning("MusicManager: no audio attached, the music stays off");
		return;
	}
	engine::MusicPlayer& player = _server->music();
	std::string track;
	std::shared_ptr<engine::Music> music;
	// A missing file is reported by the server and the next track tried, each
	// once: a playlist of missing files must not go round for ever.
	std::set<std::string> tried;
	while (!music && _take_next_track(track) && tried.insert(track).second) {
		music = _server->load_music(track);
	}
	if (!music) {
		player.stop();
		_current_track.clear();
		return;
	}
	_current_track = track;
	player.play(std::move(music));
	_set_volume(START_VOLUME_DB);
	tween(volume_db, START_VOLUME_DB, TRACK_FADE_SECONDS);
}

bool MusicManager::_take_next_track(std::string& track) {
	if (shuffled_tracks.empty() && has_tracks_to_add()) {
		set_shuffled_tracks();
	}
	// Switched on but holding nothing (a pack with no tracks): there is nothing to take.
	if (shuffled_tracks.empty()) {
		return false;
	}
	auto pick = shuffled_tracks.end() - 1;
	// Never the same track twice in a row; the one passed over stays for later.
	if (*pick == _current_track && shuffled_tracks.size() > 1) {
		--pick;
	}
	// A playlist of that one track alone replays it rather than fall silent.
	track = *pick;
	shuffled_tracks.erase(pick);
	return true;
}

void MusicManager::tween(double to_db, std::optional<double> from_db, double duration) {
	_fades.push_back(Fade{from_db.value_or(_volume_db), to_db, std::isfinite(duration) ? duration : 0.0});
	if (_fades.size() == 1) {
		update(0.0); // a fade of no length lands at once
	}
}

std::vector<std::string> MusicManager::_dlc_tracks() const {
	return active_dlc_tracks ? active_dlc_tracks() : std::vector<std::string>();
}

void MusicManager::set_shuffled_tracks() {
	const Settings& settings = Services::get().settings();
	shuffled_tracks.clear();
	if (settings.streamer_mode_tracks) {
		shuffled_tracks.insert(shuffled_tracks.end(), new_tracks.begin(), new_tracks.end());
	}
	if (settings.legacy_tracks) {
		shuffled_tracks.insert(shuffled_tracks.end(), old_tracks.begin(), old_tracks.end());
	}
	std::vector<std::string> packs = _dlc_tracks();
	shuffled_tracks.insert(shuffled_tracks.end(), packs.begin(), packs.end());
	// The order of tracks is cosmetic: the cosmetic stream, never a gameplay one.
	Utils::get().cosmetic_rng().shuffle(shuffled_tracks);
}

bool MusicManager::has_tracks_to_add() const {
	const Settings& settings = Services::get().settings();
	return settings.legacy_tracks || settings.streamer_mode_tracks || !_dlc_tracks().empty();
}

void MusicManager::update(double delta) {
	if (_fades.empty()) {
		return;
	}
	Fade& fade = _fades.front();
	fade.elapsed += delta;
	// The slack keeps a sum of frame times from ending a fade one frame late.
	if (fade.elapsed < fade.duration - TIME_EPSILON) {
		_set_volume(fade.from_db + (fade.to_db - fade.from_db) * (fade.elapsed / fade.duration));
		return;
	}
	// The fade lands this frame; the one that waited starts with the next,
	// carrying the time this one did not need.
	const double left = std::max(fade.elapsed - std::max(fade.duration, 0.0), 0.0);
	_set_volume(fade.to_db);
	_fades.pop_front();
	if (!_fades.empty()) {
		_fades.front().elapsed = left;
	}
}

void MusicManager::_set_volume(double db) {
	_volume_db = std::isfinite(db) ? std::max(db, engine::AudioServer::SILENT_DB) : engine::AudioServer::SILENT_DB;
	if (_server) {
		_server->music().set_volume_db(_volume_db);
	}
}

} // namespace game
