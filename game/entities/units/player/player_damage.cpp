// Player damage intake: dodge, hit protection, the armour coefficient and
// the invincibility window; regeneration and every way a player heals.
#include "game/entities/units/player/player.h"

#include "game/overlap/hitbox.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/combat_rules.h"
#include "game/singletons/endless_rules.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/random_number_generator.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>

namespace game {

// Works out what a hit costs the player and carries healing from its sources to current health.
// take_damage diverts healing hitboxes, drops hits on a dead or invincible player, passes the rest
// to Unit::take_damage and then runs the dodge and hit reactions. Healing goes through
// on_healing_effect, which limits the value to the missing health before heal adds it, so heal
// sets no upper bound itself. Regeneration shares _health_regen_timer: check_hp_regen starts it,
// _physics_process polls it and on_health_regen stops it at full health.
Unit::GetDamageValueResult Player::get_damage_value(
		int dmg_value, int, bool armor_applied, bool dodgeable, bool is_crit, const Hitbox*, bool) {
	GetDamageValueResult result;
	// A critical hit's second computation only repeats the armour: the dodge
	// and the charge were settled by the first one.
	if (!is_crit) {
		// The stat is a fraction and the cap a percentage: a dodge of 0.75 under a cap of 60 gives
		// 0.6.
		const double dodge = std::min(current_stats.dodge, _effect("dodge_cap").as_real() / 100.0);
		if (dodgeable && engine::global_rng().randf() < dodge) {
			result.dodged = true;
			return result;
		}
		// Reached only when the dodge failed, so a dodged hit does not use up a charge.
		if (_hit_protection > 0) {
			--_hit_protection;
			result.is_protected = true;
			return result;
		}
	}
	if (!armor_applied) {
		result.value = dmg_value;
		return result;
	}
	const double coef = CombatRules::get_armor_coef(current_stats.armor);
	// Armour cannot bring a hit below 1: a hit of 1 at a coefficient of 0.4 rounds to 0 and is
	// raised to 1.
	result.value = std::max(1, static_cast<int>(std::round(dmg_value * coef)));
	result.armor_did_something = result.value != dmg_value;
	return result;
}

DamageResult Player::take_damage(int value, const TakeDamageArgs& args) {
	if (auto* hitbox = args.get_hitbox_as<Hitbox>(); hitbox && hitbox->is_healing) {
		on_healing_effect(value, hitbox->damage_tracking_key);
		return {};
	}
	const bool invincible = _invincibility_timer && !_invincibility_timer->is_stopped();
	if (dead || (invincible && !args.bypass_invincibility)) {
		return {};
	}
	const DamageResult result = Unit::take_damage(value, args);
	if (result.dodged) {
		_on_dodged(args);
	}
	if (result.damage_dealt > 0) {
		_attract_nearby_consumables();
	}
	// Dodgeable hits open the window even when dodged or blocked; the damage is then 0 and
	// get_iframes returns its lower bound. Health loss ticks are not dodgeable and so grant no
	// invincibility.
	if (args.dodgeable) {
		disable_hurtbox();
		if (_invincibility_timer) {
			_invincibility_timer->start(get_iframes(result.damage_dealt));
		}
	}
	if (result.damage_dealt > 0) {
		_on_hit_dealt_damage();
	}
	RunData::get().emit_stats_updated();
	return result;
}

// The window grows with the share of maximum health lost and peaks at 15 percent: losing 6 of 80
// is 7.5 percent, so half the upper bound unless the lower bound is longer. An endless factor
// above 1 shortens both bounds alike.
double Player::get_iframes(double damage_taken) const {
	const double share = damage_taken / std::max(1, max_stats.health);
	const double factor = std::max(1.0, EndlessRules::get_endless_factor(RunData::get()));
	const double lower = MIN_IFRAMES / factor;
	const double upper = MAX_IFRAMES / factor;
	return std::clamp(share * upper / 0.15, lower, upper);
}

// A timeout during clean-up must not reopen the hurtbox that _clean_up closed.
void Player::_on_InvincibilityTimer_timeout() {
	if (!cleaning_up) {
		enable_hurtbox();
	}
}

void Player::_on_LoseHealthTimer_timeout() {
	TakeDamageArgs args(-1);
	args.dodgeable = false;
	args.armor_applied = false;
	args.bypass_invincibility = true;
	take_damage(static_cast<int>(_effect("lose_hp_per_second").as_int()), args);
}

void Player::on_damage_effect(int value, bool armor_applied, bool dodgeable) {
	TakeDamageArgs args(-1);
	args.armor_applied = armor_applied;
	args.dodgeable = dodgeable;
	take_damage(value, args);
}

void Player::set_hp_regen_timer_value() {
	if (_effect("torture").as_int() > 0) {
		_health_regen_timer.set_wait_time(1.0);
		return;
	}
	const double regen = std::trunc(_stat("stat_hp_regeneration"));
	_health_regen_timer.set_wait_time(CombatRules::get_hp_regeneration_timer(regen));
}

// Starts the timer only if it is stopped, so repeated calls update the wait time without
// restarting a running period.
void Player::check_hp_regen() {
	set_hp_regen_timer_value();
	const bool regenerates = _effect("torture").as_int() > 0 || _stat("stat_hp_regeneration") > 0.0;
	if (regenerates && _health_regen_timer.is_stopped() && current_stats.health < max_stats.health && !cleaning_up) {
		_health_regen_timer.start();
	}
}

void Player::_physics_process(double delta) {
	// Before the unit's movement step.
	const int periods = _health_regen_timer.try_loop(delta);
	if (periods > 0) {
		on_health_regen(periods);
	}
}

void Player::on_health_regen(int loop_count) {
	double multiplier = 0.0;
	for (const engine::Variant& pair : _effect("hp_regen_bonus").as_list()) {
		const engine::VariantList& entry = pair.as_list();
		// An entry is a bonus and a health percentage. With 80 maximum health, an entry of 1 and
		// 50 doubles regeneration below 40 health; bonuses of several entries add up.
		if (entry.size() >= 2 && current_stats.health < max_stats.health * entry[1].as_real() / 100.0) {
			multiplier += entry[0].as_real();
		}
	}
	double amount = _hp_regen_val * (1.0 + multiplier);
	const long long torture = _effect("torture").as_int();
	if (torture > 0) {
		amount = static_cast<double>(torture);
	}
	const int missing = std::max(0, max_stats.health - current_stats.health);
	// Truncates after multiplying, so fractions count across periods: 1.5 over two periods heals
	// 3, not 2.
	const int total = std::clamp(static_cast<int>(std::trunc(amount * loop_count)), 0, missing);
	on_healing_effect(total, "", torture > 0);
	if (current_stats.health >= max_stats.health) {
		_health_regen_timer.stop();
	}
}

int Player::heal(int value, bool is_from_torture) {
	if (dead || _effect("no_heal").as_int() > 0) {
		return 0;
	}
	int healed_amount = 0;
	// Torture blocks other healing, except its own ticks and heals during clean-up.
	if (_effect("torture").as_int() <= 0 || is_from_torture || cleaning_up) {
		healed_amount = value;
		current_stats.health += value;
	}
	_total_healed_this_wave += healed_amount;
	if (!_chal_medicine_completed && healed_amount > 0 && _total_healed_this_wave >= _chal_medicine_value) {
		_chal_medicine_completed = true;
		Services::get().challenge_service().complete_challenge("chal_medicine");
	}
	return healed_amount;
}

int Player::on_healing_effect(int value, std::string_view tracking_key, bool from_torture) {
	const int missing = std::max(0, max_stats.health - current_stats.health);
	const int amount = std::clamp(value, 0, missing);
	const int healed_amount = heal(amount, from_torture);
	if (healed_amount <= 0) {
		return 0;
	}
	_play_from(hp_regen_sounds, get_heal_db(), 0.1, true);
	health_updated.emit(this, current_stats.health, max_stats.health);
	healed.emit(healed_amount, player_index);
	if (!tracking_key.empty() && player_index >= 0 && player_index < RunData::get().get_player_count()) {
		RunData::get().add_tracked_value(player_index, tracking_key, healed_amount);
	}
	return healed_amount;
}

// The shorter the regeneration period, the quieter the sound, whatever the source of the heal.
double Player::get_heal_db() const {
	const double period = _health_regen_timer.get_wait_time();
	if (period < 1.0) {
		return -15.0;
	}
	if (period < 2.5) {
		return -10.0;
	}
	return 0.0;
}

void Player::on_lifesteal_effect(int value) {
	if (_lifesteal_timer == nullptr || !_lifesteal_timer->is_stopped()) {
		return;
	}
	// The timer is the cooldown between lifesteal heals. It starts before healing, so an attempt
	// at full health uses it too.
	_lifesteal_timer->start();
	on_healing_effect(value);
}

void Player::on_heal_over_time_effect(int total_healing, int duration) {
	engine::SceneTree* tree = get_tree();
	if (total_healing <= 0 || tree == nullptr) {
		return;
	}
	// Heals one point per tick: 10 points over 5 seconds tick every 0.5 seconds, the last at 5.
	// The cast avoids integer division.
	const double interval = static_cast<double>(duration) / total_healing;
	for (int i = 1; i <= total_healing; ++i) {
		// These stop while the game is paused.
		auto timer = tree->create_timer(interval * i, false, true);
		timer->timeout.connect(this, [this] {
			if (!cleaning_up) {
				on_healing_effect(1);
			}
		});
	}
}

} // namespace game
