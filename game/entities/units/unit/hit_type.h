#pragma once

namespace game {

// What a hit achieved besides its damage; travels with a unit's
// `took_damage`. Floating texts show an icon for anything but NORMAL.
enum class HitType {
	NORMAL = 0,
	GOLD_ON_CRIT_KILL = 1,   // a critical kill gave materials
	GOLD_ON_CURSED_KILL = 2, // the kill of a cursed enemy gave materials
};

} // namespace game
