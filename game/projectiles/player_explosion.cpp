/*
 * Runs an explosion from its entry into the scene to its removal: the hitbox deals the damage,
 * while the node itself counts ticks, plays one sound and starts the animation that emits the
 * smoke. The children are looked up in _ready, so the setters that fill the hitbox and the smoke
 * have an effect only after it. Hits are passed on through hit_something, and kills are counted
 * towards a challenge.
 */
#include "game/projectiles/player_explosion.h"

#include "game/overlap/hitbox.h"
#include "game/projectiles/explosion_smoke.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/combat_sounds.h"

#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

void PlayerExplosion::_ready() {
	_hitbox = get_node<Hitbox>("Hitbox");
	_smoke = get_node<ExplosionSmoke>("ExplosionSmoke");
	if (Hitbox* hitbox = _hitbox.get()) {
		// Until set_from replaces it, the explosion is its own hit source and answers with
		// player_index through get_hit_player_index.
		hitbox->from = this;
		hitbox->hit_something.connect(this, &PlayerExplosion::_on_Hitbox_hit_something);
		hitbox->killed_something.connect(this, &PlayerExplosion::_on_Hitbox_killed_something);
	}
	if (auto* sprite = get_node<engine::Sprite2D>("Sprite")) {
		sprite->modulate.a = ProgressData::get().settings_record().explosion_opacity;
	}
	double duration = DEFAULT_DURATION;
	if (auto* timer = get_node<engine::Timer>("Timer")) {
		duration = timer->get_wait_time();
		timer->stop();
		timer->set_autostart(false);
	}
	// At 60 ticks per second 0.5 seconds become 30 ticks; a duration of zero still leaves one.
	_ticks_left = std::max(1, static_cast<int>(std::lround(duration * Utils::get().physics_fps())));
	if (auto* animation = get_node<engine::AnimationPlayer>("AnimationPlayer")) {
		if (!animation->has_animation("explode")) {
			auto explode = std::make_shared<engine::Animation>();
			explode->set_length(duration);
			// The key at time 0 emits the smoke as soon as the animation starts. An "explode"
			// animation that the scene already has is left as it is.
			explode->add_method_track(".").add_key(0.0, &PlayerExplosion::emit_smoke);
			animation->add_animation("explode", std::move(explode));
		}
		animation->play("explode");
	}
}

void PlayerExplosion::_physics_process(double delta) {
	// The sound waits for the first tick instead of _ready, so a position or volume set after the
	// explosion entered the scene still counts. The flag is set for a silent explosion too, which
	// ends the check.
	if (!sound_played) {
		sound_played = true;
		if (sound_db_mod > SILENT_DB) {
			CombatSounds::play_random_2d(*this, explosion_sounds, get_global_position(), sound_db_mod, 0.2);
		}
	}
	_ticks_left -= static_cast<int>(std::lround(Utils::get().physics_one(delta)));
	if (_ticks_left <= 0 && !is_queued_for_deletion()) {
		queue_free();
	}
}

std::optional<int> PlayerExplosion::get_hit_player_index() const {
	if (player_index < 0) {
		return std::nullopt;
	}
	return player_index;
}

void PlayerExplosion::set_damage(const WeaponServiceExplodeArgs& args) {
	Hitbox* hitbox = _hitbox.get();
	if (!is_inside_tree() || hitbox == nullptr) {
		return;
	}
	hitbox->set_damage(args.damage, HitboxArgs().set_from_explode_args(args));
	hitbox->ignored_objects = args.ignored_objects;
}

void PlayerExplosion::set_area(double area) {
	if (!is_inside_tree()) {
		return;
	}
	const double size = Utils::get().get_stat("explosion_size", player_index < 0 ? RunData::DUMMY_PLAYER_INDEX : player_index);
	// An area of 1.5 with a stat of 20 gives 1.5 + 0.3 = 1.8. A stat of -100 would give 0, so the
	// floor keeps the scale at 0.1.
	const double scale = std::max(0.1, area + area * size / 100.0);
	set_scale({scale, scale});
}

void PlayerExplosion::set_from(engine::Node* node) {
	if (Hitbox* hitbox = _hitbox.get(); hitbox && is_inside_tree()) {
		hitbox->from = node;
	}
}

void PlayerExplosion::set_smoke_amount(int amount) {
	if (ExplosionSmoke* smoke = _smoke.get(); smoke && is_inside_tree()) {
		smoke->amount = amount;
	}
}

void PlayerExplosion::set_damage_tracking_key(const std::string& key) {
	if (Hitbox* hitbox = _hitbox.get(); hitbox && is_inside_tree()) {
		hitbox->damage_tracking_key = key;
	}
}

void PlayerExplosion::emit_smoke() {
	if (ExplosionSmoke* smoke = _smoke.get()) {
		smoke->emit_once();
	}
}

void PlayerExplosion::_on_Hitbox_hit_something(engine::Node* thing_hit, int damage_dealt) {
	hit_something.emit(thing_hit, damage_dealt);
}

void PlayerExplosion::_on_Hitbox_killed_something(engine::Node*) {
	nb_killed += 1;
	// The count belongs to this one explosion. Kills past the threshold make the call again.
	if (nb_killed >= FIREWORKS_KILLS) {
		ChallengeService::get().complete_challenge("chal_fireworks");
	}
}

} // namespace game
