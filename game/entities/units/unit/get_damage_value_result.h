#pragma once

namespace game {

// The outcome of one damage computation against a unit, before it is applied.
struct GetDamageValueResult {
	int value = 0;
	bool dodged = false;
	bool is_protected = false;       // a hit protection charge absorbed the hit
	bool armor_did_something = false; // armour changed the value
};

} // namespace game
