#pragma once

#include "game/entities/units/enemies/enemy.h"

#include <memory>
#include <string>

namespace engine {
class Sound;
class Timer;
} // namespace engine

namespace game {

class MovementBehavior;

// An enemy that boosts itself every `boost_cooldown` seconds (its
// `BoostTimer`), up to `max_boosts` times: more speed, more damage, a larger
// body. A contact hit starts the count again (speed bonus lost; size and
// damage kept until the next boost). After a number of boosts it may switch
// to its `MovementBehaviorOnBoost`.
class Pursuer : public Enemy {
	ENGINE_NODE(Pursuer, Enemy)
public:
	// Scene settings.
	std::string boost_sound_path = "sounds/level_up.wav";
	double boost_cooldown = 1.0; // seconds
	int max_boosts = 10;
	int speed_on_boost = 0;
	int damage_on_boost = 0; // percent per boost
	double size_on_boost = 0.0;
	int change_movement_behavior_after_x_boosts = -1; // -1: never
	int bonus_speed_on_change_movement_behavior = 0;
	bool reset_nb_times_boosted_on_hit = true;

	// State.
	std::shared_ptr<engine::Sound> boost_sound;
	int nb_times_boosted = 0;
	bool movement_behavior_changed = false;

	void init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
			std::shared_ptr<const PlayerList> players_ref = nullptr, engine::Node* entity_spawner_ref = nullptr) override;
	void boost_self();
	// Grows the sprite by `s` on both axes (keeping its facing) and the three shapes by a quarter of it.
	void set_size(double s);
	// Back to the sizes taken at set-up, keeping the facing.
	void reset_size();
	int get_base_speed_value_for_pct_based_decrease() const override { return current_stats.speed + bonus_speed; }
	void _on_BoostTimer_timeout();

protected:
	void _ready();
	void _on_hit_something(engine::Node* thing_hit, int damage_dealt) override;

private:
	struct InitialData {
		engine::Vector2 sprite_scale{1, 1}; // positive width
		engine::Vector2 sprite_position;
		engine::Vector2 collision_scale{1, 1};
		engine::Vector2 hurtbox_scale{1, 1};
		engine::Vector2 hitbox_scale{1, 1};
	};
	InitialData _initial_data;
	engine::NodeRef<MovementBehavior> _movement_behavior_on_boost;
};

} // namespace game
