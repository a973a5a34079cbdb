#pragma once

#include "game/effects/effect.h"

#include <memory>

namespace game {

class BurningData;

// An item's burn for every weapon of its holder: `apply` merges its record
// into the player's global burning record (under "burn_chance") and
// `unapply` takes it out again. `key`, `custom_key` and the storage method
// play no part.
class BurnChanceEffect : public Effect {
	GAME_EFFECT(BurnChanceEffect, Effect, "burn_chance")
public:
	std::shared_ptr<BurningData> burning_data; // none: applying changes nothing

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// The player's burn as it stands (chance in percent, duration, damage) and the elemental-damage icon.
	std::vector<std::string> get_args(int player_index) const override;

protected:
	void _add_custom_args() override; // the duration is shown uncoloured
};

} // namespace game
