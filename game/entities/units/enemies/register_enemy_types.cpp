/*
 * Registers the base enemy and the parts its scenes are built from: attack behaviours, movement
 * behaviours and projectiles. The entry point binds the settings and animation methods of Enemy,
 * then passes the same registry to one internal helper per group. Plain members are bound through
 * field, while values that need a conversion or a setter get their own accessors. A new setting
 * takes a member in its class and a line here; without that line this code gives scenes no access
 * to it.
 */
#include "game/entities/units/enemies/register_enemy_types.h"

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"
#include "game/entities/units/enemies/attack_behaviors/charging_attack_behavior.h"
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"
#include "game/entities/units/enemies/attack_behaviors/spawning_attack_behavior.h"
#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/movement_behaviors/copy_nearby_entities_movement_behavior.h"
#include "game/entities/units/movement_behaviors/detect_target_movement_behavior.h"
#include "game/entities/units/movement_behaviors/enemy_movement_behavior.h"
#include "game/entities/units/movement_behaviors/follow_player_movement_behavior.h"
#include "game/entities/units/movement_behaviors/follow_rand_pos_around_player_movement_behavior.h"
#include "game/entities/units/movement_behaviors/go_towards_map_center_movement_behavior.h"
#include "game/entities/units/movement_behaviors/patrol_edges_of_map_movement_behavior.h"
#include "game/entities/units/movement_behaviors/stay_in_range_from_player_movement_behavior.h"
#include "game/entities/units/movement_behaviors/target_rand_pos_around_player_movement_behavior.h"
#include "game/entities/units/movement_behaviors/target_rand_pos_movement_behavior.h"
#include "game/entities/units/movement_behaviors/wandering_movement_behavior.h"
#include "game/projectiles/enemy_projectile.h"
#include "game/projectiles/enemy_projectile_rotating.h"
#include "game/projectiles/projectile.h"

#include "engine/core/class_db.h"

#include <string>
#include <vector>

namespace game {

namespace {

// A plain member as a scene-file setting of the same name.
template <class T, class V>
void field(engine::ClassDB::Builder<T>& builder, const char* name, V T::*member) {
	// The lambdas hold a copy of the member pointer and receive the object on each call, so one
	// registration serves all instances of the class. The setter writes the member directly, with
	// no range check and no notice to the object.
	builder.property(
			name, [member](const T& object) { return object.*member; },
			[member](T& object, const V& value) { object.*member = value; });
}

// Each behaviour class gets its own builder. Names such as cooldown or min_range occur in several
// of them without clashing, since a setting is bound to the builder it is given to, and values are
// not shared between the classes.
void register_attack_behaviors(engine::ClassDB& db) {
	auto charging = db.register_class<ChargingAttackBehavior>();
	using C = ChargingAttackBehavior;
	field(charging, "cooldown", &C::cooldown);
	field(charging, "long_cooldown_every_x_shoots", &C::long_cooldown_every_x_shoots);
	field(charging, "long_cooldown", &C::long_cooldown);
	field(charging, "max_cd_randomization", &C::max_cd_randomization);
	field(charging, "min_range", &C::min_range);
	field(charging, "max_range", &C::max_range);
	field(charging, "attack_anim_speed", &C::attack_anim_speed);
	field(charging, "charge_duration", &C::charge_duration);
	field(charging, "charge_speed", &C::charge_speed);
	field(charging, "target_calculation_timing", &C::target_calculation_timing);
	field(charging, "target", &C::target);
	field(charging, "rand_target_size", &C::rand_target_size);
	field(charging, "only_positions_in_target_direction", &C::only_positions_in_target_direction);
	field(charging, "scale_charge_duration_with_range", &C::scale_charge_duration_with_range);

	auto shooting = db.register_class<ShootingAttackBehavior>();
	using S = ShootingAttackBehavior;
	// Scenes name the projectile by its path. The accessors stand between that string and the
	// behaviour, so the setting is not written straight into a member.
	shooting.property("projectile_scene", &S::get_projectile_scene_path, &S::set_projectile_scene_path);
	field(shooting, "projectile_speed", &S::projectile_speed);
	field(shooting, "projectile_speed_randomization", &S::projectile_speed_randomization);
	field(shooting, "speed_change_after_each_projectile", &S::speed_change_after_each_projectile);
	// Lamprey also reads this value on every physics tick to pace the volleys it fires while
	// charging, so changing it in that enemy's scene alters those too. Mantis uses its own
	// constant of 15 ticks instead.
	field(shooting, "cooldown", &S::cooldown);
	field(shooting, "initial_cooldown", &S::initial_cooldown);
	field(shooting, "max_cd_randomization", &S::max_cd_randomization);
	field(shooting, "long_cooldown_every_x_shoots", &S::long_cooldown_every_x_shoots);
	field(shooting, "long_cooldown", &S::long_cooldown);
	field(shooting, "damage", &S::damage);
	field(shooting, "damage_increase_each_wave", &S::damage_increase_each_wave);
	field(shooting, "min_range", &S::min_range);
	field(shooting, "max_range", &S::max_range);
	field(shooting, "attack_anim_speed", &S::attack_anim_speed);
	field(shooting, "base_direction_randomization", &S::base_direction_randomization);
	field(shooting, "base_direction_constant_spread", &S::base_direction_constant_spread);
	field(shooting, "alternate_between_base_direction_spread", &S::alternate_between_base_direction_spread);
	field(shooting, "random_direction", &S::random_direction);
	field(shooting, "number_projectiles", &S::number_projectiles);
	field(shooting, "projectile_spread", &S::projectile_spread);
	field(shooting, "spawn_projectiles_on_target", &S::spawn_projectiles_on_target);
	field(shooting, "projectile_spawn_spread", &S::projectile_spawn_spread);
	field(shooting, "projectile_spawn_only_on_borders", &S::projectile_spawn_only_on_borders);
	// The member holds plain numbers while scenes exchange a list of variants, so field cannot
	// bind it and both directions convert entry by entry. Order is kept, which means that reading
	// the setting and writing it back gives the same sequence.
	shooting.property(
			"specific_degrees_spawns",
			[](const S& behavior) {
				engine::VariantList list;
				for (double degrees : behavior.specific_degrees_spawns) {
					list.emplace_back(degrees);
				}
				return list;
			},
			[](S& behavior, const engine::VariantList& list) {
				// Emptied first so that a new list replaces the old one: setting 0 and 90, then
				// 45, leaves just 45. Without this the angles would pile up. An empty list leaves
				// no angles.
				behavior.specific_degrees_spawns.clear();
				for (const engine::Variant& entry : list) {
					behavior.specific_degrees_spawns.push_back(entry.as_real());
				}
			});
	field(shooting, "constant_spread", &S::constant_spread);
	field(shooting, "constant_spread_rand_base_pos", &S::constant_spread_rand_base_pos);
	field(shooting, "atleast_one_projectile_on_target", &S::atleast_one_projectile_on_target);
	field(shooting, "shoot_towards_unit", &S::shoot_towards_unit);
	field(shooting, "shoot_in_unit_direction", &S::shoot_in_unit_direction);
	field(shooting, "shoot_away_from_unit", &S::shoot_away_from_unit);
	field(shooting, "shoot_from_proj_pos_towards_player", &S::shoot_from_proj_pos_towards_player);
	field(shooting, "random_rotation", &S::random_rotation);
	field(shooting, "rotate_projectile", &S::rotate_projectile);
	field(shooting, "delete_projectile_on_death", &S::delete_projectile_on_death);
	// A check on the behaviour as a whole, not on one setting; the rule itself is kept in
	// ShootingAttackBehavior.
	shooting.check([](const S& behavior) { return behavior.check_specific_degrees_spawns(); });

	auto spawning = db.register_class<SpawningAttackBehavior>();
	using P = SpawningAttackBehavior;
	// Bound by path through accessors, like the projectile scene above.
	spawning.property("enemy_to_spawn", &P::get_enemy_to_spawn_path, &P::set_enemy_to_spawn_path);
	field(spawning, "cooldown", &P::cooldown);
	field(spawning, "max_cd_randomization", &P::max_cd_randomization);
	field(spawning, "attack_anim_speed", &P::attack_anim_speed);
	field(spawning, "nb_to_spawn", &P::nb_to_spawn);
	field(spawning, "spawn_at_random_pos", &P::spawn_at_random_pos);
	field(spawning, "spawn_in_radius_around_unit", &P::spawn_in_radius_around_unit);
	field(spawning, "max_nb_of_spawns", &P::max_nb_of_spawns);
}

// The first six classes have no settings here, so their builders are dropped at once. The others
// keep theirs in a variable because field needs one to bind to.
void register_movement_behaviors(engine::ClassDB& db) {
	db.register_class<EnemyMovementBehavior>();
	db.register_class<WanderingMovementBehavior>();
	db.register_class<FollowPlayerMovementBehavior>();
	db.register_class<GoTowardsMapCenterMovementBehavior>();
	db.register_class<TargetRandPosMovementBehavior>();
	db.register_class<CopyNearbyEntitiesMovementBehavior>();

	auto patrol = db.register_class<PatrolEdgesOfMapMovementBehavior>();
	field(patrol, "edge_distance", &PatrolEdgesOfMapMovementBehavior::edge_distance);
	field(patrol, "edge_randomization", &PatrolEdgesOfMapMovementBehavior::edge_randomization);
	field(patrol, "max_target_distance", &PatrolEdgesOfMapMovementBehavior::max_target_distance);

	// This class and TargetRandPosAroundPlayerMovementBehavior share two setting names but are
	// bound separately, so a change to one registration does not carry over to the other.
	auto follow = db.register_class<FollowRandPosAroundPlayerMovementBehavior>();
	field(follow, "range_around_player", &FollowRandPosAroundPlayerMovementBehavior::range_around_player);
	field(follow, "range_randomization", &FollowRandPosAroundPlayerMovementBehavior::range_randomization);
	field(follow, "allow_within", &FollowRandPosAroundPlayerMovementBehavior::allow_within);

	auto stay = db.register_class<StayInRangeFromPlayerMovementBehavior>();
	field(stay, "target_range", &StayInRangeFromPlayerMovementBehavior::target_range);
	field(stay, "target_range_randomization", &StayInRangeFromPlayerMovementBehavior::target_range_randomization);

	auto around = db.register_class<TargetRandPosAroundPlayerMovementBehavior>();
	field(around, "range_around_player", &TargetRandPosAroundPlayerMovementBehavior::range_around_player);
	field(around, "range_randomization", &TargetRandPosAroundPlayerMovementBehavior::range_randomization);
	field(around, "update_every_x_frames", &TargetRandPosAroundPlayerMovementBehavior::update_every_x_frames);

	// PatrollingEnemy looks for exactly this class under the node name MovementBehavior and
	// connects to its detection signal. With another movement class there, the enemy works without
	// its detection bonus.
	auto detect = db.register_class<DetectTargetMovementBehavior>();
	field(detect, "detection_range", &DetectTargetMovementBehavior::detection_range);
	// Separate from the bonus of PatrollingEnemy, which adds its own amount when the signal fires.
	field(detect, "speed_bonus_on_target_detection", &DetectTargetMovementBehavior::speed_bonus_on_target_detection);
}

void register_projectiles(engine::ClassDB& db) {
	auto projectile = db.register_class<Projectile>();
	field(projectile, "destroy_on_leaving_screen", &Projectile::destroy_on_leaving_screen);
	field(projectile, "delay_to_queue_free", &Projectile::delay_to_queue_free);
	db.register_class<EnemyProjectile>();
	// Predator registers the children of its pivot that are of this class as additional
	// projectiles, so a scene for it must use this type there and not the plain EnemyProjectile.
	auto rotating = db.register_class<EnemyProjectileRotating>();
	using R = EnemyProjectileRotating;
	// The settings from here on belong to the rotating kind; leaving the screen and delayed
	// freeing are bound on Projectile above.
	field(rotating, "min_target_distance", &R::min_target_distance);
	field(rotating, "max_target_distance", &R::max_target_distance);
	field(rotating, "speed", &R::speed);
	field(rotating, "destroy_on_hit", &R::destroy_on_hit);
	field(rotating, "damage", &R::damage);
	field(rotating, "damage_increase_each_wave", &R::damage_increase_each_wave);
}

} // namespace

// Covers the shared base and building blocks; the concrete enemies and bosses are registered by
// register_enemy_kinds.
void register_enemy_types() {
	engine::ClassDB& db = engine::ClassDB::get();
	// The builder stays in a variable because both the settings and the two animation methods
	// below are added to it. Those method names are matched as text, so renaming one also means
	// changing the animations that call it.
	auto enemy = db.register_class<Enemy>();
	field(enemy, "enemy_id", &Enemy::enemy_id);
	field(enemy, "is_loot", &Enemy::is_loot);
	field(enemy, "can_be_cursed", &Enemy::can_be_cursed);
	field(enemy, "can_be_charmed", &Enemy::can_be_charmed);
	field(enemy, "to_be_removed_in_priority", &Enemy::to_be_removed_in_priority);
	field(enemy, "shoot_animation_length", &Enemy::shoot_animation_length);
	field(enemy, "start_shoot_time", &Enemy::start_shoot_time);
	field(enemy, "shoot_time", &Enemy::shoot_time);
	field(enemy, "death_animation_length", &Enemy::death_animation_length);
	// Called by name from the animations of enemy scenes.
	enemy.method("start_shoot", &Enemy::start_shoot).method("shoot", &Enemy::shoot);
	// The helpers get the same registry object, so all groups end up in one place.
	register_attack_behaviors(db);
	register_movement_behaviors(db);
	register_projectiles(db);
}

} // namespace game
