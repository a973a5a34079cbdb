/*
 * Runs a weapon: it turns toward a target, counts down its cooldown, fires and keeps score of hits
 * and kills. _ready finds the child nodes and the carrier, then init_stats builds current_stats,
 * the live record, from stats. After that _physics_process drives things: aim, cooldown, then
 * should_shoot and shoot, which hands the attack itself to the shooting behaviour. The behaviour
 * raises _is_shooting for the length of the attack, which freezes the cooldown and the choice of
 * target. Range signals fill _targets_in_range, and hit and kill signals come back to the weapon,
 * which counts them by attack id.
 */
#include "game/weapons/weapon.h"

#include "game/effects/effect.h"
#include "game/effects/burning_data.h"
#include "game/effects/weapons/null_double_value_effect.h"
#include "game/effects/weapons/gain_stat_every_killed_enemies_effect.h"
#include "game/effects/weapons/projectiles_on_hit_effect.h"
#include "game/entities/units/player/player.h"
#include "game/entities/units/unit/unit.h"
#include "game/overlap/hitbox.h"
#include "game/projectiles/combat_nodes.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/combat_rules.h"
#include "game/singletons/item_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/combat_sounds.h"
#include "game/weapons/melee_weapon.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/weapons/weapon_shooting_behavior.h"

#include "engine/core/area_2d.h"
#include "engine/core/camera_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_body_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/shape_2d.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

// A uniform draw between two bounds in either order.
double uniform(double a, double b) {
	// An accuracy above 1 turns the bounds of shoot's spread around: 1.2 gives 0.2 and -0.2.
	if (a > b) {
		std::swap(a, b);
	}
	return engine::global_rng().randf_range(a, b);
}

int whole_distance(double distance) { return static_cast<int>(std::trunc(distance)); }

} // namespace

// The steps depend on each other: the carrier gives the player index and the node lookups give the
// hitbox and range shape, and init_stats uses all of these. A child that is not there leaves an
// empty reference, which is why later code tests before use.
void Weapon::_ready() {
	_sprite = get_node<engine::Sprite2D>("Sprite");
	_muzzle = get_node<engine::Node2D>("Sprite/Muzzle");
	_hitbox = get_node<Hitbox>("Sprite/Hitbox");
	_attach = get_node<engine::Node2D>("Attach");
	_range = get_node<engine::Area2D>("Range");
	_tween = get_node<engine::Tween>("Tween");
	_shooting_behavior = get_node<WeaponShootingBehavior>("ShootingBehavior");
	if (engine::Area2D* range = _range.get()) {
		// The first collision shape found is the one init_stats resizes; further ones keep their
		// size.
		for (engine::Node* child : range->get_children()) {
			if (auto* shape = dynamic_cast<engine::CollisionShape2D*>(child)) {
				_range_shape = shape;
				break;
			}
		}
		range->body_entered.connect(this, &Weapon::_on_Range_body_entered);
		range->body_exited.connect(this, &Weapon::_on_Range_body_exited);
	}
	if (engine::Tween* tween = _tween.get()) {
		// Attack moves are timed in seconds of the fixed-rate update, like cooldowns.
		tween->set_process_callback(engine::Tween::ProcessCallback::PHYSICS);
	}

	// 1. The carrier: the container's parent.
	if (engine::Sprite2D* sprite = _sprite.get()) {
		_original_sprite = sprite->get_texture();
	}
	engine::Node* container = get_parent();
	_parent = container ? dynamic_cast<Unit*>(container->get_parent()) : nullptr;
	const auto* source = container ? dynamic_cast<const HitSource*>(container->get_parent()) : nullptr;
	// -1 stands for no player; get_hit_player_index turns it back into an empty result.
	_player_index = source ? source->get_hit_player_index().value_or(-1) : -1;

	// 2. Hitbox off; the behaviour bound to this weapon.
	if (Hitbox* hitbox = _hitbox.get()) {
		hitbox->disable();
		hitbox->from = this;
		hitbox->hit_something.connect(this, &Weapon::_on_Hitbox_hit_something);
	}
	if (WeaponShootingBehavior* behavior = _shooting_behavior.get()) {
		behavior->init(*this);
	}

	// 3, 4.
	init_stats(true);
	update_highlighting();

	// 5. Kill and gold-on-crit reports only when something reads them.
	if (Hitbox* hitbox = _hitbox.get()) {
		// Effects may read kills, and so may the player's stat gains; with neither, this hitbox's
		// kills do not reach on_killed_something.
		const bool counts_kills = !effects.empty() ||
				!RunData::get().get_player_effect("gain_stat_when_attack_killed_enemies", _player_index).as_list().empty();
		if (counts_kills) {
			engine::NodeRef<Hitbox> hitbox_ref = hitbox;
			hitbox->killed_something.connect(
					this, [this, hitbox_ref](engine::Node* thing) { on_killed_something(thing, hitbox_ref.get()); });
		}
		if (!effects.empty()) {
			hitbox->added_gold_on_crit.connect(this, &Weapon::_on_Hitbox_added_gold_on_crit);
		}
	}

	// 6. A cursed weapon shows its curse at the muzzle.
	if (is_cursed && !curse_particles.empty()) {
		if (engine::Node2D* muzzle = _muzzle.get()) {
			for (engine::Node* child : muzzle->get_children()) {
				// queue_free only marks the children, so the old muzzle contents go later and the
				// new particles are not among them.
				child->queue_free();
			}
			if (auto scene = CombatNodes::load_scene(curse_particles)) {
				if (auto particles = scene->instantiate()) {
					muzzle->add_child(std::move(particles));
				}
			}
		}
	}
}

Unit* Weapon::get_player() const { return _parent.get(); }

std::optional<int> Weapon::get_hit_player_index() const {
	if (_player_index < 0) {
		return std::nullopt;
	}
	return _player_index;
}

void Weapon::set_player_index(int value) {
	(void)value;
	engine::log_error("player_index is readonly");
}

// Can run again during a wave: the live record, hitbox package and range are rebuilt from stats,
// while with at_wave_begin false the running cooldown is kept.
void Weapon::init_stats(bool at_wave_begin) {
	if (!stats) {
		return;
	}
	WeaponServiceInitStatsArgs args;
	args.weapon_id = weapon_id;
	args.sets = weapon_sets;
	args.effects = effects;
	args.from = this;
	WeaponService& service = WeaponService::get();

	// 2. The live record (and the every-x-th-shot records of a ranged weapon).
	_stats_every_x_shots.clear();
	if (const auto* ranged = dynamic_cast<const RangedWeaponStats*>(stats.get())) {
		std::shared_ptr<RangedWeaponStats> live = service.init_ranged_stats(*ranged, _player_index, false, args);
		WeaponServiceEveryXStats every_x = service.init_stats_every_x_projectiles(*live, *ranged, _player_index, args);
		current_stats = every_x.new_current_stats ? every_x.new_current_stats : live;
		_stats_every_x_shots = std::move(every_x.stats_every_x_shots);
		for (auto& [x, special] : _stats_every_x_shots) {
			(void)x;
			if (special && special->burning_data) {
				special->burning_data->from = this;
			}
		}
	} else if (const auto* melee = dynamic_cast<const MeleeWeaponStats*>(stats.get())) {
		current_stats = service.init_melee_stats(*melee, _player_index, args);
	} else {
		current_stats = service.init_base_stats(*stats, _player_index, args);
	}

	// 3. Projectiles launched from what the weapon hits: the last such effect wins.
	if (Hitbox* hitbox = _hitbox.get()) {
		// Cleared first, so that an effect gone since the last call leaves no projectiles behind.
		hitbox->projectiles_on_hit.reset();
		for (const std::shared_ptr<Effect>& effect : effects) {
			if (const auto* on_hit = dynamic_cast<const ProjectilesOnHitEffect*>(effect.get())) {
				const std::shared_ptr<RangedWeaponStats> base = RangedWeaponStats::from_ranged_record(on_hit->weapon_stats);
				set_projectile_on_hit(static_cast<int>(on_hit->value),
						service.init_ranged_stats(*base, _player_index, true), on_hit->auto_target_enemy);
			}
		}
	}

	// 4. The live record's own burn, credited to this weapon.
	if (current_stats->burning_data) {
		// Duplicated before from is written, or a burn shared with another record would be
		// credited to this weapon too.
		current_stats->burning_data = current_stats->burning_data->duplicate();
		current_stats->burning_data->from = this;
	}

	// 5. The hit package of the weapon's own strikes.
	if (Hitbox* hitbox = _hitbox.get()) {
		hitbox->effect_scale = current_stats->effect_scale;
		hitbox->set_damage(current_stats->damage, HitboxArgs().set_from_weapon_stats(*current_stats));
		hitbox->speed_percent_modifier = current_stats->speed_percent_modifier;
		hitbox->effects = effects;
		hitbox->from = this;
	}

	// 6, 7.
	if (at_wave_begin) {
		_current_cooldown = get_next_cooldown(true);
	}
	if (engine::CollisionShape2D* shape = _range_shape.get()) {
		// The circle is max_range plus DETECTION_RANGE, so being in it is not enough to be shot
		// at; _target_in_range decides that.
		shape->set_shape(engine::Shape2D::circle(current_stats->max_range + DETECTION_RANGE));
	}
}

void Weapon::set_projectile_on_hit(int count, std::shared_ptr<const RangedWeaponStats> on_hit_stats, bool auto_target) {
	if (Hitbox* hitbox = _hitbox.get()) {
		hitbox->projectiles_on_hit = ProjectilesOnHit{count, std::move(on_hit_stats), auto_target};
	}
}

void Weapon::attach(engine::Vector2 attach_to, double attach_idle_angle) {
	_attach_position = attach_to;
	_idle_angle = attach_idle_angle;
	_current_idle_angle = attach_idle_angle;
	// Moves back by the Attach node's offset: an attach point at x 30 and a grip at x 10 put the
	// weapon at x 20.
	const engine::Vector2 grip = _attach.get() ? _attach.get()->get_position() : engine::Vector2();
	set_position(attach_to - grip);
	set_rotation(attach_idle_angle);
}

void Weapon::reset_cooldown() {
	if (!current_stats) {
		return;
	}
	const double multiplier = is_big_reload_active() ? current_stats->additional_cooldown_multiplier : 1.0;
	// Can only shorten the wait: with a cooldown of 60, 80 left becomes 60 and 20 left stays 20.
	_current_cooldown = std::min(_current_cooldown, current_stats->cooldown * multiplier);
}

void Weapon::disable_hitbox() {
	if (Hitbox* hitbox = _hitbox.get()) {
		// _on_Hitbox_hit_something fills this list during a strike; without clearing, the next
		// strike would pass through the same things.
		hitbox->ignored_objects.clear();
		hitbox->disable();
	}
}

void Weapon::enable_hitbox() {
	if (Hitbox* hitbox = _hitbox.get()) {
		hitbox->enable();
	}
}

void Weapon::disable_target_tracking() {
	engine::NodeRef<engine::CollisionShape2D> shape = _range_shape;
	call_deferred([shape] {
		if (engine::CollisionShape2D* range = shape.get()) {
			range->set_disabled(true);
		}
	});
}

void Weapon::update_highlighting() {
	engine::Sprite2D* sprite = _sprite.get();
	if (sprite == nullptr) {
		return;
	}
	if (tier > 0 && Services::get().settings().weapon_highlighting) {
		if (!outline_shader_mat) {
			outline_shader_mat = std::make_shared<engine::Material>();
		}
		outline_shader_mat->set_shader_param("outline_color_0", ItemService::get_color_from_tier(tier));
		sprite->set_material(outline_shader_mat);
	} else {
		sprite->set_material(nullptr);
	}
}

int Weapon::get_max_range() const { return current_stats ? current_stats->max_range + MANUAL_RANGE_MARGIN : 0; }

int Weapon::get_player_nb_weapons() const {
	const engine::Node* container = get_parent();
	if (container == nullptr) {
		return 1;
	}
	int count = 0;
	for (const engine::Node* child : container->get_children()) {
		// Weapons about to be deleted no longer count; the result is at least 1, as
		// get_next_cooldown multiplies by it.
		if (dynamic_cast<const Weapon*>(child) && !child->is_queued_for_deletion()) {
			++count;
		}
	}
	return std::max(1, count);
}

bool Weapon::is_manual_aim() const { return _player_index >= 0 && ProgressData::get().is_manual_aim(_player_index); }

double Weapon::_manual_aim_angle() {
	if (Utils::get().is_player_using_gamepad(_player_index)) {
		const auto* player = dynamic_cast<const Player*>(_parent.get());
		return player ? player->gamepad_attack_vector.angle() : get_rotation();
	}
	if (const engine::Input* input = engine::Input::current()) {
		engine::Vector2 mouse = input->get_mouse_position();
		// The mouse is in screen coordinates and the weapon's position in world ones; without a
		// camera the two are taken as equal.
		if (engine::Camera2D* camera = engine::Camera2D::get_current(*this)) {
			mouse = camera->screen_to_world(mouse);
		}
		return get_global_position().angle_to_point(mouse);
	}
	return get_rotation();
}

std::optional<std::pair<engine::Node2D*, double>> Weapon::get_current_target() const {
	if (!_current_target) {
		return std::nullopt;
	}
	engine::Node2D* target = _current_target->first.get();
	if (target == nullptr) {
		return std::nullopt;
	}
	// The distance is the one measured when the target was chosen, not a fresh one.
	return std::make_pair(target, _current_target->second);
}

// Picks the nearest tracked body that is not closer than min_range, stores it with its distance
// and returns the angle to it. The stored pair is what _target_in_range and shoot read later. With
// none, the target is cleared and the weapon keeps its angle in an attack or goes to its idle one.
double Weapon::get_direction_and_calculate_target() {
	const double fallback = _is_shooting ? get_rotation() : _current_idle_angle;
	_current_target.reset();
	if (_targets_in_range.empty() || !current_stats) {
		return fallback;
	}
	engine::Node2D* nearest = nullptr;
	double nearest_distance = 0.0;
	double nearest_squared = 0.0;
	const engine::Vector2 from = get_global_position();
	for (const engine::NodeRef<engine::Node2D>& ref : _targets_in_range) {
		engine::Node2D* body = ref.get();
		if (body == nullptr) {
			continue;
		}
		// Farther than the nearest so far by the squares: its root could not be smaller.
		const double squared = from.distance_squared_to(body->get_global_position());
		if (nearest != nullptr && squared > nearest_squared) {
			continue;
		}
		const double distance = std::sqrt(squared);
		// With a min_range of 100, a body at 99.9 counts as 99 and is skipped, so a farther one
		// can still be chosen.
		if (whole_distance(distance) < current_stats->min_range) {
			continue;
		}
		if (nearest == nullptr || distance < nearest_distance) {
			nearest = body;
			nearest_distance = distance;
			nearest_squared = squared;
		}
	}
	if (nearest == nullptr) {
		return fallback;
	}
	_current_target = std::make_pair(engine::NodeRef<engine::Node2D>(nearest), nearest_distance);
	return from.angle_to_point(nearest->get_global_position());
}

// During an attack the target stays locked. The spread drawn by shoot is added again here because
// the angle is worked out anew each physics step and would otherwise wipe it out.
double Weapon::get_direction() {
	engine::Node2D* target = _current_target ? _current_target->first.get() : nullptr;
	if (target == nullptr || target->is_queued_for_deletion()) {
		return _is_shooting ? get_rotation() : get_direction_and_calculate_target();
	}
	return get_global_position().angle_to_point(target->get_global_position()) + _current_shoot_spread;
}

bool Weapon::_target_in_range() const {
	engine::Node2D* target = _current_target ? _current_target->first.get() : nullptr;
	if (target == nullptr || target->is_queued_for_deletion() || !current_stats) {
		return false;
	}
	const int distance = whole_distance(_current_target->second);
	// get_max_range is virtual, so a melee sweep is held to its shorter reach.
	return distance >= current_stats->min_range && distance <= get_max_range();
}

bool Weapon::should_shoot() const {
	if (_is_shooting || !current_stats || _shooting_behavior.get() == nullptr) {
		return false;
	}
	// The exact test works because _physics_process stops the countdown at 0.0.
	if (_current_cooldown != 0.0) {
		return false;
	}
	const Unit* player = _parent.get();
	const bool moving = player && player->get_current_movement() != engine::Vector2();
	// The effect is looked up by name, so only when it can matter: a still player may always shoot.
	if (moving && RunData::get().get_player_effect("can_attack_while_moving", _player_index).as_int() == 0) {
		return false;
	}
	if (_target_in_range()) {
		return true;
	}
	// Manual aim fires without a target, except while the player is cleaning_up.
	return is_manual_aim() && !(player && player->cleaning_up);
}

bool Weapon::is_big_reload_active(bool at_wave_begin) const {
	if (at_wave_begin || !current_stats) {
		return false;
	}
	const int every = current_stats->additional_cooldown_every_x_shots;
	// With every at 6, shots 6 and 12 get the long reload. -1 turns it off, and 0 is kept from the
	// division.
	return every != -1 && every != 0 && _nb_shots_taken % every == 0;
}

double Weapon::get_next_cooldown(bool at_wave_begin) const {
	if (!current_stats) {
		return 0.0;
	}
	if (is_big_reload_active(at_wave_begin)) {
		return current_stats->cooldown * current_stats->additional_cooldown_multiplier;
	}
	double basis = current_stats->cooldown;
	if (at_wave_begin && basis >= 180.0) {
		basis = 180.0;
	}
	const int weapons = std::min(6, get_player_nb_weapons());
	// The jitter grows with the number of weapons, up to 6, which keeps their shots from falling
	// in step. With 3 weapons a basis of 20 gives min(12, 15) = 12, a draw from 8 to 32; a basis
	// of 60 gives 15, from 45 to 75.
	const double jitter = std::min(weapons * basis / 5.0, weapons * 5.0);
	return uniform(std::max(1.0, basis - jitter), basis + jitter);
}

// The order matters: the count goes up first, as the every-x records and the big reload divide it;
// then a special record may take the place of current_stats, and the behaviour and the new
// cooldown both read that one. Only afterwards is own put back, so _after_shoot sees the usual
// record.
void Weapon::shoot() {
	_nb_shots_taken += 1;

	// The every-x-th-shot record stands in for this shot; the last match wins.
	std::shared_ptr<WeaponStats> own = current_stats;
	for (const auto& [x, special] : _stats_every_x_shots) {
		if (x != 0 && special && _nb_shots_taken % x == 0) {
			current_stats = special;
		}
	}

	for (const std::shared_ptr<Effect>& effect : effects) {
		if (effect && effect->key == "reload_turrets_on_shoot") {
			wanted_to_reset_turrets_cooldown.emit();
		}
	}

	const double accuracy = current_stats->accuracy;
	// An accuracy of 0.9 gives up to 0.1 radians to either side, and 1 gives none.
	_current_shoot_spread = uniform(-1.0 + accuracy, 1.0 - accuracy);
	set_rotation(get_rotation() + _current_shoot_spread);

	if (Hitbox* hitbox = _hitbox.get()) {
		// Taken after the turn, so the knockback follows the spread.
		hitbox->set_knockback(engine::Vector2::from_angle(get_rotation()), current_stats->knockback,
				current_stats->knockback_piercing);
	}

	// A manually aimed shot, or one without a target, goes for the full range.
	double distance = current_stats->max_range;
	if (!is_manual_aim() && _current_target) {
		distance = _current_target->second;
	}
	if (WeaponShootingBehavior* behavior = _shooting_behavior.get()) {
		behavior->shoot(distance);
	}

	_current_cooldown = get_next_cooldown();

	// Shown after the big reload shot, or after each shot when the record has no big reload (-1).
	if (stats && !stats->custom_on_cooldown_sprite.empty() &&
			(is_big_reload_active() || current_stats->additional_cooldown_every_x_shots == -1)) {
		update_sprite(engine::TextureRef(stats->custom_on_cooldown_sprite));
	}

	current_stats = own;
	_after_shoot();
}

void Weapon::update_sprite(const engine::TextureRef& texture) {
	if (engine::Sprite2D* sprite = _sprite.get()) {
		sprite->set_texture(texture);
	}
}

void Weapon::_process(double delta) {
	(void)delta;
	const double degrees = get_rotation() * 180.0 / std::numbers::pi;
	if (engine::Sprite2D* sprite = _sprite.get()) {
		// Pointing left turns the sprite upside down, so it is flipped; exactly 90 degrees counts
		// as left.
		sprite->flip_v = !(degrees > -90.0 && degrees < 90.0);
	}
	const Unit* player = _parent.get();
	// Facing the other way mirrors the idle angle: 0.5 becomes about 2.64.
	_current_idle_angle = (player == nullptr || player->get_direction() == 1) ? _idle_angle : std::numbers::pi - _idle_angle;
}

void Weapon::_physics_process(double delta) {
	if (!current_stats) {
		return;
	}
	// Aiming comes before should_shoot, which needs the target chosen in this step.
	if (is_manual_aim() && should_rotate_manual()) {
		set_rotation(_manual_aim_angle());
	} else if (_is_shooting) {
		set_rotation(get_direction());
	} else {
		set_rotation(get_direction_and_calculate_target());
	}

	if (!_is_shooting) {
		// The wait begins only once the attack is over, so attack time and cooldown add up.
		_current_cooldown = std::max(_current_cooldown - Utils::get().physics_one(delta), 0.0);
	}

	if (_current_cooldown <= CUSTOM_SPRITE_RESTORE_TICKS && stats && !stats->custom_on_cooldown_sprite.empty()) {
		engine::Sprite2D* sprite = _sprite.get();
		// Only the cooldown sprite is replaced, so a texture set by something else stays.
		if (sprite && sprite->get_texture() == engine::TextureRef(stats->custom_on_cooldown_sprite)) {
			update_sprite(_original_sprite);
		}
	}

	if (should_shoot()) {
		shoot();
	}
}

void Weapon::_on_Range_body_entered(engine::PhysicsBody2D* body) {
	auto* node = dynamic_cast<engine::Node2D*>(body);
	if (node == nullptr) {
		return;
	}
	_targets_in_range.emplace_back(node);
	if (auto* entity = dynamic_cast<Entity*>(body)) {
		// A body can die inside the range without leaving it, so death has to remove it too. The
		// exit handler disconnects, or a body that comes back would be connected twice.
		entity->died.connect(this, &Weapon::_on_target_died);
	}
}

void Weapon::_on_Range_body_exited(engine::PhysicsBody2D* body) {
	if (auto* entity = dynamic_cast<Entity*>(body)) {
		entity->died.disconnect(this, &Weapon::_on_target_died);
	}
	_forget_target(body);
}

void Weapon::_on_target_died(Entity* entity, const EntityDieArgs& die_args) {
	(void)die_args;
	_forget_target(entity);
}

void Weapon::_forget_target(engine::Node* body) {
	_targets_in_range.erase(body);
	if (_current_target && (_current_target->first.get() == nullptr || _current_target->first.get() == body)) {
		_current_target.reset();
	}
}

void Weapon::_on_Hitbox_hit_something(engine::Node* thing_hit, int damage_dealt) {
	Hitbox* hitbox = _hitbox.get();
	if (current_stats) {
		CombatRules::manage_life_steal(current_stats->lifesteal, _player_index);
	}
	if (hitbox && thing_hit) {
		// Keeps one strike from hitting the same thing again; disable_hitbox empties the list.
		hitbox->ignored_objects.emplace_back(thing_hit);
	}
	// The strike's explosions were rolled once by the unit it hit.
	on_weapon_hit_something(thing_hit, damage_dealt, hitbox);
	if (!custom_hit_sounds.empty()) {
		if (auto* thing = dynamic_cast<engine::Node2D*>(thing_hit)) {
			CombatSounds::play_random_2d(*this, custom_hit_sounds, thing->get_global_position(), -2.0, 0.1);
		}
	}
}

void Weapon::on_weapon_hit_something(engine::Node* thing_hit, int damage_dealt, Hitbox* hitbox) {
	(void)thing_hit;
	RunData::get().add_weapon_dmg_dealt(weapon_pos, damage_dealt, _player_index);
	// A negative id belongs to no attack: the damage is booked, but no hit is counted and
	// break_on_hit is not rolled.
	if (hitbox == nullptr || hitbox->player_attack_id < 0) {
		return;
	}
	const int id = hitbox->player_attack_id;
	const int count = ++_hit_count_by_attack_id[id];
	if (dynamic_cast<MeleeWeapon*>(this)) {
		ChallengeService::get().try_complete_challenge("chal_unstoppable_force", count);
	}

	// Keep the last ids only; the lower end never moves back.
	const int lowest_kept = id - (MAX_ATTACK_COUNT_HISTORY - 1);
	// If the history were 10, a hit with id 25 would keep 16 to 25. A late hit from an older
	// attack gives a lower bound and erases nothing.
	if (lowest_kept > _oldest_attack_id) {
		for (int old = _oldest_attack_id; old < lowest_kept; ++old) {
			_hit_count_by_attack_id.erase(old);
			_kill_count_by_attack_id.erase(old);
		}
		_oldest_attack_id = lowest_kept;
	}

	for (const std::shared_ptr<Effect>& effect : effects) {
		// A value of 25 breaks on about one hit in four.
		if (effect && effect->key == "break_on_hit" && engine::global_rng().randf() < static_cast<double>(effect->value) / 100.0) {
			const auto* doubled = dynamic_cast<const NullDoubleValueEffect*>(effect.get());
			wanted_to_break.emit(this, doubled ? static_cast<int>(doubled->value2) : 0);
		}
	}
}

int Weapon::get_hit_count(int attack_id) const {
	auto found = _hit_count_by_attack_id.find(attack_id);
	return found == _hit_count_by_attack_id.end() ? 0 : found->second;
}

int Weapon::get_kill_count(int attack_id) const {
	auto found = _kill_count_by_attack_id.find(attack_id);
	return found == _kill_count_by_attack_id.end() ? 0 : found->second;
}

void Weapon::on_killed_something(engine::Node* thing_killed, Hitbox* hitbox) {
	(void)thing_killed;
	RunData& run = RunData::get();
	if (hitbox && hitbox->player_attack_id >= 0) {
		const int kills = ++_kill_count_by_attack_id[hitbox->player_attack_id];
		for (const engine::Variant& entry :
				run.get_player_effect("gain_stat_when_attack_killed_enemies", _player_index).as_list()) {
			const engine::VariantList& values = entry.as_list();
			// The match is exact: an entry asking for 2 kills pays at the second kill of an attack
			// and not again at the third. Entries with fewer than three values are skipped.
			if (values.size() >= 3 && values[2].as_int() == kills) {
				run.add_stat(values[0].as_string(), static_cast<int>(values[1].as_int()), _player_index);
			}
		}
	}
	_enemies_killed_this_wave_count += 1;
	for (const std::shared_ptr<Effect>& effect : effects) {
		const auto* gain = dynamic_cast<const GainStatEveryKilledEnemiesEffect*>(effect.get());
		// A value of 20 pays at kills 20, 40 and so on; 0 is ruled out before the remainder.
		if (gain && gain->value != 0 && _enemies_killed_this_wave_count % static_cast<int>(gain->value) == 0) {
			run.add_stat(gain->stat, gain->stat_nb, _player_index);
			tracked_value_updated.emit();
		}
	}
	run.emit_stats_updated();
}

void Weapon::_on_Hitbox_added_gold_on_crit(int gold_added) {
	(void)gold_added;
	// One signal per matching effect, whatever the amount of gold.
	for (const std::shared_ptr<Effect>& effect : effects) {
		if (effect && effect->key == "gold_on_crit_kill") {
			tracked_value_updated.emit();
		}
	}
	RunData::get().emit_stats_updated();
}

} // namespace game
