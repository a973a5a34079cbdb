/*
 * Refuses changes to the credited player and the hit package with a logged error, and takes the
 * particle scale from the package while it lives.
 */
#include "game/entities/units/unit/take_damage_args.h"

#include "engine/core/log.h"

namespace game {

void TakeDamageArgs::set_from_player_index(int) { engine::log_error("from_player_index is readonly"); }

void TakeDamageArgs::set_hitbox(const engine::Object*) { engine::log_error("hitbox is readonly"); }

double TakeDamageArgs::get_effect_scale() const {
	if (const engine::Object* hitbox = _hitbox.get(); hitbox && _hitbox_effect_scale) {
		return _hitbox_effect_scale(*hitbox);
	}
	return base_effect_scale;
}

} // namespace game
