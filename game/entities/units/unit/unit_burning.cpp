// Burning on Unit: one burn in force, merged with new ones, dealt each tick
// of the BurningTimer and credited to one player.
#include "game/entities/units/unit/unit.h"

#include "game/effect_behaviors/enemy_effect_behavior.h"
#include "game/effects/burning_data.h"
#include "game/entities/units/unit/burning_particles.h"
#include "game/overlap/hit_source.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>

namespace game {

int Unit::_choose_burning_player(const BurningData& burning_data) const {
	// A source that is gone or has no player (an enemy's burn) leaves the
	// credit with the player already burning this unit, else a random one.
	if (const std::optional<int> index = hit_player_index_of(dynamic_cast<const engine::Node*>(burning_data.from.get()))) {
		return *index;
	}
	if (_burning_player_index >= 0) {
		return _burning_player_index;
	}
	// At least 1, so the modulo never divides by zero: 3 players give 0, 1 or 2, and a count of 0
	// gives index 0.
	const int count = std::max(1, RunData::get().get_player_count());
	return static_cast<int>(Utils::get().randi() % static_cast<std::uint32_t>(count));
}

// Merges field by field, so the result can mix two burns: 3 damage with 5 ticks left, met by 5
// damage for 2 ticks, becomes 5 damage for 5 ticks. Merging leaves _burn_ticks_left alone, so
// repeated hits do not delay the next tick.
void Unit::apply_burning(const BurningData& burning_data) {
	if (dead || !can_burn) {
		return;
	}
	const int burning_player = _choose_burning_player(burning_data);
	// The particles hold their own copy, set before update_color, start_emitting and
	// activate_spread are called on them.
	if (_burning_particles) {
		_burning_particles->burning_data = burning_data.duplicate();
		_burning_particles->burning_data->from = burning_data.from;
	}
	if (_burning) {
		// Must be compared before the maxima below raise the stored damage. Only a strictly
		// stronger burn takes over type, source and credit; on a tie the earlier ones stay.
		if (_burning->damage < burning_data.damage) {
			_burning->type = burning_data.type;
			if (_burning_particles) {
				_burning_particles->update_color();
			}
			_burning->from = burning_data.from;
			_burning_player_index = burning_player;
		}
		_burning->chance = std::max(_burning->chance, burning_data.chance);
		_burning->damage = std::max(_burning->damage, burning_data.damage);
		_burning->duration = std::max(_burning->duration, burning_data.duration);
		_burning->spread = std::max(_burning->spread, burning_data.spread);
	} else {
		_play_sound(burn_sounds);
		_burning = burning_data.duplicate();
		_burning->from = burning_data.from;
		if (_burning_particles) {
			_burning_particles->start_emitting();
		}
		_burning_player_index = burning_player;
		_burn_ticks_left = _burn_period_ticks();
		set_burning(true);
	}
	// Reads the merged spread, so a weaker burn that spreads makes the present one spread too.
	if (_burning->spread > 0 && _burning_particles) {
		_burning_particles->activate_spread();
	}
}

void Unit::_burn_tick() {
	if (!_burning) {
		return;
	}
	// Keep the burn alive through the tick: a kill below clears `_burning`.
	const std::shared_ptr<BurningData> burn = _burning;
	const int player_index = _burning_player_index;
	if (_effect_behaviors) {
		for (int i = 0; i < _effect_behaviors->get_child_count(); ++i) {
			if (auto* behavior = dynamic_cast<EnemyEffectBehavior*>(_effect_behaviors->get_child(i))) {
				behavior->on_burned(burn->type, player_index);
			}
		}
	}
	TakeDamageArgs args(player_index);
	args.dodgeable = false;
	args.armor_applied = false;
	// An empty list would make last -1; randi_range includes both ends, hence size minus one.
	if (!burn_sounds.empty()) {
		const auto last = static_cast<std::int64_t>(burn_sounds.size()) - 1;
		args.custom_sound = burn_sounds[static_cast<std::size_t>(Utils::get().cosmetic_rng().randi_range(0, last))];
	}
	args.base_effect_scale = 0.1;
	args.is_burning = true;
	const int damage_dealt = take_damage(burn->damage, args).damage_dealt;

	RunData& run_data = RunData::get();
	for (const engine::Variant& pair : run_data.get_player_effect("slow_on_hit", _effects_player(player_index)).as_list()) {
		const engine::VariantList& entry = pair.as_list();
		if (entry.size() >= 2 && entry[0].as_string() == "stat_elemental_damage") {
			// The first matching entry alone counts. Speed 255 with an entry of 10 gives -25.5,
			// cut toward zero to -25; the negative sign makes it a slow-down.
			add_decaying_speed(static_cast<int>(
					std::trunc(static_cast<double>(current_stats.speed) * -entry[1].as_real() / 100.0)));
			break;
		}
	}

	const engine::Variant& global_record = run_data.get_player_effect("burn_chance", _effects_player(player_index));
	if (const auto* global_burn = global_record.as<BurningData>()) {
		const std::shared_ptr<BurningData> global =
				WeaponService::get().init_burning_data(global_burn, player_index, true);
		if (global && global->chance > 0.0) {
			// A burn no likelier than the player's global one and equal to it in damage is tracked
			// in full. Otherwise the number of owned items is the cap: 2 owned and 5 dealt track
			// 2.
			if (burn->chance <= global->chance && burn->damage == global->damage) {
				run_data.add_tracked_value(player_index, "item_scared_sausage", damage_dealt);
			} else {
				const int owned = run_data.get_nb_item("item_scared_sausage", player_index);
				run_data.add_tracked_value(player_index, "item_scared_sausage", std::min(owned, damage_dealt));
			}
		}
	}
	if (burn->type == BurningType::ENGINEERING) {
		run_data.add_tracked_value(player_index, "item_turret_flame", damage_dealt);
	}
	if (auto* source = dynamic_cast<HitSource*>(burn->from.get()); source && source->has_on_weapon_hit_something()) {
		source->on_weapon_hit_something(this, damage_dealt, nullptr);
	}

	// Counted down after the damage, so a burn of duration 1 still deals one tick.
	burn->duration -= 1;
	if (burn->duration <= 0) {
		// Compared by pointer: if another burn took its place during the tick, the end of the old
		// one must not stop it.
		if (_burning == burn) {
			stop_burning();
		}
	} else if (burn->spread <= 0 && _burning_particles) {
		_burning_particles->deactivate_spread();
	}
}

void Unit::stop_burning() {
	_burning.reset();
	_burn_ticks_left = 0;
	if (_burning_particles) {
		_burning_particles->stop_emitting();
		_burning_particles->deactivate_spread();
	}
	set_burning(false);
}

// Touches the particles only; the burn record, its clock and the burning flag stay as they are.
void Unit::deactivate_burning_spread() {
	if (_burning_particles) {
		_burning_particles->stop_emitting();
		_burning_particles->deactivate_spread();
	}
}

void Unit::set_burning(bool p_is_burning) {
	if (p_is_burning && dead) {
		return;
	}
	// Counts changes, not calls: die and stop_burning may both switch off, yet the shared total
	// drops once.
	if (p_is_burning != _is_burning) {
		RunData::get().current_burning_enemies += p_is_burning ? 1 : -1;
	}
	// Written before the speed reset, so an override that asks is_burning gets the new answer. The
	// reset runs even when the flag did not change.
	_is_burning = p_is_burning;
	reset_speed_stat(_speed_percent_modifier);
}

} // namespace game
