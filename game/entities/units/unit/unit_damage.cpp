// The damage pipeline of Unit: hits entering the hurtbox, damage values,
// critical hits, knockback, death and the kill rewards.
#include "game/entities/units/unit/unit.h"

#include "game/effect_behaviors/enemy_effect_behavior.h"
#include "game/effects/burning_data.h"
#include "game/effects/effect.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/effects/weapons/null_double_value_effect.h"
#include "game/effects/weapons/player_health_stat_effect.h"
#include "game/entities/units/unit/burning_particles.h"
#include "game/entities/units/unit/stats.h"
#include "game/overlap/hit_source.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/projectiles/player_explosion.h"
#include "game/projectiles/projectile.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/collision_shape_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

// std::round takes ties away from zero: 2.5 gives 3 and -2.5 gives -3.
int round_half_away(double value) { return static_cast<int>(std::round(value)); }

// The threshold of a hit package's bonus-against-health effect, in percent.
bool threshold_of(const Effect& effect, double& threshold) {
	// The effect's type decides here, not its key, which get_damage_value checks itself. On false
	// the threshold is left untouched.
	if (const auto* with_two = dynamic_cast<const NullDoubleValueEffect*>(&effect)) {
		threshold = with_two->value2;
		return true;
	}
	return false;
}

} // namespace

// Runs one hit in a fixed order: the behaviours' on_hurt, the _on_hurt hook, the package's own
// effects, damage and burning, projectiles, slowing, and last the report to the package. Areas
// that are not a Hitbox, inactive packages and those ignoring this unit leave no trace, not even
// the report.
void Unit::_on_Hurtbox_area_entered(engine::Area2D* area) {
	auto* hitbox = dynamic_cast<Hitbox*>(area);
	if (hitbox == nullptr || !hitbox->active || hitbox->is_ignoring(*this)) {
		return;
	}
	int damage = hitbox->damage;
	int damage_dealt = 0;
	engine::Node* source = hitbox->from.get();
	// A source without a player gets the dummy index, so the code below can pass an index on
	// without testing for absence.
	const int from_player_index = hit_player_index_of(source).value_or(RunData::DUMMY_PLAYER_INDEX);
	auto* hit_source = dynamic_cast<HitSource*>(source);

	if (hitbox->deals_damage) {
		if (_effect_behaviors) {
			for (int i = 0; i < _effect_behaviors->get_child_count(); ++i) {
				if (auto* behavior = dynamic_cast<UnitEffectBehavior*>(_effect_behaviors->get_child(i))) {
					behavior->on_hurt(*hitbox);
				}
			}
		}
		_on_hurt(*hitbox);

		const bool exploded = _run_hit_effects(*hitbox, from_player_index, damage);

		// An explosion replaces the direct hit: damage_dealt stays 0 and no burn is applied here,
		// since the explosion was handed the package's burning data.
		if (!exploded) {
			damage_dealt = take_damage(damage, TakeDamageArgs(from_player_index, hitbox)).damage_dealt;
			const BurningData* burn = hitbox->burning_data.get();
			if (burn && Utils::get_chance_success(burn->chance) && !hitbox->is_healing &&
					RunData::get().get_player_effect("can_burn_enemies", _effects_player(from_player_index)).as_int() > 0) {
				// If the hit above killed the unit, apply_burning returns at once because of its
				// dead check.
				apply_burning(*burn);
			}
		}
		if (hitbox->projectiles_on_hit && hitbox->projectiles_on_hit->count > 0) {
			_launch_projectiles_on_hit(*hitbox, hit_source ? source : nullptr, from_player_index);
		}
		if (hitbox->speed_percent_modifier != 0) {
			// The modifier is a percentage of the base speed: base 300 with -20 gives -60 pixels
			// per second. The base comes from a virtual method, so a subclass can measure the cut
			// against something other than the current speed.
			add_decaying_speed(static_cast<int>(std::trunc(static_cast<double>(get_base_speed_value_for_pct_based_decrease()) *
					hitbox->speed_percent_modifier / 100.0)));
		}
	}
	// Sent for packages that deal no damage too, then with 0.
	hitbox->emit_hit_something(this, damage_dealt);
}

bool Unit::_run_hit_effects(Hitbox& hitbox, int from_player_index, int& damage) {
	bool exploded = false;
	// Each exploding effect rolls on its own, so one hit can set off several explosions. A null
	// entry fails both casts and is passed over.
	for (const std::shared_ptr<Effect>& effect : hitbox.effects) {
		if (const auto* exploding = dynamic_cast<const ExplodingEffect*>(effect.get())) {
			if (!Utils::get_chance_success(exploding->chance)) {
				continue;
			}
			WeaponServiceExplodeArgs args;
			args.pos = get_global_position();
			// Takes the package's damage, not the damage parameter, so a missing-health bonus
			// added in this loop goes to the direct hit only.
			args.damage = hitbox.damage;
			args.accuracy = hitbox.accuracy;
			args.crit_chance = hitbox.crit_chance;
			args.crit_damage = hitbox.crit_damage;
			args.burning_data = hitbox.burning_data;
			args.scaling_stats = hitbox.scaling_stats;
			args.is_healing = hitbox.is_healing;
			args.damage_tracking_key = hitbox.damage_tracking_key;
			args.from_player_index = from_player_index;
			engine::Node* explosion = WeaponService::get().explode(*exploding, args);
			exploded = true;
			_wire_explosion_to_source(explosion, hitbox);
		} else if (const auto* health_stat = dynamic_cast<const PlayerHealthStatEffect*>(effect.get());
				health_stat && health_stat->key == "stat_damage") {
			// Added to the caller's variable, so several such effects add up before take_damage
			// sees the sum.
			damage += health_stat->get_bonus_damage(from_player_index);
		}
	}
	return exploded;
}

void Unit::_wire_explosion_to_source(engine::Node* explosion, Hitbox& hitbox) {
	auto* blast = dynamic_cast<PlayerExplosion*>(explosion);
	engine::Node* source = hitbox.from.get();
	auto* hit_source = dynamic_cast<HitSource*>(source);
	if (blast == nullptr || hit_source == nullptr || !hit_source->has_on_weapon_hit_something()) {
		return;
	}
	engine::NodeRef<engine::Node> source_ref = source;
	// hit_source is a plain pointer into the source node and says nothing about whether that node
	// still exists. The handler therefore asks source_ref first, as the explosion may hit after
	// its source is gone.
	blast->hit_something.connect(source, [source_ref, hit_source](engine::Node* thing_hit, int damage_dealt) {
		if (source_ref.get()) {
			hit_source->on_weapon_hit_something(thing_hit, damage_dealt, nullptr);
		}
	});
}

// projectiles_on_hit must be set, because it is dereferenced unchecked; _on_Hurtbox_area_entered
// tests it before calling. The source may be null, and then the projectiles fly without reporting
// their hits.
void Unit::_launch_projectiles_on_hit(Hitbox& hitbox, engine::Node* source, int from_player_index) {
	const ProjectilesOnHit& on_hit = *hitbox.projectiles_on_hit;
	if (!on_hit.stats) {
		return;
	}
	auto* hit_source = dynamic_cast<HitSource*>(source);
	engine::NodeRef<engine::Node> source_ref = source;
	for (int i = 0; i < on_hit.count; ++i) {
		WeaponServiceSpawnProjectileArgs args;
		args.from_player_index = from_player_index;
		const double direction = engine::global_rng().randf_range(-std::numbers::pi, std::numbers::pi);
		engine::Node* made = WeaponService::get().manage_special_spawn_projectile(
				*this, *on_hit.stats, direction, on_hit.auto_target, get_entity_spawner(), source, args);
		auto* projectile = dynamic_cast<Projectile*>(made);
		if (projectile == nullptr) {
			continue;
		}
		// Filled at the end of the frame: the unit joins its ignored objects then.
		engine::NodeRef<Projectile> projectile_ref = projectile;
		engine::NodeRef<Unit> self = this;
		// Both objects are held by reference and asked again inside, since either may be gone by
		// the time the deferred call runs.
		call_deferred([projectile_ref, self] {
			Projectile* launched = projectile_ref.get();
			Unit* unit = self.get();
			if (launched && unit) {
				launched->set_ignored_objects({engine::ObjectRef(unit)});
			}
		});
		if (hit_source && hit_source->has_on_weapon_hit_something()) {
			// Unlike the explosion's handler, this one passes on the projectile's own hitbox. The
			// plain projectile pointer is used only while that projectile is emitting its signal.
			projectile->hit_something.connect(source, [source_ref, hit_source, projectile](engine::Node* thing_hit, int damage_dealt) {
				if (source_ref.get()) {
					hit_source->on_weapon_hit_something(thing_hit, damage_dealt, projectile->get_hitbox());
				}
			});
		}
	}
}

// Works out the value twice at most (plain, then critical), lowers the health, sets the push, asks
// the behaviours, and on zero health dies and pays the rewards. With 10 health left and a value of
// 25 it answers full_value 25 and damage_dealt 10.
DamageResult Unit::take_damage(int value, const TakeDamageArgs& args) {
	if (dead) {
		return {};
	}
	Hitbox* hitbox = args.get_hitbox_as<Hitbox>();
	const int from_player_index = args.get_from_player_index();
	const double crit_damage = hitbox ? hitbox->crit_damage : 0.0;
	const double knockback_amount = hitbox ? hitbox->knockback_amount : 0.0;
	const engine::Vector2 knockback_direction = _knockback_direction(hitbox, from_player_index);

	// The plain value settles whether the hit counts as dodged, protected or armoured; those flags
	// are reported from here even when a critical hit replaces the number.
	const GetDamageValueResult first = get_damage_value(
			value, from_player_index, args.armor_applied, args.dodgeable, false, hitbox, args.is_burning);
	int full_value = first.value;
	bool is_crit = Utils::get_chance_success(hitbox ? hitbox->crit_chance : 0.0);
	if (full_value > 0) {
		flash();
	}
	// Must stand before the zero test below, which takes the critical hit back when the value is
	// 0.
	if (hitbox && _is_burning && _has_effect(*hitbox, "crit_on_hitting_burning_target")) {
		is_crit = true;
	}

	const std::vector<std::shared_ptr<engine::Sound>>* sounds = &hurt_sounds;
	if (full_value == 0) {
		sounds = &dodge_sounds;
		is_crit = false;
	} else if (is_crit) {
		// Multiplies the raw value, not the plain result, so armour is subtracted once from the
		// larger number. Value 10, critical factor 2 and armour 3 without bonuses give 20 - 3 =
		// 17, not 7 * 2 = 14.
		full_value = get_damage_value(round_half_away(value * crit_damage), from_player_index, true, true, true,
				hitbox)
							 .value;
		if (hitbox) {
			// Health has not been lowered yet, so the clamp yields the part of the hit that will
			// be absorbed.
			hitbox->emit_critically_hit_something(this, std::clamp(full_value, 0, current_stats.health));
		}
		sounds = &crit_sounds;
	}
	_play_sound(*sounds, args.custom_sound);

	// The inner maximum keeps the upper bound from falling under 0, since std::clamp requires
	// ordered bounds. This must precede the next line, which changes the health it reads.
	const int damage_dealt = std::clamp(full_value, 0, std::max(0, current_stats.health));
	current_stats.health = std::max(0, current_stats.health - full_value);

	const double final_amount = _final_knockback_amount(hitbox, from_player_index);
	// Assigned, not added: a new hit replaces whatever push was still fading, and a hit without a
	// package sets it to zero.
	knockback_vector = knockback_direction * final_amount;

	health_updated.emit(this, current_stats.health, max_stats.health);

	// Asked before the death test, so every behaviour answers for the fatal hit as well, and the
	// test reads the health as they leave it.
	HitType hit_type = _ask_taken_damage(args);

	if (current_stats.health <= 0) {
		if (hitbox) {
			hitbox->emit_killed_something(this);
		}
		DieArgs die_args;
		// Uses the package's raw amount with a floor, not the limited one above. A pull of -50
		// becomes 15, so a dying unit is thrown along the knockback direction instead of being
		// drawn in.
		die_args.knockback_vector = knockback_direction * std::max(knockback_amount, MIN_DEATH_KNOCKBACK_AMOUNT);
		die_args.killed_by_player_index = from_player_index;
		die_args.killing_blow_dmg_value = full_value;
		die(die_args);
		// Takes hit_type by reference and may overwrite the behaviours' answer, so it has to run
		// before took_damage is emitted.
		_pay_kill_rewards(hitbox, from_player_index, is_crit, hit_type);
	}

	took_damage.emit(this, full_value, knockback_direction, knockback_amount, is_crit, first.dodged,
			first.is_protected, first.armor_did_something, args, hit_type);
	return {full_value, damage_dealt, first.dodged};
}

engine::Vector2 Unit::_knockback_direction(const Hitbox* hitbox, int from_player_index) const {
	if (hitbox == nullptr) {
		return engine::Vector2();
	}
	// Mostly away from the player who hit, when that player is in the arena.
	if (const Unit* player = _get_player(from_player_index)) {
		// The blend is not normalised, so the angle between its parts weakens the push. A hit
		// direction of (1, 0) with (0, 1) away from the player gives (0.2, 0.8), about 0.82 long;
		// parts that agree give the full length of 1.
		return hitbox->knockback_direction * 0.2 + player->get_global_position().direction_to(get_global_position()) * 0.8;
	}
	return hitbox->knockback_direction;
}

bool Unit::_has_effect(const Hitbox& hitbox, std::string_view key) {
	return std::any_of(hitbox.effects.begin(), hitbox.effects.end(),
			[key](const std::shared_ptr<Effect>& effect) { return effect && effect->key == key; });
}

double Unit::_final_knockback_amount(const Hitbox* hitbox, int from_player_index) {
	if (hitbox == nullptr) {
		return 0.0;
	}
	const double amount = hitbox->knockback_amount;
	const double piercing = hitbox->knockback_piercing;
	// A negative amount is a pull. With the attacker in the arena the distance rule alone decides
	// it, and piercing is not considered.
	if (amount < 0.0) {
		if (const Unit* attacker = _get_player(from_player_index)) {
			return get_knockback_amount_based_on_distance_to_attacker(amount, *hitbox, *attacker);
		}
		// No attacker in the arena to stop short of: only the piercing applies.
	}
	return piercing > 0.0 ? get_increased_piercing_knockback_amount(amount, piercing, stats->knockback_resistance)
						  : amount;
}

HitType Unit::_ask_taken_damage(const TakeDamageArgs& args) {
	HitType hit_type = HitType::NORMAL;
	if (_effect_behaviors == nullptr) {
		return hit_type;
	}
	for (int i = 0; i < _effect_behaviors->get_child_count(); ++i) {
		if (auto* behavior = dynamic_cast<UnitEffectBehavior*>(_effect_behaviors->get_child(i))) {
			// A later NORMAL does not erase an earlier special answer, and an early answer does
			// not end the loop, so each behaviour hears of the damage.
			if (const HitType result = behavior->on_taken_damage(args); result != HitType::NORMAL) {
				hit_type = result;
			}
		}
	}
	return hit_type;
}

void Unit::_pay_kill_rewards(Hitbox* hitbox, int from_player_index, bool is_crit, HitType& hit_type) {
	// Only a player of the arena who is still there is rewarded.
	if (_get_player(from_player_index) == nullptr) {
		return;
	}
	RunData& run_data = RunData::get();
	// The check above guarantees a real player, so the index is used directly here instead of
	// going through _effects_player. Effect values are percentages: 25 becomes a chance of 0.25.
	const double heal_on_kill = run_data.get_player_effect("heal_on_kill", from_player_index).as_real();
	if (Utils::get_chance_success(heal_on_kill / 100.0)) {
		run_data.healing_effect.emit(1, from_player_index, "item_goblet");
	}
	// Healing on any kill is settled above; everything below needs a critical one.
	if (!is_crit) {
		return;
	}
	const auto* source = hitbox ? dynamic_cast<const HitSource*>(hitbox->from.get()) : nullptr;
	if (source && source->is_structure()) {
		for (const engine::Variant& pair :
				run_data.get_player_effect("temp_stats_on_structure_crit", from_player_index).as_list()) {
			const engine::VariantList& entry = pair.as_list();
			if (entry.size() >= 2) {
				TempStats::get().add_stat(entry[0].as_string(), static_cast<int>(entry[1].as_int()), from_player_index);
			}
		}
	}
	int materials = 0;
	for (const engine::Variant& entry : run_data.get_player_effect("gold_on_crit_kill", from_player_index).as_list()) {
		const engine::VariantList& fields = entry.as_list();
		// Each entry rolls separately with its second field as the percentage, so three entries
		// can yield from 0 to 3 materials.
		if (fields.size() >= 2 && Utils::get_chance_success(fields[1].as_real() / 100.0)) {
			++materials;
			run_data.add_tracked_value(from_player_index, "item_hunting_trophy", 1);
		}
	}
	const double heal_on_crit_kill = run_data.get_player_effect("heal_on_crit_kill", from_player_index).as_real();
	if (Utils::get_chance_success(heal_on_crit_kill / 100.0)) {
		run_data.healing_effect.emit(1, from_player_index, "item_tentacle");
	}
	if (hitbox) {
		for (const std::shared_ptr<Effect>& effect : hitbox->effects) {
			if (effect && effect->key == "gold_on_crit_kill") {
				// The package's own effect carries its percentage in value: 8 wins when the draw
				// is at most 0.08. Wins join the player's entries in the same total.
				if (engine::global_rng().randf() <= static_cast<double>(effect->value) / 100.0) {
					++materials;
				}
				hitbox->emit_added_gold_on_crit(materials);
			}
		}
	}
	// Paid once as a sum. The gold type replaces any type the behaviours chose for this hit.
	if (materials > 0) {
		run_data.add_gold(materials, from_player_index);
		hit_type = HitType::GOLD_ON_CRIT_KILL;
	}
}

// Adds all percentage bonuses first, applies them once, rounds, then subtracts armour. Damage 10
// with bonuses of 15 and 10 gives 12.5, rounded to 13, and armour 3 leaves 10. The unnamed
// parameters have no effect here and this version never reports a dodge; they exist for overrides.
// Health is read as it stood before the hit, because take_damage lowers it afterwards.
GetDamageValueResult Unit::get_damage_value(int dmg_value, int from_player_index, bool armor_applied, bool,
		bool, const Hitbox* hitbox, bool) {
	RunData& run_data = RunData::get();
	const int effects_index = _effects_player(from_player_index);
	const double health = static_cast<double>(current_stats.health);
	const double max_health = static_cast<double>(max_stats.health);
	double bonus = 0.0;
	if (hitbox) {
		for (const std::shared_ptr<Effect>& effect : hitbox->effects) {
			double threshold = 0.0;
			if (!effect || !threshold_of(*effect, threshold)) {
				continue;
			}
			// Both comparisons include the limit: with 200 max health and a threshold of 50, a
			// unit at exactly 100 satisfies the above and the below effect alike.
			if (effect->key == "bonus_damage_against_targets_above_hp" && health >= threshold / 100.0 * max_health) {
				bonus += static_cast<double>(effect->value);
			} else if (effect->key == "bonus_damage_against_targets_below_hp" &&
					health <= threshold / 100.0 * max_health) {
				bonus += static_cast<double>(effect->value);
			}
		}
		const double burning_bonus =
				run_data.get_player_effect("bonus_non_elemental_damage_against_burning_targets", effects_index)
						.as_real();
		if (burning_bonus > 0.0 && _is_burning) {
			// One elemental entry among the scaling stats is enough to lose the bonus, whatever
			// the others are.
			const bool elemental = std::any_of(hitbox->scaling_stats.begin(), hitbox->scaling_stats.end(),
					[](const auto& pair) { return pair.first == "stat_elemental_damage"; });
			if (!elemental) {
				bonus += burning_bonus;
			}
		}
	}
	if (_effect_behaviors) {
		for (int i = 0; i < _effect_behaviors->get_child_count(); ++i) {
			if (auto* behavior = dynamic_cast<EnemyEffectBehavior*>(_effect_behaviors->get_child(i))) {
				// The package may be null here, as it is for a burn tick, so behaviours have to
				// cope with that.
				bonus += behavior->get_bonus_damage(hitbox, from_player_index);
			}
		}
	}
	// The player's entries hold the bonus first and the threshold second. They stand outside the
	// package test, so burn ticks profit from them too.
	for (const engine::Variant& pair :
			run_data.get_player_effect("bonus_damage_against_targets_above_hp", effects_index).as_list()) {
		const engine::VariantList& entry = pair.as_list();
		if (entry.size() >= 2 && health >= entry[1].as_real() / 100.0 * max_health) {
			bonus += entry[0].as_real();
		}
	}
	for (const engine::Variant& pair :
			run_data.get_player_effect("bonus_damage_against_targets_below_hp", effects_index).as_list()) {
		const engine::VariantList& entry = pair.as_list();
		if (entry.size() >= 2 && health <= entry[1].as_real() / 100.0 * max_health) {
			bonus += entry[0].as_real();
		}
	}
	const int value = round_half_away(static_cast<double>(dmg_value) * (1.0 + bonus / 100.0));
	GetDamageValueResult result;
	// The floor of 1 belongs to armour: value 2 against armour 5 gives 1, while a value of 0
	// without armour stays 0, which take_damage treats as a dodge. Negative armour adds damage.
	result.value = armor_applied ? std::max(1, value - current_stats.armor) : value;
	// Compares results, not armour: value 1 against armour 3 is held at 1 and so counts as armour
	// having done nothing.
	result.armor_did_something = armor_applied && result.value != value;
	return result;
}

void Unit::flash() {
	if (_sprite) {
		// A second hit during a flash must not store the flash material as the normal one, or
		// _end_flash would have nothing else to put back. The countdown below restarts either way,
		// so hits prolong the flash.
		if (_sprite->get_material() != flash_mat) {
			_non_flash_material = _sprite->get_material();
			_sprite->set_material(flash_mat);
		}
	}
	_flash_ticks_left = _ticks_of(_flash_timer, 0.1);
}

void Unit::_end_flash() {
	// Restores only while the flash material is still showing, so a material set by other code in
	// the meantime is kept.
	if (_sprite && _sprite->get_material() == flash_mat) {
		_sprite->set_material(_non_flash_material);
	}
}

void Unit::die(const DieArgs& args) {
	if (dead) {
		Entity::die(args); // refuses and says so
		return;
	}
	Entity::die(args);
	// Also takes the unit out of the shared count of burning enemies; set_burning accepts
	// switching off for a dead unit.
	set_burning(false);
	if (_burning_particles) {
		_burning_particles->stop_emitting();
	}
	knockback_vector = args.knockback_vector;
	_can_move = false;
	if (_hurtbox) {
		_hurtbox->disable();
	}
	if (_collision) {
		engine::NodeRef<engine::CollisionShape2D> collision = _collision;
		// Death can be reached from inside the hurtbox's overlap signal, so the shape is disabled
		// after that call chain has ended. The reference covers a shape that is gone by then.
		call_deferred([collision] {
			if (engine::CollisionShape2D* shape = collision.get()) {
				shape->set_disabled(true);
			}
		});
	}
	deactivate_burning_spread();
	_burn_ticks_left = 0;
	if (_effect_behaviors) {
		// Comes last, so each on_death finds the unit unable to move, its hurtbox disabled and its
		// burn clock stopped.
		for (int i = 0; i < _effect_behaviors->get_child_count(); ++i) {
			if (auto* behavior = dynamic_cast<UnitEffectBehavior*>(_effect_behaviors->get_child(i))) {
				behavior->on_death(args);
			}
		}
	}
}

} // namespace game
