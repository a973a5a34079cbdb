#pragma once

#include "engine/core/audio_server.h"

#include <string>

namespace engine {

// The audio back end that hears nothing: headless runs and tests. Every
// rule of AudioServer holds (buses, caches, players, fades); a file that
// exists loads as a name without samples, a sound "plays" until the next
// update and a music track never ends by itself.
class SilentAudioServer final : public AudioServer {
public:
	explicit SilentAudioServer(std::string content_dir = {}) : AudioServer(std::move(content_dir)) {}

	int _start_voice(Sound&, double, double, double) override { return -1; }
	void _stop_voice(int) override {}
	bool _voice_playing(int) const override { return false; }
	void _mix_voice(int, double, double) override {}
	bool _start_music(Music&, bool) override { return true; }
	void _stop_music() override {}
	void _set_music_gain(double) override {}
	bool _music_playing() const override { return true; }

protected:
	std::shared_ptr<Sound> _decode_sound(const std::string& path, const std::string&) override {
		return std::make_shared<Sound>(path);
	}
	std::shared_ptr<Music> _decode_music(const std::string& path, const std::string&) override {
		return std::make_shared<Music>(path);
	}
};

} // namespace engine
