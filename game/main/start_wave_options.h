#pragma once

#include <string>

namespace game {

// The developer start straight into a wave, before the menus that build a
// run exist:
//   arena --start-wave N [--character ID] [--weapon ID] [--difficulty D] [--players P] [--seed S]
// builds the run as the difficulty screen does (reset, characters, starting
// weapon and items, difficulty effects, elite and boss schedules) and
// enters the wave scene at wave N. The defaults are the first character and
// weapon of the catalogue, difficulty 0, one player and a seed from the
// clock. The program's command line (App) reads the options.
struct StartWaveOptions {
	static constexpr int MAX_PLAYERS = 4;
	static constexpr int MAX_DIFFICULTY = 5;
	static constexpr int MAX_WAVE = 1000;

	int wave = 0; // 0: not asked for
	std::string character_id; // empty: the catalogue's first
	std::string weapon_id;
	int difficulty = 0;
	int players = 1;
	bool extras_given = false; // one of the options above besides the wave

	bool requested() const { return wave > 0; }

	// What the options need of each other: an error naming the fault, or "".
	std::string check() const;
	// Builds the run from the loaded catalogue; an unknown id gives an error
	// naming the choices, and the run is left as it was.
	std::string build_run() const;
};

} // namespace game
