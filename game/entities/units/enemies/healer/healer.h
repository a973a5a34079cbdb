#pragma once

#include "game/entities/units/enemies/enemy.h"

#include <memory>
#include <string>

namespace engine {
class Area2D;
class PhysicsBody2D;
class Sound;
} // namespace engine

namespace game {

// An enemy that heals each unit entering its `BoostZone` once per entry:
// enemies by `heal` plus `heal_increase_each_wave` per wave after the first
// (never past their maximum), players by `player_heal` plus
// `player_heal_increase_each_wave` per wave through their own healing. A
// structure or a unit at full health is left alone.
class Healer : public Enemy {
	ENGINE_NODE(Healer, Enemy)
public:
	// Scene settings.
	std::string heal_sound_path = "sounds/heal.wav";
	double heal = 100.0;
	double heal_increase_each_wave = 10.0;
	double player_heal = 1.0;
	double player_heal_increase_each_wave = 0.5;

	std::shared_ptr<engine::Sound> heal_sound; // loaded at set-up

	void die(const DieArgs& args = DieArgs{}) override;
	void _on_BoostZone_body_entered(engine::PhysicsBody2D* body);
	// The amounts of the run's current wave.
	int get_enemy_heal() const;
	int get_player_heal() const;

protected:
	void _ready();

private:
	engine::Area2D* _boost_zone = nullptr; // own child
};

} // namespace game
