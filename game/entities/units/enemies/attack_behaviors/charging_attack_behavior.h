#pragma once

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"

#include "engine/core/math.h"
#include "engine/core/signal.h"

#include <string_view>

namespace game {

// A dash of the whole enemy toward or past its target. Cooling down, then
// waiting for the target to come within range (asking for the shoot
// animation each update), then the wind-up between the animation's start
// and firing points (the owner stands, five times heavier), then the dash:
// the owner locked on one direction with `charge_speed` (times the run's
// enemy speed factor) as bonus speed until the dash's time is up, while the
// next cooldown, which includes the dash's duration, already counts down.
//
// The owner's mass goes back to the scene's at the dash's end, when the
// behaviour loses its place or when the owner dies, so an interrupted
// wind-up never compounds. The dash's time is counted in ticks here.
class ChargingAttackBehavior : public AttackBehavior {
	ENGINE_NODE(ChargingAttackBehavior, AttackBehavior)
public:
	enum class TargetType { PLAYER, RAND_POINT_AROUND_PLAYER, RAND_POINT };
	enum class Timing { START_SHOOT, SHOOT };
	static constexpr double MASS_MULTIPLIER = 5.0;

	engine::Signal<> started_shooting;
	engine::Signal<> move_unlocked;
	engine::Signal<> entered_long_cooldown;

	// Scene settings (cooldowns in ticks, distances in pixels).
	double cooldown = 60.0;
	int long_cooldown_every_x_shoots = 0;
	double long_cooldown = 0.0;
	int max_cd_randomization = 10;
	int min_range = 0;
	int max_range = 300;
	double attack_anim_speed = 1.0;
	double charge_duration = 1.0; // seconds
	double charge_speed = 500.0;  // pixels per second
	Timing target_calculation_timing = Timing::START_SHOOT;
	TargetType target = TargetType::PLAYER;
	int rand_target_size = -1; // -1: min(600, max_range / 5)
	bool only_positions_in_target_direction = false;
	bool scale_charge_duration_with_range = false;

	Behavior& init(engine::Node2D& parent) override;
	void physics_process(double delta) override;
	void animation_finished(std::string_view anim_name) override;
	void start_shoot() override;
	void shoot() override;
	void stop_attack() override;

	void set_target();
	double get_cd();
	void on_unlock_move_timer_timeout();
	// The random offset's size of RAND_POINT_AROUND_PLAYER.
	int get_rand_target_size() const;

	double get_current_cd() const { return _current_cd; }
	void set_current_cd(double value) { _current_cd = value; }
	int get_shots_taken() const { return _shots_taken; }
	void set_shots_taken(int value) { _shots_taken = value; }
	engine::Vector2 get_charge_direction() const { return _charge_direction; }
	// The dash's length in seconds (longer with scale_charge_duration_with_range).
	double get_unlock_duration() const { return _unlock_duration; }
	bool is_dashing() const { return _dash_ticks_left > 0; }

protected:
	void _ready();

private:
	void _restore_mass();

	double _current_cd = 0.0;
	engine::Vector2 _charge_direction;
	double _unlock_duration = 1.0;
	int _dash_ticks_left = 0;
	int _shots_taken = 0;
	double _base_mass = 1.0;
};

} // namespace game
