#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The developer start options of the arena program, used to work on one
// screen without playing up to it:
//   arena --dev-scene PATH [--dev-players N] [--start-wave N] [--seed N] [--dev-press P:ACTION,...]
// opens the scene at PATH (a content path) in a seeded developer run of N
// players (co-op for N > 1: player 1 on the keyboard, the others on virtual
// gamepads), each with a character, a weapon, an item of every tier and
// gold from content. `--dev-press` presses a player's action once per frame
// in the order given (player numbers from 1), for scripted screenshots. The
// program's command line (App) reads them.
struct DevSceneOptions {
	static constexpr int MAX_PLAYERS = 4;
	// The run's seed when the command line gives no --seed, so screenshots repeat.
	static constexpr std::uint64_t DEFAULT_SEED = 1;

	struct Press {
		int player_index = 0; // from 0
		std::string action;   // a UI action name without the device suffix
	};

	std::string scene_path;
	int players = 1;
	std::optional<int> start_wave; // from 1; none: the run's wave is left as it is
	std::vector<Press> presses;

	bool requested() const { return !scene_path.empty(); }

	// "1:ui_down,4:ui_accept": players 1 to MAX_PLAYERS; false when the text is faulty.
	static bool read_presses(std::string_view text, std::vector<Press>& out);
	// What the options need of each other and of the content folder: an error
	// naming the fault, or "" when the run may start.
	std::string check(const std::string& content_dir) const;
};

} // namespace game
