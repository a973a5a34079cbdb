#pragma once

#include <string>

namespace game {

// The catalogue record of an elite or a boss: which zone sends it and the
// scene of the enemy. The enemies' own numbers live in their scenes.
struct EnemyData {
	std::string my_id;
	int zone_id = 0;
	std::string scene; // content path
};

} // namespace game
