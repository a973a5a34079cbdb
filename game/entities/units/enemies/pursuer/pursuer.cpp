/*
 * Strengthens the enemy step by step, driven by a timer. Set-up records the unboosted sizes and
 * connects the timer, init prepares the alternative movement behaviour, and each timeout then runs
 * boost_self while the enemy lives and has boosts left. The count nb_times_boosted ties it
 * together: it limits the boosts, scales the damage and triggers the movement switch, and a
 * contact hit can set it back to zero.
 */
#include "game/entities/units/enemies/pursuer/pursuer.h"

#include "game/entities/units/movement_behaviors/movement_behavior.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/singletons/run_data.h"
#include "game/singletons/sound_manager_2d.h"

#include "engine/core/collision_shape_2d.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"

#include <cmath>

namespace game {

void Pursuer::_ready() {
	if (_sprite) {
		const engine::Vector2 scale = _sprite->get_scale();
		// The width is stored without its sign, since a mirrored sprite has a negative one;
		// reset_size puts the current facing back.
		_initial_data.sprite_scale = engine::Vector2(std::abs(scale.x), scale.y);
		_initial_data.sprite_position = _sprite->get_position();
	}
	if (_collision) {
		_initial_data.collision_scale = _collision->get_scale();
	}
	if (Hurtbox* hurtbox = get_hurtbox()) {
		_initial_data.hurtbox_scale = hurtbox->get_scale();
	}
	if (Hitbox* hitbox = get_contact_hitbox()) {
		_initial_data.hitbox_scale = hitbox->get_scale();
	}
	if (auto* timer = get_node<engine::Timer>("BoostTimer")) {
		timer->set_wait_time(boost_cooldown);
		timer->timeout.connect(this, &Pursuer::_on_BoostTimer_timeout);
	}
	boost_sound = load_sound(boost_sound_path);
}

void Pursuer::init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
		std::shared_ptr<const PlayerList> p_players_ref, engine::Node* entity_spawner_ref) {
	Enemy::init(zone_min_pos, zone_max_pos, std::move(p_players_ref), entity_spawner_ref);
	if (change_movement_behavior_after_x_boosts != -1) {
		if (auto* behavior = get_node<MovementBehavior>("MovementBehaviorOnBoost")) {
			// Initialised ahead of time so that boost_self can switch to it at once.
			behavior->init(*this);
			_movement_behavior_on_boost = behavior;
		}
	}
}

void Pursuer::_on_BoostTimer_timeout() {
	if (!dead && nb_times_boosted < max_boosts) {
		boost_self();
	}
}

void Pursuer::boost_self() {
	const double speed_factor = RunData::get().current_run_accessibility_settings.speed;
	// Fractions are dropped: 25 at a factor of 0.75 gives 18.
	bonus_speed += static_cast<int>(std::trunc(speed_on_boost * speed_factor));
	// Counted before the steps below, so a switch set to 3 happens during the third boost.
	++nb_times_boosted;
	if (damage_on_boost > 0) {
		// Takes the total, not the step: at 10 percent per boost, the third boost passes 30.
		reset_damage_stat(damage_on_boost * nb_times_boosted);
	}
	if (size_on_boost > 0.0) {
		set_size(size_on_boost);
	}
	stats_boosted.emit(this);
	SoundManager2D::get().play(boost_sound, get_global_position(), -10.0, 0.2);
	if (change_movement_behavior_after_x_boosts != -1 && !movement_behavior_changed &&
			nb_times_boosted >= change_movement_behavior_after_x_boosts) {
		// Without that node the flag stays false and the current movement is kept.
		if (MovementBehavior* behavior = _movement_behavior_on_boost.get()) {
			movement_behavior_changed = true;
			set_current_movement_behavior(behavior);
			bonus_speed += static_cast<int>(std::trunc(bonus_speed_on_change_movement_behavior * speed_factor));
		}
	}
}

void Pursuer::set_size(double s) {
	if (_sprite) {
		const engine::Vector2 scale = _sprite->get_scale();
		// Growth follows the sign, so -1.0 with 0.1 becomes -1.1 and the sprite does not shrink or
		// flip.
		const double width = scale.x < 0.0 ? scale.x - s : scale.x + s;
		_sprite->set_scale(engine::Vector2(width, scale.y + s));
		_sprite->set_position(_sprite->get_position() - engine::Vector2(0.0, 40.0 * s));
	}
	const engine::Vector2 growth(0.25 * s, 0.25 * s);
	if (_collision) {
		_collision->set_scale(_collision->get_scale() + growth);
	}
	if (Hurtbox* hurtbox = get_hurtbox()) {
		hurtbox->set_scale(hurtbox->get_scale() + growth);
	}
	if (Hitbox* hitbox = get_contact_hitbox()) {
		hitbox->set_scale(hitbox->get_scale() + growth);
	}
}

void Pursuer::reset_size() {
	if (_sprite) {
		const double facing = _sprite->get_scale().x < 0.0 ? -1.0 : 1.0;
		_sprite->set_scale(engine::Vector2(facing * _initial_data.sprite_scale.x, _initial_data.sprite_scale.y));
		// Only the height offset is undone, as set_size never moves x.
		_sprite->set_position(engine::Vector2(_sprite->get_position().x, _initial_data.sprite_position.y));
	}
	if (_collision) {
		_collision->set_scale(_initial_data.collision_scale);
	}
	if (Hurtbox* hurtbox = get_hurtbox()) {
		hurtbox->set_scale(_initial_data.hurtbox_scale);
	}
	if (Hitbox* hitbox = get_contact_hitbox()) {
		hitbox->set_scale(_initial_data.hitbox_scale);
	}
}

void Pursuer::_on_hit_something(engine::Node* thing_hit, int damage_dealt) {
	Enemy::_on_hit_something(thing_hit, damage_dealt);
	if (reset_nb_times_boosted_on_hit) {
		nb_times_boosted = 0;
		// Clears the whole bonus, including what the movement switch added; the new movement
		// itself stays.
		bonus_speed = 0;
	}
}

} // namespace game
