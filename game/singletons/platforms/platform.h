#pragma once

#include "game/singletons/platforms/abstract_platform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

// The one place the game asks the store it runs under for anything: a global
// service owned by Services (`Platform::get()`) that forwards every call to
// its implementation. The implementation exists from construction on, since
// services built right after it already call it. This build always runs on
// the local platform; a store build hands its own implementation in.
class Platform {
public:
	static Platform& get();

	explicit Platform(PlatformLinks links = {});
	explicit Platform(std::unique_ptr<AbstractPlatform> implementation);
	Platform(const Platform&) = delete;
	Platform& operator=(const Platform&) = delete;

	AbstractPlatform& implementation() { return *_implementation; }

	PlatformType get_type() const { return _implementation->get_type(); }
	std::string get_user_id() const { return _implementation->get_user_id(); }
	bool is_challenge_completed(std::string_view challenge_id) {
		return _implementation->is_challenge_completed(challenge_id);
	}
	void complete_challenge(std::string_view challenge_id) { _implementation->complete_challenge(challenge_id); }
	std::string get_language() const { return _implementation->get_language(); }
	long long get_stat(std::string_view key) { return _implementation->get_stat(key); }
	void set_stat(std::string_view key, long long value) { _implementation->set_stat(key, value); }
	void reinitialize_store_data() { _implementation->reinitialize_store_data(); }
	void open_mods_page() { _implementation->open_mods_page(); }
	std::string get_dlc_link() const { return _implementation->get_dlc_link(); }
	std::string get_more_games_link() const { return _implementation->get_more_games_link(); }

	bool is_ready() const { return _implementation->is_ready(); }
	void when_ready(std::function<void()> call) { _implementation->when_ready(std::move(call)); }
	void request_challenge_completed(std::string challenge_id, std::function<void(bool)> done) {
		_implementation->request_challenge_completed(std::move(challenge_id), std::move(done));
	}
	void request_stat(std::string key, std::function<void(long long)> done) {
		_implementation->request_stat(std::move(key), std::move(done));
	}

private:
	std::unique_ptr<AbstractPlatform> _implementation; // own; never null
};

} // namespace game
