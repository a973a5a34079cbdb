#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The developer start option of the arena program, used to work on one
// screen without playing up to it:
//   arena --dev-scene PATH --dev-players N [--dev-seed S] [--dev-press P:ACTION,...]
//         [--screenshot FILE --frames N]
// opens the scene at PATH (a content path) in a seeded developer run of N
// players (co-op for N > 1: player 1 on the keyboard, the others on virtual
// gamepads), each with a character, a weapon, an item of every tier and
// gold from content. `--dev-press` presses a player's action once per frame
// in the order given (player numbers from 1), for scripted screenshots.
struct DevSceneOptions {
	static constexpr int MAX_PLAYERS = 4;
	static constexpr std::uint64_t DEFAULT_SEED = 1;

	struct Press {
		int player_index = 0; // from 0
		std::string action;   // a UI action name without the device suffix
	};

	std::string scene_path;
	int players = 1;
	std::uint64_t seed = DEFAULT_SEED;
	std::vector<Press> presses;
	// Written from the last frame of a run with --frames (needs a window).
	std::string screenshot;

	bool requested() const { return !scene_path.empty(); }

	// Reads the option at args[i] (moving i past its value) when it is one of
	// these; false for any other argument. A faulty value sets `error`.
	static bool parse(const std::vector<std::string_view>& args, std::size_t& i, DevSceneOptions& out,
			std::string& error);
	// What the options need of each other and of the content folder: an error
	// naming the fault, or "" when the run may start.
	std::string check(const std::string& content_dir, long long frames) const;
	static std::string usage();
};

} // namespace game
