#pragma once

#include "game/main/consumable_to_process.h"
#include "game/main/upgrade_to_process.h"

#include "engine/core/signal.h"
#include "engine/ui/control.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

class ItemParentData;
class UpgradeData;

// What the level-up and crate screen of the wave scene offers the wave
// controller. During a wave the controller queues, per player, one record
// per crate picked up and one per level gained; at the end of a wave that
// does not end the run it hands both queues over with `show_options`. The
// screen takes records off the front of those very queues (they are shared,
// not copied) and reports each choice with the record it belongs to, so the
// controller matches a choice to its record by identity, never by an equal
// copy. `options_processed` follows the last choice once.
class UpgradesUI : public engine::Control {
	ENGINE_NODE(UpgradesUI, engine::Control)
public:
	static constexpr int MAX_PLAYERS = 4;

	using ConsumableToProcess = game::ConsumableToProcess;
	using UpgradeToProcess = game::UpgradeToProcess;
	using ConsumableQueues = std::array<std::vector<std::shared_ptr<ConsumableToProcess>>, MAX_PLAYERS>;
	using UpgradeQueues = std::array<std::vector<std::shared_ptr<UpgradeToProcess>>, MAX_PLAYERS>;

	engine::Signal<std::shared_ptr<UpgradeData>, std::shared_ptr<UpgradeToProcess>> upgrade_selected;
	engine::Signal<std::shared_ptr<ItemParentData>, std::shared_ptr<ConsumableToProcess>> item_take_button_pressed;
	engine::Signal<std::shared_ptr<ItemParentData>, std::shared_ptr<ConsumableToProcess>> item_discard_button_pressed;
	// Once per crate, after its item and every extra item it brought.
	engine::Signal<std::shared_ptr<ConsumableToProcess>> consumable_selected;
	// Once, after the last choice.
	engine::Signal<> options_processed;

	// The co-op layout; only the screen whose flag equals the run's mode is used.
	bool is_coop_ui = false;

	// Keeps both queues (they must outlive the screen's work: the wave scene
	// owns both) and shows each player's first choice. True when some player
	// has something to choose; false means nothing is shown and no signal
	// follows. The signals, `options_processed` included, may come before
	// this returns.
	virtual bool show_options(ConsumableQueues& consumables, UpgradeQueues& upgrades) = 0;
	// Every player's focus back on the screen (after the pause menu closes).
	virtual void focus() {}
};

} // namespace game
