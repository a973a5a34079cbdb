#pragma once

#include "game/entities/units/unit/unit.h"

namespace game {

// A tree: a neutral unit that neither moves nor attacks and falls after
// `number_of_hits_before_dying` hits (every call of take_damage counts, burn
// ticks and non-player hits included), or at the first hit from a player
// with the one-shot-trees effect. Only a hit without a hit package or from a
// player's source can fell it that way; losing all its health fells it too.
// Felled trees feed the lifetime statistic "trees_killed".
class Neutral : public Unit {
	ENGINE_NODE(Neutral, Unit)
public:
	int number_of_hits_before_dying = 8;
	int current_number_of_hits = 0;

	void init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
			std::shared_ptr<const PlayerList> players_ref = nullptr, engine::Node* entity_spawner_ref = nullptr) override;
	DamageResult take_damage(int value, const TakeDamageArgs& args) override;
	void die(const DieArgs& args = DieArgs{}) override;
};

} // namespace game
