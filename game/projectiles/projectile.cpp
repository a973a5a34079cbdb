/*
 * Moves a projectile at its velocity and brings it to an end, either by a countdown to queue_free
 * or by sending `available` to a pooling owner. _ready finds the children and connects the
 * signals; after that hits arrive through the hitbox and are passed to the virtual _on_hit.
 * Leaving the screen starts one tick count and removal starts another, both run down in
 * _physics_process. The flags to_be_destroyed, to_be_queue_freed and recycled record how far the
 * ending has gone.
 */
#include "game/projectiles/projectile.h"

#include "game/singletons/utils.h"

#include "engine/core/material.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"
#include "engine/core/visible_on_screen_notifier_2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

void Projectile::_ready() {
	_hitbox = get_node<Hitbox>("Hitbox");
	_sprite = get_node<engine::Sprite2D>("Sprite");
	_destroy_timer = get_node<engine::Timer>("DestroyTimer");
	_notifier = get_node<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
	if (Hitbox* hitbox = _hitbox.get()) {
		hitbox->hit_something.connect(this, &Projectile::_on_Hitbox_hit_something);
	}
	if (engine::Timer* timer = _destroy_timer.get()) {
		// The projectile counts the period itself (see the class comment).
		timer->stop();
		timer->set_autostart(false);
	}
	if (engine::VisibleOnScreenNotifier2D* notifier = _notifier.get()) {
		notifier->screen_exited.connect(this, &Projectile::_on_VisibleOnScreenNotifier2D_screen_exited);
	}
}

void Projectile::_physics_process(double delta) {
	if (_moves) {
		set_position(get_position() + velocity * delta);
	}
	if (_offscreen_ticks_left <= 0 && !to_be_queue_freed) {
		return; // nothing counts down: most ticks of most projectiles
	}
	const double ticks = Utils::get().physics_one(delta);
	if (_offscreen_ticks_left > 0) {
		_offscreen_ticks_left = std::max(0, _offscreen_ticks_left - static_cast<int>(std::lround(ticks)));
		// The expiry may set to_be_queue_freed, in which case the removal countdown below already
		// takes its first step in this same update.
		if (_offscreen_ticks_left == 0) {
			_on_DestroyTimer_timeout();
		}
	}
	if (to_be_queue_freed) {
		// At one tick per update a delay of 3 frees the projectile on the third update; a delay of
		// 0 frees it on the first.
		delay_to_queue_free -= ticks;
		if (delay_to_queue_free <= 0.0) {
			// Clearing the flag stops the countdown, so queue_free is not called again from here.
			to_be_queue_freed = false;
			queue_free();
		}
	}
}

engine::Sprite2D* Projectile::get_sprite() const { return _sprite.get(); }

int Projectile::get_damage() const {
	const Hitbox* hitbox = _hitbox.get();
	return hitbox ? hitbox->damage : 0;
}

void Projectile::set_damage(double value, HitboxArgs hitbox_args) {
	// A hitbox may still exist while it waits for deletion, so both states are tested; the setters
	// below that fill the hitbox follow the same rule.
	if (Hitbox* hitbox = _hitbox.get(); hitbox && !hitbox->is_queued_for_deletion()) {
		hitbox->set_damage(value, std::move(hitbox_args));
	}
}

void Projectile::set_damage_tracking_key(const std::string& key) {
	if (Hitbox* hitbox = _hitbox.get(); hitbox && !hitbox->is_queued_for_deletion()) {
		hitbox->damage_tracking_key = key;
	}
}

void Projectile::set_knockback_vector(engine::Vector2 direction, double amount, double piercing) {
	if (Hitbox* hitbox = _hitbox.get(); hitbox && !hitbox->is_queued_for_deletion()) {
		hitbox->set_knockback(direction, amount, piercing);
	}
}

void Projectile::set_effect_scale(double scale) {
	if (Hitbox* hitbox = _hitbox.get(); hitbox && !hitbox->is_queued_for_deletion()) {
		hitbox->effect_scale = scale;
	}
}

void Projectile::set_speed_percent_modifier(int modifier) {
	if (Hitbox* hitbox = _hitbox.get(); hitbox && !hitbox->is_queued_for_deletion()) {
		hitbox->speed_percent_modifier = modifier;
	}
}

void Projectile::set_from(engine::Node* node) {
	if (Hitbox* hitbox = _hitbox.get(); hitbox && !hitbox->is_queued_for_deletion()) {
		hitbox->from = node;
	}
}

void Projectile::set_ignored_objects(const std::vector<engine::ObjectRef>& objects) {
	if (Hitbox* hitbox = _hitbox.get(); hitbox && !hitbox->is_queued_for_deletion()) {
		hitbox->ignored_objects = objects;
	}
}

void Projectile::set_collision_layer(std::uint32_t value) {
	if (Hitbox* hitbox = _hitbox.get(); hitbox && !hitbox->is_queued_for_deletion()) {
		hitbox->set_collision_layer(value);
	}
}

void Projectile::set_sprite_material(std::shared_ptr<engine::Material> material) {
	if (engine::Sprite2D* sprite = _sprite.get()) {
		sprite->set_material(std::move(material));
	}
}

void Projectile::disable_hitbox() {
	if (Hitbox* hitbox = _hitbox.get()) {
		hitbox->disable();
	}
}

void Projectile::enable_hitbox() {
	if (Hitbox* hitbox = _hitbox.get()) {
		hitbox->enable();
	}
}

void Projectile::set_to_be_destroyed() {
	// A pooled projectile keeps its hitbox and sprite as they are here and starts no countdown.
	// The recycled flag keeps a second call from handing it back again.
	if (to_be_recycled) {
		if (!recycled) {
			available.emit(this);
			recycled = true;
			to_be_destroyed = true;
		}
		return;
	}
	to_be_destroyed = true;
	if (Hitbox* hitbox = _hitbox.get()) {
		hitbox->active = false;
		hitbox->disable();
	}
	// A virtual call, so a subclass can change what happens during the delay, such as letting a
	// trail fade.
	set_to_be_queue_freed();
}

void Projectile::set_to_be_queue_freed() {
	to_be_queue_freed = true;
	// Only the sprite is hidden; other children stay visible until the node is freed.
	if (engine::Sprite2D* sprite = _sprite.get()) {
		sprite->set_visible(false);
	}
}

void Projectile::on_entity_died(Entity*, const EntityDieArgs&) { set_to_be_destroyed(); }

void Projectile::_on_Hitbox_hit_something(engine::Node* thing_hit, int damage_dealt) { _on_hit(thing_hit, damage_dealt); }

// An override that leaves out this call keeps listeners of hit_something from hearing of the hit.
void Projectile::_on_hit(engine::Node* thing_hit, int damage_dealt) { hit_something.emit(thing_hit, damage_dealt); }

void Projectile::_on_VisibleOnScreenNotifier2D_screen_exited() {
	const engine::Timer* timer = _destroy_timer.get();
	// A projectile already ending needs no off-screen count, and without a `DestroyTimer` in the
	// tree there is no period to count.
	if (to_be_destroyed || timer == nullptr || !timer->is_inside_tree() || !destroy_on_leaving_screen) {
		return;
	}
	// A wait of 2 seconds at 60 ticks per second gives 120, and a wait of zero still gives one
	// tick. Leaving the screen again restarts the count from the full period.
	_offscreen_ticks_left =
			std::max(1, static_cast<int>(std::lround(timer->get_wait_time() * Utils::get().physics_fps())));
}

void Projectile::_on_DestroyTimer_timeout() {
	const engine::VisibleOnScreenNotifier2D* notifier = _notifier.get();
	// Coming back into view does not stop the count, so the position is checked when it runs out.
	// A projectile seen again lives on until its next exit.
	if (notifier && notifier->is_on_screen()) {
		return;
	}
	if (to_be_recycled) {
		if (!recycled) {
			recycled = true;
			to_be_destroyed = true;
			available.emit(this);
		}
		return;
	}
	set_to_be_queue_freed();
}

} // namespace game
