/*
 * Empties the crate and level-up queues without a player's input, reporting choices through the
 * signals of the base screen. show_options runs rounds over the players, and _choose_for uses up
 * one record per call, crates before level-ups. The work is synchronous, so listeners must be
 * connected before show_options is called.
 */
#include "game/ui/menus/ingame/auto_upgrades_ui.h"

#include "game/items/consumable_data.h"
#include "game/items/item_parent_data.h"
#include "game/items/upgrade_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/run_data.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

bool AutoUpgradesUI::show_options(ConsumableQueues& consumables, UpgradeQueues& upgrades) {
	const int players = std::clamp(RunData::get().get_player_count(), 0, MAX_PLAYERS);
	bool anything = false;
	for (int i = 0; i < players; ++i) {
		anything = anything || !consumables[static_cast<std::size_t>(i)].empty() ||
				!upgrades[static_cast<std::size_t>(i)].empty();
	}
	if (!anything) {
		return false;
	}
	// Rounds go on until one passes with no record taken. With a crate and two level-ups for
	// player 0 and one crate for player 1, the rounds take 2, 1, 1 and 0 records.
	bool chose = true;
	while (chose) {
		chose = false;
		for (int i = 0; i < players; ++i) {
			// The call stands left of the ||, since the other order would skip the remaining
			// players once one had chosen.
			chose = _choose_for(i, consumables, upgrades) || chose;
		}
	}
	options_processed.emit();
	return true;
}

bool AutoUpgradesUI::_choose_for(int player_index, ConsumableQueues& consumables, UpgradeQueues& upgrades) {
	RunData& run = RunData::get();
	ItemService& items = ItemService::get();
	auto& crates = consumables[static_cast<std::size_t>(player_index)];
	auto& levels = upgrades[static_cast<std::size_t>(player_index)];
	if (!crates.empty()) {
		std::shared_ptr<ConsumableToProcess> crate = crates.front();
		// The local shared pointer keeps the record alive after it leaves the queue, so listeners
		// receive the same object and find the queue already shortened.
		crates.erase(crates.begin());
		++_choices_made;
		// The record's own player gets the item, even if it lay in another player's queue.
		const int receiver = crate ? crate->player_index : player_index;
		if (crate && crate->consumable_data) {
			if (std::shared_ptr<ItemParentData> item =
							items.process_item_box(*crate->consumable_data, run.current_wave, receiver)) {
				item_take_button_pressed.emit(item, crate);
				LinkedStats::get().reset_player(receiver);
			} else {
				engine::log_warning("AutoUpgradesUI: a crate gave no item; it is passed");
			}
		}
		// Sent even when the crate gave no item, so a listener counting finished crates still
		// hears of this one; the pointer may be null.
		consumable_selected.emit(crate);
		return true;
	}
	if (!levels.empty()) {
		std::shared_ptr<UpgradeToProcess> level_up = levels.front();
		levels.erase(levels.begin());
		++_choices_made;
		if (!level_up) {
			// True means a record was used up, not that an upgrade was given; false here could end
			// the rounds with records still queued.
			return true;
		}
		const std::vector<std::shared_ptr<UpgradeData>> offered =
				items.get_upgrades(level_up->level, UPGRADES_OFFERED, {}, level_up->player_index);
		if (offered.empty() || !offered.front()) {
			engine::log_warning("AutoUpgradesUI: no upgrade for level " + std::to_string(level_up->level) + "; it is passed");
			return true;
		}
		upgrade_selected.emit(offered.front(), level_up);
		LinkedStats::get().reset_player(level_up->player_index);
		return true;
	}
	return false;
}

} // namespace game
