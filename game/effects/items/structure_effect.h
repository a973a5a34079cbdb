#pragma once

#include "game/effects/effect.h"

#include "engine/core/variant.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// An item that puts structures on the map (turrets, mines, a garden, a
// bot). Applying it files the effect object itself in the player's list
// "structures"; the arena's spawner creates `value` structures from it at
// the start of each wave (and every `spawn_cooldown` seconds when that is
// not -1), each taking its numbers from `stats` and `effects`. `text_key`
// names the kind of structure (turret ordering and classification go by it).
class StructureEffect : public Effect, public std::enable_shared_from_this<StructureEffect> {
	GAME_EFFECT(StructureEffect, Effect, "structure")
public:
	int spawn_cooldown = -1;  // seconds of the wave clock between spawns; -1: only at the wave's start
	std::string scene;        // content path of the structure's scene; empty for none
	engine::VariantMap stats; // ranged weapon stats record ("type" "ranged"); empty for none
	std::vector<std::shared_ptr<Effect>> effects; // the structure's own (a burn...), read like a weapon's
	int spawn_in_center = -1;     // not -1: within that radius of the map centre
	int spawn_around_player = -1; // not -1: within that radius of the player; wins over spawn_in_center
	bool can_be_grouped = true;   // gathered around one point when the player groups structures
	bool is_cursed = false;       // run-time: a cursed copy; the structure takes it over

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// `value`; the spawn interval; the structure's damage; the scaling-stat icons.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
