/*
 * Adds a second handler to the hurtbox's `area_entered`; when a ranged weapon's hitbox enters and
 * the roll succeeds, it calls `shoot` on the scene's attack directly, bypassing `Enemy::shoot`.
 */
#include "game/entities/units/enemies/fly/fly.h"

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"
#include "game/overlap/hit_source.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/singletons/utils.h"

#include "engine/core/area_2d.h"

namespace game {

void Fly::_ready() {
	// Connected after the unit's own handler, so the hit is taken first.
	if (Hurtbox* hurtbox = get_hurtbox()) {
		hurtbox->area_entered.connect(this, &Fly::_on_Hurtbox_area_entered_after);
	}
}

void Fly::_on_Hurtbox_area_entered_after(engine::Area2D* area) {
	auto* hitbox = dynamic_cast<Hitbox*>(area);
	if (hitbox == nullptr) {
		return;
	}
	const auto* source = dynamic_cast<const HitSource*>(hitbox->from.get());
	// The roll comes last, so only ranged hits use one. A missing source ends here too.
	if (source == nullptr || !source->is_ranged_weapon() || !Utils::get_chance_success(proj_chance)) {
		return;
	}
	if (auto* attack = get_node<AttackBehavior>("AttackBehavior")) {
		attack->shoot();
	}
}

} // namespace game
