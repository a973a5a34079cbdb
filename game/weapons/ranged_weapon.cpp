/*
 * Credits a projectile's hits and kills to the weapon that fired it, by connecting to the
 * projectile as soon as the shooting behaviour reports it.
 */
#include "game/weapons/ranged_weapon.h"

#include "game/overlap/hitbox.h"
#include "game/projectiles/projectile.h"
#include "game/singletons/run_data.h"
#include "game/weapons/ranged_weapon_shooting_behavior.h"

namespace game {

void RangedWeapon::_ready() {
	if (auto* behavior = dynamic_cast<RangedWeaponShootingBehavior*>(get_shooting_behavior())) {
		behavior->projectile_shot.connect(this, &RangedWeapon::on_projectile_shot);
	}
}

void RangedWeapon::on_projectile_shot(engine::Node* node) {
	auto* projectile = dynamic_cast<Projectile*>(node);
	if (projectile == nullptr || projectile->is_queued_for_deletion()) {
		return;
	}
	Hitbox* hitbox = projectile->get_hitbox();
	// Held as a reference that turns null if the hitbox is freed, as the reports may come long
	// after this call.
	engine::NodeRef<Hitbox> hitbox_ref = hitbox;
	// Same test as Weapon::_ready makes for the weapon's own hitbox.
	const bool counts_kills = !effects.empty() ||
			!RunData::get().get_player_effect("gain_stat_when_attack_killed_enemies", get_player_index()).as_list().empty();
	if (hitbox && counts_kills) {
		hitbox->killed_something.connect(this, [this, hitbox_ref](engine::Node* thing) {
			on_killed_something(thing, hitbox_ref.get());
		});
	}
	projectile->hit_something.connect(this, [this, hitbox_ref](engine::Node* thing, int damage) {
		on_weapon_hit_something(thing, damage, hitbox_ref.get());
	});
}

} // namespace game
