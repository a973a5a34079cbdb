/*
 * Lays a beam out along its range from the sprite's texture width and the maximum range held by
 * the projectile. The weapon stats must be set before init, since the range comes from them and
 * without them the layout is skipped.
 */
#include "game/projectiles/particle_accelerator_projectile.h"

#include "game/singletons/progress_data.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/animation_player.h"
#include "engine/core/node_2d.h"
#include "engine/core/sprite_2d.h"

#include <algorithm>

namespace game {

void ParticleAcceleratorProjectile::init() {
	modulate.a = ProgressData::get().settings_record().projectile_opacity;
	if (auto* animation = get_node<engine::AnimationPlayer>("AnimationPlayer")) {
		animation->set_speed_scale(ANIMATION_SPEED);
	}
	engine::Sprite2D* sprite = get_sprite();
	const double width = sprite ? Utils::get().get_texture_size(sprite->get_texture()).x : 0.0;
	// A positive width also proves that the sprite exists, so it is used unchecked below.
	if (width <= 0.0 || !get_weapon_stats()) {
		return;
	}
	const double range = get_max_range();
	sprite->set_scale({std::max(1.0, range / width), sprite->get_scale().y});
	if (Hitbox* hitbox = get_hitbox()) {
		// With a width of 50 and a range of 400 the sprite is scaled by 8, the hitbox by 500 / 50
		// = 10 and set back by 50.
		hitbox->set_scale({std::max(1.0, (range + 2.0 * width) / width), hitbox->get_scale().y});
		hitbox->set_position({-width, hitbox->get_position().y});
	}
	const auto place = [this](const char* name, double x) {
		if (auto* node = get_node<engine::Node2D>(name)) {
			node->set_position({x, node->get_position().y});
		}
	};
	place("EndContainer", range + width);
	place("Contents", width);
	place("StartContainer", 0.0);
}

} // namespace game
