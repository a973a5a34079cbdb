/*
 * Raises the damage an enemy takes by a running percentage that hits and burns build up and time
 * takes away. `on_hurt` and `on_burned` gather candidate entries, `_try_effects` filters them by
 * stat, and `_add_effect` opens or refreshes one active effect per source id. `_process` counts
 * the timers down and takes back an ended effect's whole contribution. `_percent_damage_taken`
 * stays equal to the sum of `total_percent_damage_added` over the active effects, and
 * `get_bonus_damage` simply returns it.
 */
#include "game/effect_behaviors/percent_damage_taken_enemy_effect_behavior.h"

#include "game/effects/effect.h"
#include "game/effects/items/percent_damage_effect.h"
#include "game/entities/units/unit/unit.h"
#include "game/overlap/hit_source.h"
#include "game/overlap/hitbox.h"
#include "game/singletons/run_data.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

namespace {

// `_add_effect` reads indices 0 to 6, so a shorter entry must not reach it.
constexpr std::size_t ENTRY_SIZE = 7;

// A number of an entry, whole or real; 0 when it is neither.
double number_at(const engine::VariantList& entry, std::size_t index) {
	const engine::Variant& value = entry[index];
	return value.is_number() ? value.as_real() : 0.0;
}

// Only the three text fields are checked for type; a number field holding something else is later
// read as 0 by `number_at`.
bool well_formed(const engine::VariantList& entry) {
	return entry.size() >= ENTRY_SIZE && entry[0].is_string() && entry[1].is_string() && entry[6].is_string();
}

engine::Color color_of(const engine::Variant& value) {
	return PercentDamageEffect::color_from_argb(value.as_string(), PercentDamageEffect::DEFAULT_OUTLINE);
}

} // namespace

bool PercentDamageTakenEnemyEffectBehavior::should_add_on_spawn() const {
	const RunData& run = RunData::get();
	for (int player = 0; player < run.get_player_count(); ++player) {
		const engine::Variant& entries = run.get_player_effect(EFFECT_KEY, player);
		if (entries.is_list() && !entries.as_list().empty()) {
			return true;
		}
	}
	return run.existing_weapon_has_effect(EFFECT_KEY);
}

std::vector<engine::VariantList> PercentDamageTakenEnemyEffectBehavior::_player_entries(int player_index) {
	std::vector<engine::VariantList> entries;
	const engine::Variant& list = RunData::get().get_player_effect(EFFECT_KEY, player_index);
	if (!list.is_list()) {
		return entries;
	}
	for (const engine::Variant& entry : list.as_list()) {
		if (entry.is_list()) {
			entries.push_back(entry.as_list());
		}
	}
	return entries;
}

void PercentDamageTakenEnemyEffectBehavior::on_hurt(Hitbox& hitbox) {
	const std::optional<int> player_index = hit_player_index_of(hitbox.from.get());
	if (!player_index) {
		return; // an enemy's hit or a source that is gone
	}
	std::vector<engine::VariantList> candidates = _player_entries(*player_index);
	// Weapon effects join the player's own entries for this hit alone, since `candidates` is a
	// local copy. Two candidates sharing a source id are tried separately, so one hit can add two
	// stacks.
	for (const auto& effect : hitbox.effects) {
		if (const auto* percent = dynamic_cast<const PercentDamageEffect*>(effect.get());
				percent && percent->custom_key == EFFECT_KEY) {
			candidates.push_back(percent->to_array());
		}
	}
	_try_effects(candidates, hitbox.scaling_stats);
}

void PercentDamageTakenEnemyEffectBehavior::on_burned(BurningType type, int from_player_index) {
	// A burn brings no hitbox to take scaling from, so its type supplies the one stat that entries
	// can match.
	const WeaponStats::ScalingStats scaling = {
			{type == BurningType::ENGINEERING ? "stat_engineering" : "stat_elemental_damage", 1.0}};
	_try_effects(_player_entries(from_player_index), scaling);
}

int PercentDamageTakenEnemyEffectBehavior::get_bonus_damage(const Hitbox*, int) { return _percent_damage_taken; }

int PercentDamageTakenEnemyEffectBehavior::get_proc_count(const std::string& source_id) const {
	auto it = _effects_proc_count.find(source_id);
	return it == _effects_proc_count.end() ? 0 : it->second;
}

void PercentDamageTakenEnemyEffectBehavior::_try_effects(
		const std::vector<engine::VariantList>& candidates, const WeaponStats::ScalingStats& scaling_stats) {
	for (const engine::VariantList& entry : candidates) {
		if (!well_formed(entry)) {
			engine::log_warning("PercentDamageTakenEnemyEffectBehavior: an entry is not [source, stat, percent, "
								"duration, stacks, procs, colour]; skipped");
			continue;
		}
		const std::string& trigger = entry[1].as_string();
		if (trigger == "stat_all" || WeaponService::find_scaling_stat(trigger, scaling_stats)) {
			_add_effect(entry);
		}
	}
}

void PercentDamageTakenEnemyEffectBehavior::_add_effect(const engine::VariantList& entry) {
	const std::string& source_id = entry[0].as_string();
	const int percent = static_cast<int>(number_at(entry, 2));
	const double duration = number_at(entry, 3);
	const int max_stacks = static_cast<int>(number_at(entry, 4));
	const int max_procs = static_cast<int>(number_at(entry, 5));

	// -1 lifts the limit; with a limit of 0 the starting count of 0 already meets it and nothing
	// is added.
	if (max_procs != -1 && get_proc_count(source_id) >= max_procs) {
		return;
	}
	auto active = std::find_if(_active_effects.begin(), _active_effects.end(),
			[&](const ActiveEffect& effect) { return effect.source_id == source_id; });
	if (active != _active_effects.end()) {
		// A refresh keeps the larger of the old and new values and restarts the timer before the
		// stack check, so a hit at full stacks still prolongs the effect.
		active->max_stacks = std::max(active->max_stacks, max_stacks);
		active->duration_secs = std::max(active->duration_secs, duration);
		active->percent_damage = std::max(active->percent_damage, percent);
		active->timer = active->duration_secs;
		if (active->current_stacks >= active->max_stacks) {
			return;
		}
		++active->current_stacks;
		// Earlier stacks keep the percentage they were added with: a stack of 10 followed by an
		// entry of 15 gives 10 + 15 = 25. The same amount must go into the effect's total, or
		// expiry would subtract a different sum.
		_percent_damage_taken += active->percent_damage;
		active->total_percent_damage_added += active->percent_damage;
		++_effects_proc_count[source_id];
		return;
	}

	ActiveEffect effect;
	effect.source_id = source_id;
	effect.timer = duration;
	effect.duration_secs = duration;
	effect.max_stacks = max_stacks;
	effect.outline_color = color_of(entry[6]);
	effect.percent_damage = percent;
	effect.total_percent_damage_added = percent;
	if (Unit* enemy = get_unit(); enemy && !enemy->has_outline(effect.outline_color)) {
		enemy->add_outline(effect.outline_color, 1.0, 0.0);
	}
	_percent_damage_taken += percent;
	_active_effects.push_back(effect);
	_effects_proc_count[source_id] = 1;
}

void PercentDamageTakenEnemyEffectBehavior::_process(double delta) {
	// Ended effects are copied out first because erasing inside the loop above would invalidate
	// its iterators.
	std::vector<ActiveEffect> ended;
	for (ActiveEffect& effect : _active_effects) {
		effect.timer -= delta;
		if (effect.timer <= 0.0) {
			ended.push_back(effect);
		}
	}
	for (const ActiveEffect& effect : ended) {
		_percent_damage_taken -= effect.total_percent_damage_added;
		auto first = std::find_if(_active_effects.begin(), _active_effects.end(),
				[&](const ActiveEffect& active) { return active.source_id == effect.source_id; });
		if (first != _active_effects.end()) {
			_active_effects.erase(first);
		}
		// Checked after the erase so that the ended effect does not count itself. When two effects
		// of one colour end together, the outline stays until the second is handled.
		const bool colour_in_use = std::any_of(_active_effects.begin(), _active_effects.end(),
				[&](const ActiveEffect& active) { return active.outline_color == effect.outline_color; });
		if (Unit* enemy = get_unit(); enemy && !colour_in_use) {
			enemy->remove_outline(effect.outline_color);
		}
	}
}

} // namespace game
