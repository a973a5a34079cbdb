#pragma once

#include "game/effects/null_effect.h"

#include <string>

namespace game {

// Marks a weapon whose hits explode with `chance`; such a weapon has its
// stats computed as explosion stats. Inert in the effects dictionary. The
// item variants file themselves in the dictionary instead.
class ExplodingEffect : public NullEffect {
	GAME_EFFECT(ExplodingEffect, NullEffect, "weapon_exploding")
public:
	double chance = 1.0;         // 0..1, in steps of 0.01
	std::string explosion_scene; // content path of the explosion; empty for none
	double scale = 1.0;          // size factor of the explosion's area
	int base_smoke_amount = 40;  // smoke at scale 1; an explosion makes scale × this, rounded
	int sound_db_mod = -10;      // volume change of the explosion sound, in decibels

	// The smoke of one explosion: `scale` × `base_smoke_amount`, rounded.
	int get_smoke_amount() const;

	// The chance in percent, rounded to a whole number.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
