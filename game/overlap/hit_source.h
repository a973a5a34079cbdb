#pragma once

#include <optional>

namespace engine {
class Node;
}

namespace game {

class Hitbox;

// What a hit's `from` node (a weapon, structure, player, explosion) tells the
// damage pipeline about itself. A node that is not one (an enemy, a plain
// node) credits its hits to no player. Nodes implement it next to their
// engine base: `class Weapon : public engine::Node2D, public HitSource`.
class HitSource {
public:
	virtual ~HitSource() = default;

	// The player who dealt the hit, or none for a source without a player.
	virtual std::optional<int> get_hit_player_index() const { return std::nullopt; }
	// A player's structure: its critical kills give the structure-crit rewards.
	virtual bool is_structure() const { return false; }
	// A ranged weapon (some enemies answer its hits).
	virtual bool is_ranged_weapon() const { return false; }
	// Whether the source keeps statistics of what its hits, burns, explosions
	// and on-hit projectiles did; when true they report through the next call.
	virtual bool has_on_weapon_hit_something() const { return false; }
	// `hitbox` is null for a burn tick.
	virtual void on_weapon_hit_something(engine::Node* thing_hit, int damage_dealt, Hitbox* hitbox) {
		(void)thing_hit;
		(void)damage_dealt;
		(void)hitbox;
	}
};

// The source's player index when `from` is a live HitSource with one, else none.
std::optional<int> hit_player_index_of(const engine::Node* from);

} // namespace game
