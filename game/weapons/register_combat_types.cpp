/*
 * Makes the combat node classes and their scene properties known to the engine's class registry.
 * register_combat_types runs two lists, projectiles first and weapons second, and both use the
 * helpers field and path_list to turn a plain member into a named property. The names given here
 * are what scene files refer to, so renaming one breaks the scenes that use it.
 */
#include "game/weapons/register_combat_types.h"

#include "game/projectiles/delayed_player_projectile.h"
#include "game/projectiles/delayed_taser_projectile.h"
#include "game/projectiles/explosion_smoke.h"
#include "game/projectiles/fireball_projectile.h"
#include "game/projectiles/particle_accelerator_projectile.h"
#include "game/projectiles/player_explosion.h"
#include "game/projectiles/player_projectile.h"
#include "game/projectiles/taser_projectile.h"
#include "game/weapons/fireball.h"
#include "game/weapons/melee_weapon.h"
#include "game/weapons/melee_weapon_shooting_behavior.h"
#include "game/weapons/ranged_weapon.h"
#include "game/weapons/ranged_weapon_shooting_behavior.h"
#include "game/weapons/weapon.h"

#include "engine/core/class_db.h"
#include "engine/core/variant.h"

#include <string>
#include <vector>

namespace game {

namespace {

// T comes from the builder and from the member pointer alike, so the member must be declared in
// the registered class itself; a pointer to an inherited one has the base's type and would not
// compile. The closures hold the member pointer, not an object, and so serve all instances.
template <class T, class V>
void field(engine::ClassDB::Builder<T>& builder, const char* name, V T::*member) {
	builder.property(
			name, [member](const T& object) { return object.*member; },
			[member](T& object, const V& value) { object.*member = value; });
}

// A list of content paths written in a scene as a list of texts.
template <class T>
void path_list(engine::ClassDB::Builder<T>& builder, const char* name, std::vector<std::string> T::*member) {
	builder.property(
			name,
			[member](const T& object) {
				// Built fresh on each read, so changing the returned list leaves the object alone.
				engine::VariantList list;
				for (const std::string& path : object.*member) {
					list.emplace_back(path);
				}
				return list;
			},
			[member](T& object, const engine::VariantList& list) {
				(object.*member).clear();
				for (const engine::Variant& item : list) {
					// Items that are not text are dropped, and the old paths are gone by then:
					// assigning replaces the list.
					if (item.is_string()) {
						(object.*member).push_back(item.as_string());
					}
				}
			});
}

void register_projectiles(engine::ClassDB& db) {
	auto player = db.register_class<PlayerProjectile>();
	field(player, "enable_physics_process", &PlayerProjectile::enable_physics_process);
	field(player, "rotation_speed", &PlayerProjectile::rotation_speed);
	db.register_class<DelayedPlayerProjectile>();
	auto taser = db.register_class<TaserProjectile>();
	field(taser, "slow", &TaserProjectile::slow);
	// Needs its own slow entry, being a separate member from TaserProjectile's.
	auto delayed_taser = db.register_class<DelayedTaserProjectile>();
	field(delayed_taser, "slow", &DelayedTaserProjectile::slow);
	db.register_class<FireballProjectile>();
	db.register_class<ParticleAcceleratorProjectile>();

	auto explosion = db.register_class<PlayerExplosion>();
	path_list(explosion, "explosion_sounds", &PlayerExplosion::explosion_sounds);
	field(explosion, "sound_db_mod", &PlayerExplosion::sound_db_mod);
	auto smoke = db.register_class<ExplosionSmoke>();
	field(smoke, "amount", &ExplosionSmoke::amount);
}

void register_weapons(engine::ClassDB& db) {
	auto weapon = db.register_class<Weapon>();
	field(weapon, "curse_particles", &Weapon::curse_particles);
	path_list(weapon, "custom_hit_sounds", &Weapon::custom_hit_sounds);
	db.register_class<MeleeWeapon>();
	db.register_class<RangedWeapon>();
	db.register_class<Fireball>();
	db.register_class<WeaponShootingBehavior>();
	db.register_class<MeleeWeaponShootingBehavior>();
	db.register_class<RangedWeaponShootingBehavior>();
}

} // namespace

void register_combat_types() {
	engine::ClassDB& db = engine::ClassDB::get();
	register_projectiles(db);
	register_weapons(db);
}

} // namespace game
