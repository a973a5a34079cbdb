/*
 * Drives a boss through its phases: `init` copies the `States` children into `_states` and scales
 * the stats, then each timer timeout compares health and elapsed checks with the phases still
 * ahead and swaps in their behaviours. Health updates feed the life bar, and `die` writes the kill
 * into the run lists that `init` reads to strengthen later bosses.
 */
#include "game/entities/units/enemies/boss.h"

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"
#include "game/entities/units/enemies/boss_state.h"
#include "game/entities/units/movement_behaviors/movement_behavior.h"
#include "game/items/challenge_data.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/sound_manager.h"
#include "game/singletons/utils.h"
#include "game/ui/hud/ui_progress_bar.h"

#include "engine/core/timer.h"

#include <cmath>

namespace game {

void Boss::_ready() {
	_life_bar = get_node<UIProgressBar>("LifeBar");
	if (auto* timer = get_node<engine::Timer>("CheckStateTimer")) {
		timer->timeout.connect(this, &Boss::_on_CheckStateTimer_timeout);
	}
	if (!state_change_sound) {
		state_change_sound = load_sound(state_change_sound_path);
	}
}

bool Boss::_is_hp_bar_shown() const { return Services::get().settings().hp_bar_on_bosses; }

double Boss::get_early_wave_health_factor(const RunData& run_data) {
	const int wave = run_data.current_wave;
	const bool last_wave = wave == run_data.nb_of_waves;
	if (wave <= 8) {
		return 0.5;
	}
	if ((last_wave && run_data.sum_all_player_effects("double_boss") > 0) || wave <= 12) {
		return 0.75;
	}
	if (last_wave && run_data.current_difficulty <= 0 && run_data.current_zone != 0) {
		return 0.9;
	}
	return 1.0;
}

void Boss::init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos, std::shared_ptr<const PlayerList> p_players_ref,
		engine::Node* entity_spawner_ref) {
	Enemy::init(zone_min_pos, zone_max_pos, std::move(p_players_ref), entity_spawner_ref);
	// Emptied first so that a repeated `init` does not list the phases twice.
	_states.clear();
	if (auto* states = get_node<engine::Node>("States")) {
		for (int i = 0; i < states->get_child_count(); ++i) {
			auto* state = dynamic_cast<BossState*>(states->get_child(i));
			// Other children are skipped without leaving a gap, so a phase index counts
			// `BossState` nodes only.
			if (state == nullptr) {
				continue;
			}
			State record;
			record.hp_start = state->hp_start;
			record.timer_start = state->timer_start;
			if (MovementBehavior* movement = state->get_movement_behavior()) {
				movement->init(*this);
				record.movement_behavior = movement;
			}
			if (AttackBehavior* attack = state->get_attack_behavior()) {
				attack->init(*this);
				register_attack_behavior(*attack);
				record.attack_behavior = attack;
			}
			_states.push_back(std::move(record));
		}
	}
	if (_life_bar && !_is_hp_bar_shown()) {
		_life_bar->hide();
	}
	if (!health_updated.is_connected(this, &Boss::on_health_updated)) {
		health_updated.connect(this, &Boss::on_health_updated);
	}

	RunData& run_data = RunData::get();
	const long long growth = run_data.sum_all_player_effects("stronger_elites_on_kill");
	if (growth > 0) {
		// Elite and boss kills count alike. With a growth of 3 and 3 kills, health gets 9 and
		// damage gets 4, as the halving is an integer division.
		const long long kills =
				static_cast<long long>(run_data.elites_killed_this_run.size() + run_data.bosses_killed_this_run.size());
		reset_health_stat(static_cast<int>(growth * kills));
		reset_damage_stat(static_cast<int>(growth * kills / 2));
	}
	const double cut = get_early_wave_health_factor(run_data);
	if (cut != 1.0) {
		// Comes after the growth, so the cut applies to the grown health as well. Current health
		// is set to the new maximum to let the boss start full: 1001 at 0.5 becomes 501 for both.
		max_stats.health = static_cast<int>(std::round(max_stats.health * cut));
		current_stats.health = max_stats.health;
	}
	// The assignments above write the fields without emitting `health_updated`, so the bar gets
	// its starting values here.
	if (_life_bar && _is_hp_bar_shown()) {
		_life_bar->update_value(current_stats.health, max_stats.health);
	}
}

DamageResult Boss::take_damage(int value, const TakeDamageArgs& args) {
	const int hitter = _effects_player(args.get_from_player_index());
	RunData& run_data = RunData::get();
	// The bonus goes in before the base class handles the hit, and fractions are dropped: 15
	// damage with a bonus of 50 gives 22.
	if (run_data.get_player_effect("damage_against_bosses", hitter).as_real() > 0.0) {
		const double bonus = Utils::get().get_stat("damage_against_bosses", hitter);
		value = static_cast<int>(std::trunc(value * (1.0 + bonus / 100.0)));
	}
	return Enemy::take_damage(value, args);
}

void Boss::_on_CheckStateTimer_timeout() {
	++elapsed_time;
	for (int i = 0; i < static_cast<int>(_states.size()); ++i) {
		const State& state = _states[static_cast<std::size_t>(i)];
		// Phases never run backwards: healing does not bring an old one back, and one that was
		// jumped over is not entered later.
		if (i <= _current_state) {
			continue;
		}
		// Either condition is enough. The loop goes on after a match, so at 30% health phases
		// starting at 0.7 and 0.4 are both entered in one check, and the behaviours of the second
		// stay in force.
		const bool health_reached = current_stats.health <= max_stats.health * state.hp_start;
		const bool time_reached = elapsed_time >= state.timer_start;
		if (!health_reached && !time_reached) {
			continue;
		}
		SoundManager::get().play(state_change_sound, 0.0, 0.0, true);
		// Set before `on_state_changed`, so that handlers of `state_changed` already read the new
		// phase and behaviours.
		_current_state = i;
		set_current_movement_behavior(state.movement_behavior.get());
		set_current_attack_behavior(state.attack_behavior.get());
		on_state_changed(i);
	}
}

void Boss::on_state_changed(int) {
	// Movement blocked during the previous phase must not stay blocked in the new one.
	_can_move = true;
	state_changed.emit(this);
}

void Boss::on_health_updated(Unit*, int current_val, int max_val) {
	if (_life_bar == nullptr) {
		return;
	}
	// The setting is read on each health change, so switching it during a fight shows or hides the
	// bar at the next one.
	if (_is_hp_bar_shown()) {
		if (!_life_bar->is_visible()) {
			_life_bar->show();
		}
		_life_bar->update_value(current_val, max_val);
	} else if (_life_bar->is_visible()) {
		_life_bar->hide();
	}
}

void Boss::die(const DieArgs& args) {
	// Tested before the base call, since a second death must not record the kill again.
	if (dead) {
		Enemy::die(args); // refuses and says so
		return;
	}
	Enemy::die(args);
	if (_life_bar) {
		_life_bar->hide();
	}
	// A boss removed by clean-up was not killed, so it earns neither the challenge nor a kill
	// entry.
	if (args.cleaning_up) {
		return;
	}
	ChallengeService& challenges = ChallengeService::get();
	if (std::shared_ptr<ChallengeData> slayer = challenges.get_chal("chal_giant_slayer");
			slayer && elapsed_time <= slayer->value) {
		challenges.complete_challenge("chal_giant_slayer");
	}
	RunData& run_data = RunData::get();
	(is_elite ? run_data.elites_killed_this_run : run_data.bosses_killed_this_run).push_back(enemy_id);
}

} // namespace game
