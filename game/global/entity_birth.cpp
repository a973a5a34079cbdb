/*
 * Counts down a spawn marker while blinking its sprite, then signals that the unit may be born.
 * `_ready` fits the collision shape and connects the body signals, `start` resets the countdown,
 * and each physics tick then drives both blink and countdown. The enter and exit handlers keep the
 * body count that decides whether an enemy marker may finish.
 */
#include "game/global/entity_birth.h"

#include "game/singletons/sound_manager_2d.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"

#include "engine/core/audio_server.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"

#include <memory>

namespace game {

void EntityBirth::_ready() {
	if (_sprite == nullptr) {
		_sprite = get_node<engine::Sprite2D>("Sprite");
	}
	auto* collision = get_node<engine::CollisionShape2D>("Collision");
	if (collision == nullptr) {
		collision = &add_child(std::make_unique<engine::CollisionShape2D>());
		collision->set_name("Collision");
	}
	collision->set_shape(engine::Shape2D::circle(radius));
	body_entered.connect(this, &EntityBirth::_on_body_entered);
	body_exited.connect(this, &EntityBirth::_on_body_exited);
}

void EntityBirth::start() {
	if (_sprite == nullptr) {
		_sprite = get_node<engine::Sprite2D>("Sprite"); // a marker started before it joined the scene
	}
	started = true;
	set_rotation_degrees(Utils::get().cosmetic_rng().randf_range(0.0, 360.0));
	flicker_cd = get_flicker_cd();
	if (_sprite) {
		_sprite->modulate = color; // the blink works on the sprite's own opacity
	}
	_play(birth_begin_sound, 0.0);
	current_time_before_spawn = time_before_spawn;
}

void EntityBirth::_physics_process(double delta) {
	if (!started) {
		return;
	}
	const double tick = Utils::get().physics_one(delta);
	current_time_before_spawn -= tick;
	if (_sprite) {
		// The sprite's own opacity tells the phase, so there is no separate flag. Bright phases
		// get shorter as the countdown falls: one that begins with 52 ticks left lasts 52 / 3.25 =
		// 16 ticks, one with 26 left lasts 8.
		if (_sprite->self_modulate.a <= FLICKER_TRANSPARENCY) {
			time_invisible -= tick;
			if (time_invisible <= 0.0) {
				_sprite->self_modulate.a = 1.0;
				flicker_cd = get_flicker_cd();
			}
		} else {
			flicker_cd -= tick;
			if (flicker_cd <= 0.0) {
				_sprite->self_modulate.a = FLICKER_TRANSPARENCY;
				time_invisible = TIME_INVISIBLE;
			}
		}
	}
	if (current_time_before_spawn > 0.0) {
		return;
	}
	// Only enemy markers give way; the other types are born even with a body on them.
	if (type == EntityType::ENEMY && is_colliding_with_player()) {
		set_global_position(ZoneService::get().get_rand_pos());
		current_time_before_spawn = time_before_spawn;
		return;
	}
	_play(birth_end_sound, -15.0);
	birth_timeout.emit();
}

void EntityBirth::_on_body_entered(engine::PhysicsBody2D*) { ++_bodies_on_marker; }

void EntityBirth::_on_body_exited(engine::PhysicsBody2D*) {
	// Keeps the count from falling below 0, which would hide the next body that enters.
	if (_bodies_on_marker > 0) {
		--_bodies_on_marker;
	}
}

void EntityBirth::_play(const std::string& path, double volume_db) const {
	if (path.empty() || !is_inside_tree()) {
		return;
	}
	engine::AudioServer* audio = get_tree()->get_server<engine::AudioServer>();
	if (std::shared_ptr<engine::Sound> sound = audio ? audio->load_sound(path) : nullptr) {
		SoundManager2D::get().play(std::move(sound), get_global_position(), volume_db, 0.2);
	}
}

} // namespace game
