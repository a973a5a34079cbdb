/*
 * Heals wounded living units, structures excepted, once each time they enter the `BoostZone`. A
 * `HealingReceiver` gets the player amount through its own method; for other units health is
 * raised directly, up to the maximum, and the signals are emitted here.
 */
#include "game/entities/units/enemies/healer/healer.h"

#include "game/entities/units/unit/healing_receiver.h"
#include "game/overlap/hit_source.h"
#include "game/singletons/run_data.h"
#include "game/singletons/sound_manager_2d.h"

#include "engine/core/area_2d.h"

#include <algorithm>
#include <cmath>

namespace game {

void Healer::_ready() {
	_boost_zone = get_node<engine::Area2D>("BoostZone");
	if (_boost_zone) {
		_boost_zone->body_entered.connect(this, &Healer::_on_BoostZone_body_entered);
	}
	heal_sound = load_sound(heal_sound_path);
}

int Healer::get_enemy_heal() const {
	// Wave 1 adds nothing. A heal of 10 growing by 2.5 per wave gives 17.5 in wave 4, cut to 17.
	return static_cast<int>(std::trunc(heal + (RunData::get().current_wave - 1) * heal_increase_each_wave));
}

int Healer::get_player_heal() const {
	return static_cast<int>(
			std::trunc(player_heal + (RunData::get().current_wave - 1) * player_heal_increase_each_wave));
}

void Healer::_on_BoostZone_body_entered(engine::PhysicsBody2D* body) {
	auto* unit = dynamic_cast<Unit*>(body);
	if (dead || unit == nullptr || unit == this || unit->dead) {
		return;
	}
	if (const auto* source = dynamic_cast<const HitSource*>(unit); source && source->is_structure()) {
		return;
	}
	// Units at full health leave before the sound and the signals.
	if (unit->current_stats.health >= unit->max_stats.health) {
		return;
	}
	SoundManager2D::get().play(heal_sound, get_global_position(), -10.0, 0.2);
	if (auto* receiver = dynamic_cast<HealingReceiver*>(unit)) {
		// The player's own healing announces the amount it actually healed.
		receiver->on_healing_effect(get_player_heal());
	} else {
		unit->current_stats.health = std::min(unit->max_stats.health, unit->current_stats.health + get_enemy_heal());
		unit->health_updated.emit(unit, unit->current_stats.health, unit->max_stats.health);
		if (auto* enemy = dynamic_cast<Enemy*>(unit)) {
			enemy->healed.emit(enemy);
		}
	}
	healed.emit(this);
}

void Healer::die(const DieArgs& args) {
	Enemy::die(args);
	if (_boost_zone) {
		_boost_zone->queue_free();
		// `queue_free` only schedules the removal; clearing the pointer keeps a second `die` from
		// touching the zone again.
		_boost_zone = nullptr;
	}
}

} // namespace game
