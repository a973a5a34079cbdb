#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The developer start straight into a wave, before the menus that build a
// run exist:
//   arena --start-wave=N [--character=ID] [--weapon=ID] [--difficulty=D] [--players=P]
// builds the run as the difficulty screen does (reset, characters, starting
// weapon and items, difficulty effects, elite and boss schedules) and
// enters the wave scene at wave N. The defaults are the first character and
// weapon of the catalogue, difficulty 0 and one player; `--seed=S` of the
// program seeds it.
struct StartWaveOptions {
	static constexpr int MAX_PLAYERS = 4;
	static constexpr int MAX_DIFFICULTY = 5;
	static constexpr int MAX_WAVE = 1000;

	int wave = 0; // 0: not asked for
	std::string character_id;
	std::string weapon_id;
	int difficulty = 0;
	int players = 1;

	bool requested() const { return wave > 0; }

	// Reads args[i] when it is one of these options; false for any other
	// argument. A value out of range sets `error`, naming the range.
	static bool parse(std::string_view arg, StartWaveOptions& out, std::string& error);
	// The options that only make sense with --start-wave; an error when one
	// is given without it.
	std::string check() const;
	// Builds the run from the loaded catalogue; an unknown id gives an error
	// naming the choices, and the run is left as it was.
	std::string build_run() const;
	static std::string usage();

private:
	bool _extras_given = false;
};

} // namespace game
