#pragma once

#include "game/ui/menus/ingame/upgrades_ui.h"

namespace game {

// The level-up and crate screen that chooses by itself: every crate's item
// is taken and every level-up takes the first of the four upgrades offered
// (the draw of the real screen, with its extra items left out). Each player
// goes through their crates, then their level-ups, in the order queued;
// players take turns choosing, first player first. Everything is chosen
// inside `show_options`, so its signals, `options_processed` last, come
// before it returns. Nothing is shown.
class AutoUpgradesUI final : public UpgradesUI {
	ENGINE_NODE(AutoUpgradesUI, UpgradesUI)
public:
	static constexpr int UPGRADES_OFFERED = 4;

	bool show_options(ConsumableQueues& consumables, UpgradeQueues& upgrades) override;

	int get_choices_made() const { return _choices_made; }

private:
	// One choice for the player, from the front of their queues; false when both are empty.
	bool _choose_for(int player_index, ConsumableQueues& consumables, UpgradeQueues& upgrades);

	int _choices_made = 0;
};

} // namespace game
