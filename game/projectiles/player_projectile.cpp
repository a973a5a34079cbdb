/*
 * Decides after each hit whether a player's projectile bounces, pierces or ends, and stops it once
 * it has flown past its range. set_weapon_stats copies the pierces, bounces and range into the
 * projectile; hits and critical hits then change those copies and the hitbox's damage, while the
 * shared stats stay constant. The player is looked up through the hitbox's source, so set_from has
 * to come before anything that depends on the player.
 */
#include "game/projectiles/player_projectile.h"

#include "game/effects/effect.h"
#include "game/effects/weapons/projectiles_on_hit_effect.h"
#include "game/entities/rand_enemy_source.h"
#include "game/entities/units/unit/unit.h"
#include "game/overlap/hit_source.h"
#include "game/singletons/combat_rules.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/settings.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/random_number_generator.h"
#include "engine/core/sprite_2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

// max(1, damage − damage × reduction), fraction dropped; 0 stays 0.
int reduced_damage(int damage, double reduction) {
	if (damage <= 0) {
		return damage;
	}
	// 15 with a reduction of 0.5 gives 7; 1 with the same reduction would drop to 0 and is held at
	// 1.
	return std::max(1, static_cast<int>(std::trunc(damage - damage * reduction)));
}

} // namespace

void PlayerProjectile::_ready() {
	// The base moves the projectile by this copy, so a later change of enable_physics_process
	// affects the range check and the turning but not the flight.
	_moves = enable_physics_process;
	if (!_weapon_stats) {
		// Stats given before this point are kept; otherwise default ones stand in, so that hits
		// and ticks find a record.
		set_weapon_stats(std::make_shared<RangedWeaponStats>());
	}
	if (Hitbox* hitbox = get_hitbox()) {
		hitbox->critically_hit_something.connect(this, &PlayerProjectile::_on_Hitbox_critically_hit_something);
	}
}

void PlayerProjectile::set_weapon_stats(std::shared_ptr<const RangedWeaponStats> stats) {
	_weapon_stats = std::move(stats);
	// Giving stats again restarts the pierces, bounces and range, dropping whatever was used up or
	// gained in flight.
	_piercing = _weapon_stats ? _weapon_stats->piercing : 0;
	_bounce = _weapon_stats ? _weapon_stats->bounce : 0;
	_max_range = _weapon_stats ? static_cast<double>(_weapon_stats->max_range) : 0.0;
}

std::optional<int> PlayerProjectile::get_player_index() const {
	const Hitbox* hitbox = get_hitbox();
	return hitbox ? hit_player_index_of(hitbox->from.get()) : std::nullopt;
}

void PlayerProjectile::init() {
	if (engine::Sprite2D* sprite = get_sprite()) {
		sprite->modulate.a = ProgressData::get().settings_record().projectile_opacity;
	}
}

void PlayerProjectile::set_effects(const std::vector<std::shared_ptr<Effect>>& effects) {
	Hitbox* hitbox = get_hitbox();
	if (hitbox == nullptr || hitbox->is_queued_for_deletion()) {
		return;
	}
	hitbox->effects = effects;
	const int player = get_player_index().value_or(RunData::DUMMY_PLAYER_INDEX);
	for (const std::shared_ptr<Effect>& effect : effects) {
		if (const auto* on_hit = dynamic_cast<const ProjectilesOnHitEffect*>(effect.get())) {
			const std::shared_ptr<RangedWeaponStats> base = RangedWeaponStats::from_ranged_record(on_hit->weapon_stats);
			hitbox->projectiles_on_hit = ProjectilesOnHit{static_cast<int>(on_hit->value),
					WeaponService::get().init_ranged_stats(*base, player, true), on_hit->auto_target_enemy};
		}
	}
}

void PlayerProjectile::_physics_process(double delta) {
	(void)delta;
	if (!enable_physics_process || !_weapon_stats) {
		return;
	}
	// Within the smaller margin no aim setting can end it, so the setting is read only past it.
	const double flown_squared = spawn_position.distance_squared_to(get_global_position());
	const double near_limit = _max_range + MANUAL_AIM_ADDITIONAL_DISTANCE;
	if (flown_squared > near_limit * near_limit) {
		const int player = get_player_index().value_or(RunData::DUMMY_PLAYER_INDEX);
		const double extra = ProgressData::get().is_manual_aim(player) ? MANUAL_AIM_ADDITIONAL_DISTANCE
																	   : PROJECTILE_ADDITIONAL_DISTANCE;
		// With a range of 400 the projectile ends past 450 under manual aim and past 500
		// otherwise. Distances are compared squared, which needs no square root.
		const double limit = _max_range + extra;
		if (flown_squared > limit * limit) {
			set_to_be_destroyed();
		}
	}
	if (rotation_speed != 0) {
		// The turn is a fixed angle per call and does not scale with delta. It leaves the velocity
		// alone, so the projectile spins without changing course.
		set_rotation(get_rotation() + TURN_PER_TICK_DEGREES * std::numbers::pi / 180.0);
	}
}

void PlayerProjectile::_on_hit(engine::Node* thing_hit, int damage_dealt) {
	Hitbox* hitbox = get_hitbox();
	if (hitbox) {
		// The list holds just the latest thing hit, so the projectile does not strike it again at
		// once, but something hit earlier can be hit again after a bounce.
		hitbox->ignored_objects.clear();
		if (thing_hit) {
			hitbox->ignored_objects.emplace_back(thing_hit);
		}
	}
	if (_weapon_stats) {
		// With one bounce and one pierce, the first hit bounces, the second pierces and the third
		// ends the projectile.
		if (_bounce > 0) {
			bounce(thing_hit);
		} else if (_piercing <= 0) {
			set_to_be_destroyed();
		} else {
			_piercing -= 1;
			if (hitbox && hitbox->damage > 0) {
				// The loss applies from the next hit on and adds up: 20 with a reduction of 0.5
				// becomes 10, then 5.
				hitbox->damage = reduced_damage(hitbox->damage, _weapon_stats->piercing_dmg_reduction);
			}
		}
		CombatRules::manage_life_steal(
				_weapon_stats->lifesteal, get_player_index().value_or(RunData::DUMMY_PLAYER_INDEX));
	}
	Projectile::_on_hit(thing_hit, damage_dealt);
}

// Needs weapon stats to be set, which _on_hit checks before calling; the damage loss reads them.
void PlayerProjectile::bounce(engine::Node* thing_hit) {
	_bounce -= 1;
	Unit* target = nullptr;
	if (auto* unit = dynamic_cast<Unit*>(thing_hit)) {
		if (auto* source = dynamic_cast<RandEnemySource*>(unit->get_entity_spawner())) {
			target = source->get_rand_enemy(nullptr);
		}
	}
	const double angle = target ? get_global_position().angle_to_point(target->get_global_position())
								: engine::global_rng().randf_range(-std::numbers::pi, std::numbers::pi);
	// The length is kept, so a bounce changes the direction but not the speed.
	velocity = engine::Vector2::from_angle(angle) * velocity.length();
	set_rotation(angle);
	// spawn_position still marks the first shot, so the old limit could end the projectile soon
	// after it turned back or aside.
	_max_range = 99999;
	set_knockback_vector(engine::Vector2(), 0.0, 0.0);
	if (Hitbox* hitbox = get_hitbox(); hitbox && hitbox->damage > 0) {
		hitbox->damage = reduced_damage(hitbox->damage, _weapon_stats->bounce_dmg_reduction);
	}
}

void PlayerProjectile::_on_Hitbox_critically_hit_something(engine::Node*, int) {
	Hitbox* hitbox = get_hitbox();
	if (hitbox == nullptr || !_weapon_stats) {
		return;
	}
	for (const std::shared_ptr<Effect>& effect : hitbox->effects) {
		// The value counts the charges left: a value of 2 grants one extra bounce or pierce on
		// each of two critical hits. The effects are this projectile's own copies, so others keep
		// their charges.
		if (effect->key == "bounce_on_crit") {
			_bounce += 1;
			effect->value -= 1;
		} else if (effect->key == "pierce_on_crit") {
			_piercing += 1;
			effect->value -= 1;
		}
	}
	// Spent effects are erased after the loop, because erasing inside it would invalidate the
	// iteration.
	std::erase_if(hitbox->effects, [](const std::shared_ptr<Effect>& effect) {
		return (effect->key == "bounce_on_crit" || effect->key == "pierce_on_crit") && effect->value <= 0;
	});
}

} // namespace game
