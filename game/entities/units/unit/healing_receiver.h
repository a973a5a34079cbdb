#pragma once

#include <string_view>

namespace game {

// A unit that heals through its own healing operation, which announces the
// heal itself with the amount actually healed (the player). Healer enemies
// heal such a unit through it instead of changing its health.
class HealingReceiver {
public:
	virtual ~HealingReceiver() = default;
	// Heals up to `value`; answers the amount healed (0 at full health).
	virtual int on_healing_effect(int value, std::string_view tracking_key = "", bool from_torture = false) = 0;
};

} // namespace game
