#pragma once

#include <memory>

namespace game {

class ConsumableData;

// A crate picked up during the wave, waiting to be opened after it by
// `player_index` (the picker, or the player it was shared with). The wave
// controller queues one per crate, and the crate screen reports back with
// this very record: two crates of one kind are two records.
struct ConsumableToProcess {
	std::shared_ptr<const ConsumableData> consumable_data;
	int player_index = 0;
};

} // namespace game
