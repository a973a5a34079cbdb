#pragma once

namespace game {

// The debug switches the run state reads. With these defaults the game
// plays normally. A stand-in for the debug service, which will own them.
struct DebugFlags {
	int starting_gold = 30;
	int starting_wave = 1;
	bool randomize_equipment = false; // fresh players get random gold and level
	bool randomize_waves = false;     // a reset starts at a random wave from 9 to 20
	bool unlock_all_challenges = false;
	bool reinitialize_store_data = false;
	bool instant_waves = false;
	bool invulnerable = false;
	bool always_curse = false; // every curse roll succeeds
};

} // namespace game
