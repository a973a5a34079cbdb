/*
 * Moves a dropped item through its phases, one per update: slide out, rest, then fly to an
 * attractor. The early returns in `_physics_process` keep the phases apart, so an attractor set
 * during the slide or rest takes effect only afterwards.
 */
#include "game/items/materials/item.h"

#include "game/entities/entity.h"
#include "game/singletons/utils.h"

#include "engine/core/sprite_2d.h"

#include <algorithm>

namespace game {

void Item::_ready() {
	_sprite = get_node<engine::Sprite2D>("Sprite");
	// Nothing notices the item while it slides out.
	set_monitorable(false);
}

void Item::set_texture(const engine::TextureRef& texture) {
	if (_sprite) {
		_sprite->texture = texture;
	}
}

void Item::pickup(int player_index) {
	picked_up.emit(this, player_index);
	queue_free();
}

void Item::_physics_process(double delta) {
	const engine::Vector2 position = get_global_position();
	if (push_back && position.distance_to(push_back_destination) > SLIDE_END_DISTANCE) {
		// Each step covers a share of the remaining way, 5/60 at 60 updates a second, so the slide
		// slows down and is ended within `SLIDE_END_DISTANCE`.
		set_global_position(position.lerp(push_back_destination, delta * _push_back_speed));
		return;
	}
	if (idle_time_after_pushed_back > 0.0) {
		if (!is_monitorable()) {
			set_monitorable(true);
		}
		push_back = false;
		idle_time_after_pushed_back -= Utils::get().physics_one(delta);
		return;
	}
	if (attracted_by.id() == 0) {
		return;
	}
	_fly(delta);
}

void Item::_fly(double delta) {
	engine::Node2D* attractor = attracted_by.get();
	const auto* entity = dynamic_cast<const Entity*>(attractor);
	// A freed attractor counts as a dead one: the item lies still until drawn again.
	if (attractor == nullptr || (entity && entity->dead)) {
		attracted_by.reset();
		_current_speed = INITIAL_ATTRACT_SPEED;
		return;
	}
	const engine::Vector2 position = get_global_position();
	const engine::Vector2 target = attractor->get_global_position();
	const double step = delta * _current_speed;
	// Landing on the target when it is within one step avoids overshooting; at speed 500 and 60
	// updates a second a step is about 8.3 pixels.
	if (position.distance_to(target) <= step) {
		set_global_position(target);
	} else {
		set_global_position(position + position.direction_to(target) * step);
	}
	_current_speed += ATTRACT_ACCELERATION;
}

} // namespace game
