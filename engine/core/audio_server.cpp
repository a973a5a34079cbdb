/*
 * Keeps the sound rules that do not depend on a back end: bus volumes, content paths, caches and
 * the per-frame step. Loading turns a path into a file, decodes it through the back end's virtual
 * functions and caches the result. A bus change is pushed to the music player at once, and update
 * steps the registered sound players first, then the music player.
 */
#include "engine/core/audio_server.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/music_player.h"
#include "engine/core/resource_loader.h"
#include "engine/core/sound_player.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

AudioServer::AudioServer(std::string content_dir) : _content_dir(std::move(content_dir)) {
	// _bus falls back to Master without checking that it exists, so that entry must be made here.
	for (std::string_view name : {MASTER, MUSIC, SOUND}) {
		_buses.emplace(std::string(name), Bus{});
	}
	// The derived back end is not constructed yet, so the MusicPlayer constructor must not call
	// its virtual functions.
	_music_player = std::make_unique<MusicPlayer>(*this);
}

AudioServer::~AudioServer() { _detach_players(); }

void AudioServer::_detach_players() {
	// _server_gone must not call _unregister, which would erase the element this loop stands on.
	for (SoundPlayer* player : _players) {
		player->_server_gone();
	}
	_players.clear();
}

double AudioServer::db_to_linear(double db) { return db <= SILENT_DB ? 0.0 : std::pow(10.0, db / 20.0); }

double AudioServer::linear_to_db(double linear) {
	// For example 0.5 gives about -6 dB, while 0.00001 would give -100 and is raised to -80.
	return linear <= 0.0 ? SILENT_DB : std::max(SILENT_DB, 20.0 * std::log10(linear));
}

bool AudioServer::has_bus(std::string_view bus) const { return _buses.find(bus) != _buses.end(); }

const AudioServer::Bus& AudioServer::_bus(std::string_view name) const {
	auto it = _buses.find(name);
	if (it != _buses.end()) {
		return it->second;
	}
	if (_unknown_buses.insert(std::string(name)).second) {
		log_warning("AudioServer: no bus named '" + std::string(name) + "', using Master");
	}
	return _buses.find(MASTER)->second;
}

void AudioServer::set_bus_volume_db(std::string_view bus, double db) {
	auto it = _buses.find(bus);
	if (it == _buses.end()) {
		_bus(bus); // reports it
		return;
	}
	// NaN and both infinities become silence; there is no upper limit, so +6 dB roughly doubles
	// the level.
	it->second.volume_db = std::isfinite(db) ? std::max(db, SILENT_DB) : SILENT_DB;
	_music_player->_apply_volume();
}

double AudioServer::get_bus_volume_db(std::string_view bus) const { return _bus(bus).volume_db; }

void AudioServer::set_bus_mute(std::string_view bus, bool mute) {
	auto it = _buses.find(bus);
	if (it == _buses.end()) {
		_bus(bus);
		return;
	}
	it->second.mute = mute;
	_music_player->_apply_volume();
}

bool AudioServer::is_bus_mute(std::string_view bus) const { return _bus(bus).mute; }

double AudioServer::bus_gain(std::string_view bus) const {
	const Bus& master = _bus(MASTER);
	if (master.mute) {
		return 0.0;
	}
	double gain = db_to_linear(master.volume_db);
	// Levels multiply: Master and Sound both at -6 dB give about 0.5 * 0.5 = 0.25.
	if (bus != MASTER) {
		const Bus& own = _bus(bus);
		gain = own.mute ? 0.0 : gain * db_to_linear(own.volume_db);
	}
	return gain;
}

std::string AudioServer::_resolve(std::string_view path) const {
	if (_content_dir.empty()) {
		return std::string(path);
	}
	// Game sounds come from the content folder and nowhere else; a path that
	// leaves it (by "..", an absolute path or a link) resolves to nothing.
	std::optional<std::filesystem::path> inside = ResourceLoader::resolve_in(_content_dir, path);
	return inside ? inside->string() : std::string();
}

void AudioServer::_warn_once(const std::string& key, const std::string& message) {
	// Sound and music share these keys, so a missing file asked for as both is reported once.
	if (_warned.insert(key).second) {
		log_warning(message);
	}
}

std::shared_ptr<Sound> AudioServer::load_sound(std::string_view path) {
	std::string key(path);
	auto it = _sounds.find(key);
	if (it != _sounds.end()) {
		return it->second;
	}
	std::string file = _resolve(path);
	std::shared_ptr<Sound> sound;
	if (file.empty()) {
		_warn_once(key, "AudioServer: sound path '" + key + "' is outside the content folder");
	} else if (!files::exists(file)) {
		_warn_once(file, "AudioServer: no sound file " + file);
	} else {
		sound = _decode_sound(key, file);
	}
	// A null result is cached too, so later calls for this path return null without looking at the
	// disk again.
	_sounds.emplace(key, sound);
	return sound;
}

std::shared_ptr<Music> AudioServer::load_music(std::string_view path) {
	std::string key(path);
	auto it = _musics.find(key);
	if (it != _musics.end()) {
		return it->second;
	}
	std::string file = _resolve(path);
	std::shared_ptr<Music> music;
	if (file.empty()) {
		_warn_once(key, "AudioServer: music path '" + key + "' is outside the content folder");
	} else if (!files::exists(file)) {
		_warn_once(file, "AudioServer: no music file " + file);
	} else {
		music = _decode_music(key, file);
	}
	_musics.emplace(key, music);
	return music;
}

void AudioServer::update(double delta) {
	// Handlers of `finished` may make or destroy players: walk a snapshot of live ones.
	std::vector<ObjectRef> players(_players.begin(), _players.end());
	for (const ObjectRef& ref : players) {
		if (auto* player = static_cast<SoundPlayer*>(ref.get())) {
			player->_update();
		}
	}
	// Stepped after the sounds, so whatever their handlers changed is in place before the music
	// player runs this frame.
	_music_player->_update(delta);
}

} // namespace engine
