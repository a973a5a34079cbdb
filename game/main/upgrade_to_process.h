#pragma once

namespace game {

// A level gained during the wave, waiting for the player's pick among the
// offered upgrades. The wave controller queues one per level, and the
// upgrades screen reports back with this very record.
struct UpgradeToProcess {
	int level = 0;
	int player_index = 0;
};

} // namespace game
