#pragma once

#include "game/entities/units/enemies/enemy.h"
#include "game/global/ref_list.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Area2D;
class PhysicsBody2D;
class Sound;
class Timer;
} // namespace engine

namespace game {

class Entity;

// An enemy with a boost aura: every period of its `BoostTimer` it boosts up
// to `nb_entities_boosted_at_once` units standing in its `BoostZone` that can
// be boosted and are not boosted yet, chosen at random. Players, structures
// and enemies each get their own numbers (percent). The first boost comes
// after the timer's period set in the scene, the later ones every
// `boost_cooldown` seconds.
class Buffer : public Enemy {
	ENGINE_NODE(Buffer, Enemy)
public:
	// Scene settings.
	std::string boost_sound_path = "sounds/level_up.wav";
	int nb_entities_boosted_at_once = 1;
	double boost_cooldown = 4.0; // seconds
	int hp_boost = 150;
	int damage_boost = 25;
	int speed_boost = 50;
	int player_hp_boost = 20;
	int player_speed_boost = 20;
	int player_attack_speed_boost = 20;
	int structure_range_boost = 20;
	int structure_damage_boost = 20;
	int structure_attack_speed_boost = 20;

	std::shared_ptr<engine::Sound> boost_sound; // loaded at set-up
	RefList<Entity> entities_in_zone;

	void die(const DieArgs& args = DieArgs{}) override;
	void _on_BoostZone_body_entered(engine::PhysicsBody2D* body);
	void _on_BoostZone_body_exited(engine::PhysicsBody2D* body);
	void _on_BoostTimer_timeout();
	// The record a unit of that kind gets.
	BoostArgs get_boost_args_for(const Entity& entity) const;

protected:
	void _ready();

private:
	engine::Area2D* _boost_zone = nullptr;   // own child
	engine::Timer* _boost_timer = nullptr; // own child
};

} // namespace game
