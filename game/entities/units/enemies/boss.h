#pragma once

#include "game/entities/units/enemies/enemy.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sound;
class Timer;
} // namespace engine

namespace game {

class AttackBehavior;
class MovementBehavior;
class RunData;
class UIProgressBar;

// The enemy class of elites and bosses. Its phases are the `BossState`
// children of `States`: each brings a movement and an attack behaviour and
// starts when the health falls to its share or after enough state checks
// (the `CheckStateTimer` child, one check per timeout). A boss shows a
// health bar (`LifeBar`), is weaker in early waves, grows with the elites
// and bosses killed before it, takes more damage from players with the
// boss-damage stat, divides percent-of-health effects by 1000 and records
// its kill in the run.
class Boss : public Enemy {
	ENGINE_NODE(Boss, Enemy)
public:
	static constexpr double HEALTH_EFFECT_PERCENT_FACTOR = 1000.0;

	// Scene settings.
	bool is_elite = true; // false: recorded as a boss kill
	std::string state_change_sound_path = "sounds/wave_start.wav";

	// Played, not positioned, on every phase entered; loaded at set-up (tests may set it).
	std::shared_ptr<engine::Sound> state_change_sound;
	int elapsed_time = 0; // state checks since the boss was made

	void init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
			std::shared_ptr<const PlayerList> players_ref = nullptr, engine::Node* entity_spawner_ref = nullptr) override;
	DamageResult take_damage(int value, const TakeDamageArgs& args) override;
	void die(const DieArgs& args = DieArgs{}) override;
	bool is_boss() const override { return true; }

	// One state check: counts it and enters, in order, every later phase
	// whose health share or time is reached.
	void _on_CheckStateTimer_timeout();
	// Once per phase entered; kinds extend it and run this first.
	virtual void on_state_changed(int new_state);
	void on_health_updated(Unit* unit, int current_val, int max_val);

	// -1 while the scene's own behaviours are in force.
	int get_current_state() const { return _current_state; }
	int get_state_count() const { return static_cast<int>(_states.size()); }
	UIProgressBar* get_life_bar() const { return _life_bar; }
	// The early-wave cut of the health for the run's current wave (1 for none).
	static double get_early_wave_health_factor(const RunData& run_data);

protected:
	void _ready();
	double _get_health_effect_percent_factor() const override { return HEALTH_EFFECT_PERCENT_FACTOR; }

	struct State {
		double hp_start = 0.5;
		double timer_start = 45.0;
		engine::NodeRef<MovementBehavior> movement_behavior;
		engine::NodeRef<AttackBehavior> attack_behavior;
	};
	std::vector<State> _states;
	int _current_state = -1;

private:
	bool _is_hp_bar_shown() const;
	UIProgressBar* _life_bar = nullptr; // own child
};

} // namespace game
