#pragma once

#include "engine/core/signal.h"

#include <string>
#include <string_view>

namespace game {

// What the Epic platform needs of a binding to Epic Online Services. The game
// ships no binding: a store build supplies one, tests supply a fake. The
// properties are set before `initialize`; the binding answers once, through
// `init_finished`, on the game thread. `exchange_code` is the launcher's
// one-time password: never print it.
class EpicBinding {
public:
	virtual ~EpicBinding() = default;

	engine::Signal<bool> init_finished; // success

	std::string client_id;
	std::string client_secret;
	std::string product_id;
	std::string exchange_code;
	std::string sandbox_id;
	std::string deployment_id;

	virtual void initialize(std::string_view application_name, std::string_view version) = 0;
	virtual bool is_achievement_unlocked(std::string_view achievement_id) = 0;
	virtual void unlock_achievement(std::string_view achievement_id) = 0;
	virtual long long get_stat(std::string_view key) = 0;
	virtual void ingest_stat(std::string_view key, long long value) = 0;

protected:
	EpicBinding() = default;
	EpicBinding(const EpicBinding&) = delete;
	EpicBinding& operator=(const EpicBinding&) = delete;
};

} // namespace game
