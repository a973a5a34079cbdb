#pragma once

namespace game {

// What a charm behaviour (an enemy effect behaviour of a content pack) tells
// the enemy it sits on. Behaviours implement it next to their base:
// `class CharmBehavior : public EnemyEffectBehavior, public EnemyCharm`.
class EnemyCharm {
public:
	virtual ~EnemyCharm() = default;

	virtual bool is_charmed() const = 0;
	// The player whose pet the enemy is; meaningful while charmed.
	virtual int get_charmed_by_player_index() const = 0;
	// Turns the enemy into a pet of that player (a charm refused by its own rules does nothing).
	virtual void charm(int from_player_index) = 0;
};

} // namespace game
