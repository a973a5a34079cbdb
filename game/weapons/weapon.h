#pragma once

#include "game/overlap/hit_source.h"

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/signal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Effect;
class Player;
class SetData;
class WeaponStats;

// One weapon a player carries: a child of the player's weapons container,
// floating beside the body. The player fills the fields below before the
// node enters the scene; at set-up the weapon takes the container's parent
// as its player. Attacking, cooldowns and hit statistics belong to the
// weapon's own kinds; this base holds its identity, its placement and the
// answers the player relies on.
class Weapon : public engine::Node2D, public HitSource {
	ENGINE_NODE(Weapon, engine::Node2D)
public:
	// Its break-on-hit roll succeeded: the player drops `gold_dropped` materials and the weapon goes.
	engine::Signal<Weapon*, int> wanted_to_break; // weapon, gold_dropped
	// Counted on the weapon's copy in the run (WeaponData::on_tracked_value_updated).
	engine::Signal<> tracked_value_updated;

	// Set before entering the scene.
	int weapon_pos = 0; // slot among the player's weapons
	std::shared_ptr<WeaponStats> stats; // the weapon's own copy of its base stats
	std::string weapon_id;
	int tier = 0;
	std::vector<std::shared_ptr<SetData>> weapon_sets;
	bool is_cursed = false;
	std::vector<std::shared_ptr<Effect>> effects;

	// Places the weapon so that its attach point lies on `attach_to` (in the container).
	virtual void attach(engine::Vector2 attach_to, double attach_idle_angle);
	// Caps the remaining cooldown to one cooldown.
	virtual void reset_cooldown() {}
	// Clears the hitbox's ignore list and switches the hitbox off.
	virtual void disable_hitbox() {}
	// Switches the range area off.
	virtual void disable_target_tracking() {}
	// The tier-coloured outline from the weapon highlighting setting.
	virtual void update_highlighting() {}

	engine::Vector2 get_attach_position() const { return _attach_position; }
	double get_idle_angle() const { return _idle_angle; }
	// The carrier found at set-up; null outside a player.
	Player* get_player() const;
	int get_player_index() const { return _player_index; }

	std::optional<int> get_hit_player_index() const override;

protected:
	void _ready();

	engine::Vector2 _attach_position;
	double _idle_angle = 0.0;
	int _player_index = -1;

private:
	engine::NodeRef<Player> _player;
};

} // namespace game
