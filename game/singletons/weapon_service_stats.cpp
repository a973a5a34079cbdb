// The stat side of WeaponService: live records from base records.
#include "game/singletons/weapon_service.h"

#include "game/effects/burning_data.h"
#include "game/effects/items/effect_with_sub_effects.h"
#include "game/effects/record_values.h"
#include "game/effects/weapons/burning_effect.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/effects/weapons/weapon_effect_with_sub_effects.h"
#include "game/effects/weapons/weapon_gain_stat_for_every_stat_effect.h"
#include "game/effects/weapons/weapon_slow_on_hit_effect.h"
#include "game/effects/weapons/weapon_stack_effect.h"
#include "game/items/item_enums.h"
#include "game/items/set_data.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/utils.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Stands for "no limit" in the clamp of _apply_knockback. It still fits an int, which the
// conversion after the clamp needs.
constexpr double KNOCKBACK_BOUND = 99'999'999.0;

double effect_number(std::string_view key, int player_index) {
	return RunData::get().get_player_effect(key, player_index).as_real();
}

double stat(std::string_view key, int player_index) { return Utils::get().get_stat(key, player_index); }

int whole(double number) { return static_cast<int>(Utils::whole_part(number)); }

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int rounded(double number) { return static_cast<int>(std::llround(number)); }

// Whole ticks above a measured amount; a measure a rounding error above a
// whole number (42.000000000001) counts as that number.
int ceil_ticks(double ticks) { return static_cast<int>(std::ceil(ticks - 1e-6)); }

const engine::VariantList& effect_list(std::string_view key, int player_index) {
	return RunData::get().get_player_effect(key, player_index).as_list();
}

// The [subject, field, amount] entries of a bonus list; malformed ones skipped.
struct BonusEntry {
	// Borrowed from the player's effect list, not copied, so an entry must be used up before
	// anything changes that list.
	const engine::Variant* subject;
	std::string field;
	double amount;
};
// Entries keep the order of the list. The subject's type is not checked here because it differs by
// list (an id string or a weapon type number); the caller has to test it.
std::vector<BonusEntry> bonus_entries(std::string_view key, int player_index) {
	std::vector<BonusEntry> entries;
	for (const engine::Variant& entry : effect_list(key, player_index)) {
		if (!entry.is_list() || entry.as_list().size() < 3 || !entry.as_list()[1].is_string() ||
				!entry.as_list()[2].is_number()) {
			engine::log_warning("WeaponService: skipped a malformed \"" + std::string(key) + "\" entry " +
					entry.to_string());
			continue;
		}
		entries.push_back({&entry.as_list()[0], entry.as_list()[1].as_string(), entry.as_list()[2].as_real()});
	}
	return entries;
}

// The field is looked up by name at run time, so a misspelled name in the data costs only that
// bonus and a warning, not the whole record.
void add_bonus(WeaponStats& stats, std::string_view list_key, const std::string& field, double amount) {
	if (!stats.add_to_field(field, amount)) {
		engine::log_warning("WeaponService: \"" + std::string(list_key) + "\" names no stats field \"" + field +
				"\"; ignored");
	}
}

// Empty slots are passed over. The weapon being computed is part of the count when the player
// holds it.
int count_weapons(std::string_view weapon_id, int player_index) {
	int count = 0;
	for (const auto& weapon : RunData::get().get_player_weapons(player_index)) {
		if (weapon && weapon->weapon_id == weapon_id) {
			++count;
		}
	}
	return count;
}

} // namespace

// Bonuses land on `working`, which init_base_stats reads afterwards to fill `live`; only the slow
// goes straight to `live`. `is_exploding` is only ever raised here, so the caller must start it at
// false.
double WeaponService::_apply_bonuses(
		WeaponStats& working, WeaponStats& live, bool& is_exploding, int player_index, const Args& args) const {
	for (const BonusEntry& entry : bonus_entries("weapon_bonus", player_index)) {
		if (entry.subject->is_string() && entry.subject->as_string() == args.weapon_id) {
			add_bonus(working, "weapon_bonus", entry.field, entry.amount);
		}
	}
	for (const BonusEntry& entry : bonus_entries("weapon_type_bonus", player_index)) {
		// A subject that is not a number falls back to -1 instead of dropping out of the loop.
		const auto type = static_cast<WeaponType>(read_whole(*entry.subject, -1));
		if ((type == WeaponType::RANGED && working.is_ranged()) || (type == WeaponType::MELEE && working.is_melee())) {
			add_bonus(working, "weapon_type_bonus", entry.field, entry.amount);
		}
	}
	double set_damage_bonus = 0.0;
	for (const BonusEntry& entry : bonus_entries("weapon_class_bonus", player_index)) {
		for (const auto& set : args.sets) {
			// The entry counts once for each matching set, so an id that occurs twice in
			// `args.sets` gives its bonus twice.
			if (!set || !entry.subject->is_string() || set->my_id != entry.subject->as_string()) {
				continue;
			}
			if (entry.field == "stat_percent_damage") {
				// Percent damage is collected as a fraction instead of being written to the
				// record: entries of 10 and 5 return 0.15, which init_base_stats adds to the
				// player's own percentage.
				set_damage_bonus += entry.amount / 100.0;
			} else if (entry.field == "lifesteal" || entry.field == "crit_damage") {
				// These entries are written in percent while the record holds fractions, so 5 is
				// added as 0.05.
				add_bonus(working, "weapon_class_bonus", entry.field, entry.amount / 100.0);
			} else {
				add_bonus(working, "weapon_class_bonus", entry.field, entry.amount);
			}
		}
	}
	for (const auto& effect : args.effects) {
		if (const auto* burning = dynamic_cast<const BurningEffect*>(effect.get())) {
			if (burning->burning_data) {
				const BurningData& data = *burning->burning_data;
				// Replaces the burn the base record brought, and a later BurningEffect replaces an
				// earlier one. The spread starts at 0 instead of being taken from the effect.
				working.burning_data = std::make_shared<BurningData>(data.chance, data.damage, data.duration, 0);
			}
		} else if (const auto* stack = dynamic_cast<const WeaponStackEffect*>(effect.get())) {
			// One is taken off for the weapon itself: with three of the family held and a value of
			// 4, the bonus is 4 × 2 = 8. The lower bound of 0 covers a player who holds none,
			// where the count would give -1.
			const int others = std::max(0, count_weapons(stack->weapon_stacked_id, player_index) - 1);
			add_bonus(working, "weapon_stack", stack->stat_name, static_cast<double>(stack->value) * others);
		} else if (const auto* gain = dynamic_cast<const WeaponGainStatForEveryStatEffect*>(effect.get())) {
			const int bonus = RunData::get().get_scaling_bonus(
					static_cast<int>(gain->value), gain->stat_scaled, gain->nb_stat_scaled, true, player_index);
			add_bonus(working, "weapon_gain_stat_for_every_stat", gain->increased_stat_name, bonus);
		} else if (dynamic_cast<const ExplodingEffect*>(effect.get())) {
			is_exploding = true;
		} else if (const auto* slow = dynamic_cast<const WeaponSlowOnHitEffect*>(effect.get())) {
			// Written to `live` because its modifier was copied from `working` before this call;
			// an addition to `working` would be lost.
			live.speed_percent_modifier += slow->get_speed_percent_modifier(player_index);
		}
	}
	return set_damage_bonus;
}

// Bounds the full attack cycle, not the bare cooldown: get_cooldown_value times 60 gives the cycle
// in ticks, and the cooldown is moved by the difference. The attack speed, cooldown and
// extra-cooldown fields of `live` must be filled in before the call, as they are read or rescaled
// here.
void WeaponService::_apply_cooldown_bounds(WeaponStats& live, int player_index) const {
	const engine::VariantList& minimums = effect_list("minimum_weapon_cooldowns", player_index);
	if (!minimums.empty()) {
		// Of several minimums the last in the list is the one that counts; of the maximums below
		// it is the first.
		const double below = minimums.back().as_real() - live.get_cooldown_value(player_index, 1.0) * 60.0;
		if (below > 0.0) {
			// The shortfall is rounded up to whole ticks: with a minimum of 30 and a measured
			// cycle of 24.5, 5.5 are lacking, so a cooldown of 20 becomes 26.
			const int new_cooldown = live.cooldown + ceil_ticks(below);
			// -1 means the weapon has no extra cooldown, so there is no multiplier to adjust. The
			// zero test guards the division.
			if (live.additional_cooldown_every_x_shots != -1 && new_cooldown != 0) {
				// Keeps the long pause as long as it was although the cooldown grew: 20 ticks × 3
				// is 60, so at 30 ticks the multiplier becomes 2. At 80 ticks it would be 0.75 and
				// is held at 1, so the pause is not shorter than a normal cooldown.
				live.additional_cooldown_multiplier = std::max(
						1.0, live.additional_cooldown_multiplier * live.cooldown / static_cast<double>(new_cooldown));
			}
			live.cooldown = new_cooldown;
		}
	}
	const engine::VariantList& maximums = effect_list("maximum_weapon_cooldowns", player_index);
	if (!maximums.empty()) {
		// Measured anew after the minimum has been applied, so where the two bounds conflict the
		// maximum has the last word. An excess of 3.2 ticks takes off 4.
		const double above = live.get_cooldown_value(player_index, 1.0) * 60.0 - maximums.front().as_real();
		if (above > 0.0) {
			live.cooldown -= ceil_ticks(above);
		}
	}
}

// The sign rules come from the untouched base, the amount from the working copy with its bonuses.
// A base that allows neither sign ends up with 0 from the clamp.
void WeaponService::_apply_knockback(
		const WeaponStats& base, const WeaponStats& working, WeaponStats& live, int player_index) const {
	const double lower = base.can_have_negative_knockback ? -KNOCKBACK_BOUND : 0.0;
	const double upper = base.can_have_positive_knockback ? KNOCKBACK_BOUND : 0.0;
	double player_knockback = effect_number("knockback", player_index);
	if (base.can_have_negative_knockback && !base.can_have_positive_knockback) {
		// On a weapon that only pulls, the player's knockback has to strengthen the pull: -5 with
		// a player bonus of 3 becomes -8, where adding 3 would weaken it to -2.
		player_knockback = -player_knockback;
	}
	live.knockback = whole(std::clamp(working.knockback + player_knockback, lower, upper));
	if (effect_number("negative_knockback", player_index) > 0.0) {
		if (working.knockback < 0) {
			live.knockback = whole(working.knockback - player_knockback);
		} else if (live.knockback >= 0) {
			// Turns a push of 12 into a pull of 12. It comes after the clamp, so it also applies
			// to a base that does not allow negative knockback. A value the player's effects
			// already made negative is left alone.
			live.knockback = -live.knockback;
		}
	}
}

std::shared_ptr<WeaponStats> WeaponService::init_base_stats(
		const WeaponStats& base, int player_index, const Args& args, bool is_structure, bool is_special_spawn) const {
	// 1. The working copy carries the bonuses; the live record starts from defaults.
	std::shared_ptr<WeaponStats> working = base.duplicate();
	// The kind made here must match the base, because init_melee_stats, init_ranged_stats and
	// init_structure_stats cast the result down without a check.
	std::shared_ptr<WeaponStats> live;
	if (base.is_melee()) {
		live = std::make_shared<MeleeWeaponStats>();
	} else {
		live = std::make_shared<RangedWeaponStats>();
	}
	// Has to come before _apply_bonuses, which adds the weapon's slow effects on top of this
	// value.
	live->speed_percent_modifier = working->speed_percent_modifier;

	// 2-5. Bonus lists and the weapon's own effects.
	bool is_exploding = false;
	const double set_damage_bonus = _apply_bonuses(*working, *live, is_exploding, player_index, args);

	// 6. Scaling stats, with the player's extra weapon scaling.
	live->scaling_stats = working->scaling_stats;
	// Structures and special spawns keep just the scaling of their own record.
	if (!is_structure && !is_special_spawn) {
		for (const engine::Variant& entry : effect_list("weapon_scaling_stats", player_index)) {
			if (!entry.is_list() || entry.as_list().size() < 2 || !entry.as_list()[0].is_string()) {
				continue;
			}
			const std::string& key = entry.as_list()[0].as_string();
			// Entries are in percent, so 25 adds a coefficient of 0.25, either to the existing
			// pair or as a new one. A new pair counts fully in the slow and damage steps below,
			// which is why this step comes first.
			const double added = entry.as_list()[1].as_real() / 100.0;
			auto it = std::find_if(live->scaling_stats.begin(), live->scaling_stats.end(),
					[&](const auto& pair) { return pair.first == key; });
			if (it != live->scaling_stats.end()) {
				it->second += added;
			} else {
				live->scaling_stats.emplace_back(key, added);
			}
		}
	}

	// 7. Slow on hit: the first entry whose stat the weapon scales with.
	for (const engine::Variant& entry : effect_list("slow_on_hit", player_index)) {
		if (entry.is_list() && entry.as_list().size() >= 2 && entry.as_list()[0].is_string() &&
				find_scaling_stat(entry.as_list()[0].as_string(), live->scaling_stats)) {
			live->speed_percent_modifier = whole(live->speed_percent_modifier - entry.as_list()[1].as_real());
			break;
		}
	}

	// 8-13. Attack speed, burn, cooldown and recoil.
	const double attack_speed =
			is_structure ? 0.0 : (stat("stat_attack_speed", player_index) + working->attack_speed_mod) / 100.0;
	// Without a burn on the working copy this still yields an empty record, so
	// `live->burning_data` is set for later code that duplicates it.
	live->burning_data = init_burning_data(working->burning_data.get(), player_index, false, is_structure);
	live->min_range = working->min_range;
	live->effect_scale = working->effect_scale;
	live->cooldown = apply_attack_speed_mod_to_cooldown(working->cooldown, attack_speed);
	// Only a bonus changes the recoil: at +50% a recoil of 9 becomes 6. A negative attack speed
	// lengthens the cooldown but leaves the recoil as it is, which also keeps the divisor above 1.
	if (attack_speed > 0.0) {
		live->recoil = whole(working->recoil / (1.0 + attack_speed));
		live->recoil_duration = working->recoil_duration / (1.0 + attack_speed);
	} else {
		live->recoil = working->recoil;
		live->recoil_duration = working->recoil_duration;
	}
	// Both must be in place before _apply_cooldown_bounds, which tests the first and rescales the
	// second.
	live->additional_cooldown_every_x_shots = working->additional_cooldown_every_x_shots;
	live->additional_cooldown_multiplier = working->additional_cooldown_multiplier;

	// 14. The attack cycle bounds, measured before the range and the weapon's own attack speed.
	_apply_cooldown_bounds(*live, player_index);

	// 15-16. Range, then damage.
	live->attack_speed_mod = working->attack_speed_mod;
	live->max_range = working->max_range;
	// The set, player and explosion percentages are summed, not multiplied with one another: 10,
	// 20 and 30 give a factor of 1.6, so a scaled damage of 10 becomes 16.
	const double percent_bonus = 1.0 +
			(is_structure ? stat("structure_percent_damage", player_index) : stat("stat_percent_damage", player_index)) /
					100.0;
	const double exploding_bonus = is_exploding ? stat("explosion_damage", player_index) / 100.0 : 0.0;
	const int scaled = apply_scaling_stats_to_damage(working->damage, live->scaling_stats, player_index);
	// Strongly negative percentages could bring the product to zero or below; a hit still deals at
	// least 1.
	live->damage = std::max(1, rounded(scaled * (set_damage_bonus + percent_bonus + exploding_bonus)));

	// 17-19. Crits, accuracy, healing, lifesteal.
	live->crit_damage = working->crit_damage;
	live->crit_chance = working->crit_chance;
	if (!is_structure || effect_number("structures_can_crit", player_index) > 0.0) {
		// The cap limits the player's stat alone, and the weapon's own chance comes on top: a stat
		// of 70 under a cap of 60 with a weapon chance of 0.05 gives 0.65.
		const double crit_stat =
				std::min(stat("stat_crit_chance", player_index), effect_number("crit_chance_cap", player_index));
		live->crit_chance += crit_stat / 100.0;
	}
	live->accuracy = working->accuracy + effect_number("accuracy", player_index) / 100.0;
	live->is_healing = working->is_healing;
	live->lifesteal =
			is_structure ? working->lifesteal : stat("stat_lifesteal", player_index) / 100.0 + working->lifesteal;

	// 20-21. Knockback and sounds.
	_apply_knockback(base, *working, *live, player_index);
	live->knockback_piercing = working->knockback_piercing;
	live->shooting_sounds = working->shooting_sounds;
	live->sound_db_mod = working->sound_db_mod;
	return live;
}

// Adds to the shared record what only melee weapons have. The range is settled here because
// init_base_stats passes the working range on without the player's stat.
std::shared_ptr<MeleeWeaponStats> WeaponService::init_melee_stats(
		const MeleeWeaponStats& base, int player_index, const Args& args) const {
	auto live = std::static_pointer_cast<MeleeWeaponStats>(init_base_stats(base, player_index, args));
	live->alternate_attack_type = base.alternate_attack_type;
	live->deal_dmg_on_return = base.deal_dmg_on_return;
	// Keeps the reach at least MIN_RANGE beyond the minimum range, so a negative range stat cannot
	// close the gap: a minimum of 100 gives a floor of 125.
	const int floor = live->min_range != 0 ? live->min_range + MIN_RANGE : MIN_RANGE;
	live->max_range = std::max(floor, whole(live->max_range + stat("stat_range", player_index) / 2.0));
	return live;
}

std::shared_ptr<RangedWeaponStats> WeaponService::init_ranged_stats(
		const RangedWeaponStats& base, int player_index, bool is_special_spawn, const Args& args) const {
	auto live = std::static_pointer_cast<RangedWeaponStats>(
			init_base_stats(base, player_index, args, false, is_special_spawn));
	const int floor = live->min_range != 0 ? live->min_range + MIN_RANGE : MIN_RANGE;
	// The range stat counts in full here, where a melee weapon gets half of it.
	live->max_range = std::max(floor, whole(live->max_range + stat("stat_range", player_index)));
	_apply_common_ranged_steps(base, *live, player_index);
	return live;
}

std::shared_ptr<RangedWeaponStats> WeaponService::init_structure_stats(
		const RangedWeaponStats& base, int player_index, const Args& args, bool is_normal_engineering_burn) const {
	auto live = std::static_pointer_cast<RangedWeaponStats>(init_base_stats(base, player_index, args, true));
	live->max_range = std::max(MIN_RANGE, whole(live->max_range + stat("structure_range", player_index)));
	_apply_common_ranged_steps(base, *live, player_index);
	// init_base_stats has already set a burn from the same effects, but without scaling its
	// damage; this loop replaces it. With several burning effects the last one that has data wins.
	for (const auto& effect : args.effects) {
		const auto* burning = dynamic_cast<const BurningEffect*>(effect.get());
		if (!burning || !burning->burning_data) {
			continue;
		}
		// A normal engineering burn scales with engineering alone, at 1.0; otherwise it uses the
		// same pairs as the structure's hit damage.
		const ScalingStats pairs =
				is_normal_engineering_burn ? ScalingStats{{"stat_engineering", 1.0}} : live->scaling_stats;
		const BurningData& data = *burning->burning_data;
		// The scaling goes into a temporary base burn, so the data held by the effect, which is
		// used again on the next recomputation, stays unchanged.
		const BurningData base_burn(data.chance, apply_scaling_stats_to_damage(data.damage, pairs, player_index),
				data.duration, data.spread, data.type);
		live->burning_data = init_burning_data(&base_burn, player_index, false, true);
	}
	return live;
}

void WeaponService::_apply_common_ranged_steps(
		const RangedWeaponStats& base, RangedWeaponStats& live, int player_index) const {
	const int projectiles = whole(effect_number("projectiles", player_index));
	// Each extra projectile widens the spread by 0.1, so three of them add 0.3.
	live.projectile_spread = base.projectile_spread + projectiles * 0.1;
	// A base that fires no projectiles gains none from the player's effect; the new record then
	// keeps its default count.
	if (base.nb_projectiles > 0) {
		live.nb_projectiles = base.nb_projectiles + projectiles;
	}
	live.piercing = base.piercing + whole(effect_number("piercing", player_index));
	// The reduction is a fraction that the stat lowers: 0.5 with a piercing damage of 20 becomes
	// 0.3. The clamp stops it from turning into a gain below 0 or a loss of more than the whole
	// damage above 1.
	live.piercing_dmg_reduction =
			std::clamp(base.piercing_dmg_reduction - stat("piercing_damage", player_index) / 100.0, 0.0, 1.0);
	// Bounce bonuses have no effect on a projectile that cannot bounce.
	live.bounce = base.can_bounce ? base.bounce + whole(effect_number("bounce", player_index)) : 0;
	live.bounce_dmg_reduction =
			std::clamp(base.bounce_dmg_reduction - stat("bounce_damage", player_index) / 100.0, 0.0, 1.0);
	live.projectile_scene = base.projectile_scene;
	if (base.increase_projectile_speed_with_range) {
		// The speed grows by its full base value per 300 range: 3000 with a range stat of 30
		// becomes 3300. The clamp below keeps a strongly negative range from stopping or reversing
		// the projectile.
		const double speed = base.projectile_speed + (base.projectile_speed / 300.0) * stat("stat_range", player_index);
		live.projectile_speed = whole(std::clamp(speed, 50.0, 6000.0));
	} else {
		live.projectile_speed = base.projectile_speed;
	}
}

// Each special record is computed by changing the player's effects for a moment and running
// init_ranged_stats again. Each apply must be matched by its unapply before the next entry starts;
// an early exit in between would leave the bonus on the player.
WeaponServiceEveryXStats WeaponService::init_stats_every_x_projectiles(
		const WeaponStats& live, const RangedWeaponStats& base, int player_index, const Args& args) const {
	WeaponServiceEveryXStats result;
	const auto* ranged = dynamic_cast<const RangedWeaponStats*>(&live);
	if (!ranged) {
		return result;
	}
	result.new_current_stats = std::static_pointer_cast<RangedWeaponStats>(ranged->duplicate());
	// `live` must have a burn record here, as init_base_stats provides. The copy gives the
	// returned record a burn of its own.
	result.new_current_stats->burning_data = ranged->burning_data->duplicate();

	std::vector<std::shared_ptr<Effect>> entries;
	// All entries are gathered before any is applied, since applying sub-effects while walking the
	// player's list could change it underfoot.
	for (const engine::Variant& entry : effect_list("modify_every_x_projectile", player_index)) {
		if (auto* effect = entry.as<EffectWithSubEffects>()) {
			if (std::shared_ptr<EffectWithSubEffects> owned = effect->weak_from_this().lock()) {
				entries.push_back(std::move(owned)); // kept alive while its sub-effects change the dictionary
			}
		}
	}
	for (const auto& effect : args.effects) {
		if (dynamic_cast<const WeaponEffectWithSubEffects*>(effect.get())) {
			entries.push_back(effect);
		}
	}

	int projectiles = 0; // runs over all entries, as the spread of each counts the ones before
	for (const auto& entry : entries) {
		const auto& sub_effects = static_cast<const EffectWithSubEffects&>(*entry).sub_effects;
		for (const auto& sub_effect : sub_effects) {
			sub_effect->apply(player_index);
			if (sub_effect->key == "projectiles") {
				projectiles += static_cast<int>(sub_effect->value);
			}
		}
		// Reads the player's effects as they are now, so the sub-effects have to be in force at
		// this point.
		auto special = init_ranged_stats(base, player_index, false, args);
		// The special shot takes the burn of the live record, not the one just computed from
		// `base`.
		special->burning_data = result.new_current_stats->burning_data->duplicate();
		// Comes on top of the spread init_ranged_stats already gave. If the first entry adds 2
		// projectiles and the second 1, the second gets 3 × 0.15 = 0.45 more.
		special->projectile_spread += projectiles * 0.15;
		const int every = static_cast<int>(entry->value);
		auto same = std::find_if(result.stats_every_x_shots.begin(), result.stats_every_x_shots.end(),
				[&](const auto& stored) { return stored.first == every; });
		if (same != result.stats_every_x_shots.end()) {
			// Replaced in place, so the interval keeps its position in the list.
			same->second = std::move(special);
		} else {
			result.stats_every_x_shots.emplace_back(every, std::move(special));
		}
		// Taken out before the next entry, whose stats would otherwise include these bonuses too.
		for (const auto& sub_effect : sub_effects) {
			sub_effect->unapply(player_index);
		}
	}
	return result;
}

} // namespace game
