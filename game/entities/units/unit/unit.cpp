/*
 * Moves a unit on each fixed-rate tick and derives its live numbers from the shared authored ones.
 * The movement behavior gives a direction, which becomes a velocity from speed plus fading
 * knockback, and that goes to the physics body or into a kinematic move. The same tick then fades
 * the passing speed bonus and counts down the flash and burn periods. The order of set-up matters:
 * _ready finds the children, init scales the burn period and draws the speed offset, and
 * init_current_stats then uses that offset.
 */
#include "game/entities/units/unit/unit.h"

#include "game/effect_behaviors/player_effect_behavior.h"
#include "game/effects/burning_data.h"
#include "game/entities/units/movement_behaviors/movement_behavior.h"
#include "game/entities/units/unit/burning_particles.h"
#include "game/entities/units/unit/stats.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/singletons/entity_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/sound_manager_2d.h"
#include "game/singletons/utils.h"

#include "engine/core/random_number_generator.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

// One plain record is shared by the units that have none of their own, because the methods below
// read stats without a null check.
const std::shared_ptr<const Stats>& default_stats() {
	static const std::shared_ptr<const Stats> plain = std::make_shared<const Stats>();
	return plain;
}

} // namespace

Unit::Unit() : stats(default_stats()) {}

Unit::~Unit() = default;

void Unit::_ready() {
	_effect_behaviors = get_node_or_null("EffectBehaviors");
	_flash_timer = get_node<engine::Timer>("FlashTimer");
	_hurtbox = get_node<Hurtbox>("Hurtbox");
	_burning_timer = get_node<engine::Timer>("BurningTimer");
	_burning_particles = get_node<BurningParticles>("BurningParticles");
	set_current_movement_behavior(get_node<MovementBehavior>("MovementBehavior"));
	// Replaces a null that was assigned after construction.
	if (!stats) {
		stats = default_stats();
	}
	if (_hurtbox) {
		_hurtbox->area_entered.connect(this, &Unit::_on_Hurtbox_area_entered);
	}
	// Both timers only hold their periods: the unit counts them down in its
	// fixed-rate update. Starting and stopping engine timers on every hit
	// would make the tree rebuild its callback lists every tick of a crowd.
	for (engine::Timer* timer : {_flash_timer, _burning_timer}) {
		if (timer) {
			timer->stop();
			timer->set_autostart(false);
		}
	}
}

void Unit::init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
		std::shared_ptr<const PlayerList> p_players_ref, engine::Node* entity_spawner_ref) {
	RunData& run_data = RunData::get();
	if (_burning_timer) {
		// Percentages are summed over all players: a period of 1 s with an increase of 20 and a
		// reduction of 50 becomes 0.7 s, and never less than 0.1 s. The result is written back to
		// the timer, so a repeated call would scale it again.
		const double reduction = static_cast<double>(run_data.sum_all_player_effects("burning_cooldown_reduction")) / 100.0;
		const double increase = static_cast<double>(run_data.sum_all_player_effects("burning_cooldown_increase")) / 100.0;
		_burning_timer->set_wait_time(std::max(0.1, _burning_timer->get_wait_time() * (1.0 + increase - reduction)));
	}
	players_ref = std::move(p_players_ref);
	_entity_spawner_ref = entity_spawner_ref;
	if (MovementBehavior* behavior = _current_movement_behavior.get()) {
		// The unit already holds the players and the spawner here, but the speed offset is not
		// drawn yet and Entity::init has not run.
		behavior->init(*this);
	}
	const double half_width = static_cast<double>(stats->speed_randomization) *
			run_data.current_run_accessibility_settings.speed;
	// Drawn once and kept, so that reset_speed_stat can run again without giving the unit another
	// offset. A half-width of 20 gives whole offsets from -20 to 20.
	_speed_rand_value = static_cast<int>(std::trunc(Utils::get().rng().randf_range(-half_width, half_width)));
	// Passes the member, because the parameter was moved from above.
	Entity::init(zone_min_pos, zone_max_pos, players_ref, entity_spawner_ref);
}

// The resets overwrite health, damage, speed and armour in both records with wave-scaled values,
// so of the copied numbers only dodge remains.
void Unit::init_current_stats() {
	max_stats.copy_stats(*stats);
	current_stats.copy(max_stats);
	reset_health_stat(0);
	reset_damage_stat(0);
	reset_speed_stat(0);
	reset_armor_stat(0);
}

// Writes both records, so calling it on a wounded unit also fills its health up to the new
// maximum.
void Unit::reset_health_stat(int percent) {
	const int wave = RunData::get().current_wave;
	current_stats.health = EntityService::get().get_final_enemy_health(stats->get_base_health(wave), percent);
	max_stats.health = current_stats.health;
}

void Unit::reset_damage_stat(int percent) {
	const int wave = RunData::get().current_wave;
	current_stats.damage = EntityService::get().get_final_enemy_damage(stats->get_base_damage(wave), percent);
	max_stats.damage = current_stats.damage;
}

// Each player's modifier is a factor of its own: 10 and -20 give 1.1 x 0.8 = 0.88. A change of
// _is_burning enters the factor only when this runs again.
void Unit::reset_speed_stat(int percent) {
	_speed_percent_modifier = percent;
	double factor = 1.0;
	for (int i = 0; i < RunData::get().get_player_count(); ++i) {
		factor *= 1.0 + static_cast<double>(get_speed_effect_mods(i)) / 100.0;
	}
	current_stats.speed =
			EntityService::get().get_final_enemy_speed(stats->speed + _speed_rand_value, factor, percent);
	max_stats.speed = current_stats.speed;
}

// The sum is cut to whole percent points: 5.5 plus 2.25 from burning gives 7.
int Unit::get_speed_effect_mods(int player_index) const {
	double mods = Utils::get().get_stat("enemy_speed", player_index);
	if (_is_burning) {
		mods += RunData::get().get_player_effect("burning_enemy_speed", _effects_player(player_index)).as_real();
	}
	return static_cast<int>(std::trunc(mods));
}

// Rounds once, after the percentage: armour 2 with 0.5 per wave is 3 at wave 3, and 50 percent
// more is 4.5, rounded to 5.
void Unit::reset_armor_stat(int percent) {
	const int wave = RunData::get().current_wave;
	const double base = static_cast<double>(stats->armor) + stats->armor_increase_each_wave * (wave - 1);
	current_stats.armor = static_cast<int>(std::round(base * (1.0 + static_cast<double>(percent) / 100.0)));
	max_stats.armor = current_stats.armor;
}

MovementBehavior* Unit::get_current_movement_behavior() const { return _current_movement_behavior.get(); }

// Sets the handle, the address and the slot together. The handle tells whether the behavior still
// lives; the other two only serve _fetch_node, so assigning the handle alone would leave them on
// the old node.
void Unit::set_current_movement_behavior(MovementBehavior* behavior) {
	_current_movement_behavior = behavior;
	_movement_behavior_address = behavior;
	_movement_behavior_slot = behavior ? behavior->live_slot() : 0;
}

// Only hints at memory to load. A prefetch does not fault on a stale address, so the node may be
// gone already, and for that reason it must not be dereferenced here.
void Unit::_fetch_node(const engine::Node* node, std::uint32_t live_slot) {
	if (node == nullptr) {
		return;
	}
	const engine::detail::LiveTable& table = engine::detail::live_table;
	if (live_slot < table.size) {
		__builtin_prefetch(&table.slots[live_slot]);
	}
	// The class's first line (its kind) and the node's own fields after the engine's.
	const auto* bytes = reinterpret_cast<const char*>(node);
	__builtin_prefetch(bytes);
	__builtin_prefetch(bytes + sizeof(engine::Node));
}

void Unit::_fetch_tick_data() const {
	_fetch_node(_movement_behavior_address, _movement_behavior_slot);
	// Unlike the behavior, the sprite is called through its pointer, so it must still exist.
	if (_sprite != nullptr) {
		__builtin_prefetch(_sprite->_transform_data());
	}
}

// While locked, the unit repeats the movement stored by the last tick and does not ask its
// behavior. A tick with _can_move off stores zero, and a lock would then hold that zero.
engine::Vector2 Unit::get_movement() {
	if (_move_locked) {
		return _current_movement;
	}
	MovementBehavior* behavior = _current_movement_behavior.get();
	return behavior ? behavior->get_movement() : engine::Vector2();
}

// The floor keeps a strong slow from becoming a walk backwards: 300 with a bonus of -350 gives 0.
double Unit::get_move_speed() const {
	return std::max(0.0, static_cast<double>(current_stats.speed + bonus_speed) + decaying_bonus_speed);
}

engine::Vector2 Unit::get_knockback_value() const {
	// No push, no need to read the stats record: a zero vector times the
	// resistance factor (0 to 100) is that same vector, signs of zero included.
	if (knockback_vector == engine::Vector2()) {
		return knockback_vector;
	}
	// A knockback of 2 at resistance 0.25 becomes 2 x 75 = 150 pixels per second.
	return knockback_vector * (100.0 - 100.0 * stats->knockback_resistance);
}

// Answers the push before shrinking it by a tenth, so 10 goes on as 9 and 8.1. Each call shrinks
// it, so call this once per tick.
engine::Vector2 Unit::get_next_knockback_value() {
	const engine::Vector2 push = get_knockback_value();
	knockback_vector = knockback_vector.lerp(engine::Vector2(), 0.1);
	return push;
}

// Not a plain query: it also uses up a step of the knockback. The movement's length is dropped, so
// a behavior steers only the direction.
engine::Vector2 Unit::get_next_velocity() {
	const engine::Vector2 direction = _current_movement.normalized();
	return direction * get_move_speed() + get_next_knockback_value();
}

// Reads the facing from the sign that update_animation leaves in the sprite's x scale; 1 without a
// sprite.
int Unit::get_direction() const {
	return _sprite && _sprite->get_scale().x < 0.0 ? -1 : 1;
}

std::optional<engine::Vector2> Unit::get_current_target() const {
	const MovementBehavior* behavior = _current_movement_behavior.get();
	return behavior ? behavior->get_target_position() : std::nullopt;
}

void Unit::update_animation(engine::Vector2 movement) {
	if (!mirror_sprite_with_movement || _sprite == nullptr || movement.x == 0.0) {
		return;
	}
	engine::Vector2 scale = _sprite->get_scale();
	const double facing = movement.x > 0.0 ? std::abs(scale.x) : -std::abs(scale.x);
	// Most ticks keep the facing: only a turn is written.
	if (facing != scale.x || std::signbit(facing) != std::signbit(scale.x)) {
		scale.x = facing;
		_sprite->set_scale(scale);
	}
}

void Unit::_physics_process(double delta) {
	// Stored first, because the animation, the velocity and the landing on a target all read this
	// tick's movement.
	_current_movement = _can_move ? get_movement() : engine::Vector2();
	update_animation(_current_movement);
	_velocity = get_next_velocity();
	if (is_freeze_enabled()) {
		_move_kinematic(_velocity, delta);
	} else {
		_apply_velocity_to_body(_velocity, delta);
	}
	const double ticks = Utils::get().physics_one(delta);
	if (decaying_bonus_speed > 0.0) {
		// With ticks at 1, a bonus loses 1 per tick and a slow recovers 5, both stopping at 0: +50
		// lasts 50 ticks, -50 only 10.
		decaying_bonus_speed = std::max(0.0, decaying_bonus_speed - ticks);
	} else if (decaying_bonus_speed < 0.0) {
		decaying_bonus_speed = std::min(0.0, decaying_bonus_speed + 5.0 * ticks);
	}
	// The flash and burn periods end after the movement, as timers of the unit would.
	if (_flash_ticks_left > 0 && --_flash_ticks_left == 0) {
		_end_flash();
	}
	if (_burn_ticks_left > 0 && --_burn_ticks_left == 0) {
		// Set before _burn_tick, so that whatever that call does to the counter is not
		// overwritten.
		_burn_ticks_left = _burn_period_ticks();
		_burn_tick();
	}
}

void Unit::_apply_velocity_to_body(engine::Vector2 velocity, double delta) {
	// The physics step that follows moves the body by `linear_velocity`; a
	// goal on this step's path is landed on exactly instead of overshot.
	linear_velocity = velocity;
	const MovementBehavior* behavior = _current_movement_behavior.get();
	// A held or locked unit may be carried past the target by its push or its old course, so it
	// does not land on it.
	if (behavior == nullptr || velocity == engine::Vector2() || !_can_move || _move_locked) {
		return;
	}
	const std::optional<engine::Vector2> target = behavior->get_target_position();
	if (!target) {
		return;
	}
	const engine::Vector2 position = get_global_position();
	const engine::Vector2 step = velocity * delta;
	const engine::Vector2 to_target = *target - position;
	// A target farther away than the step is long cannot be reached in this tick.
	if (to_target.length_squared() > step.length_squared()) {
		return;
	}
	// Projects the target onto the step's line. From (0, 0) with step (10, 0) and target (6, 2),
	// projected is (6, 0) and the product below is 4 x -6 = -24: the target is passed, so the unit
	// lands on it. A target behind the unit gives a positive product.
	const engine::Vector2 projected = position + step * (to_target.dot(step) / step.length_squared());
	const engine::Vector2 next = position + step;
	if ((next - projected).dot(position - projected) <= 0.0) {
		// Without this the coming physics step would carry the body on from the target.
		linear_velocity = engine::Vector2();
		set_global_position(*target);
	}
}

void Unit::_move_kinematic(engine::Vector2 velocity, double delta) {
	// This method makes the whole move itself, so no velocity is left on the body.
	linear_velocity = engine::Vector2();
	const engine::Vector2 start = get_global_position();
	const engine::Vector2 motion = velocity * delta;
	if (motion == engine::Vector2()) {
		return;
	}
	// What is left after a hit slides along the surface once: a remainder of (5, 5) against the
	// normal (-1, 0) becomes (0, 5). A second hit ends the move.
	if (const std::optional<engine::KinematicCollision2D> collision = move_and_collide(motion)) {
		move_and_collide(collision->remainder.slide(collision->normal));
	}
	// Reports the distance really covered, which a collision can make shorter than the motion.
	_on_moved(get_global_position() - start);
}

void Unit::_on_moved(engine::Vector2 delta_position) {
	if (_effect_behaviors == nullptr) {
		return;
	}
	for (int i = 0; i < _effect_behaviors->get_child_count(); ++i) {
		if (auto* behavior = dynamic_cast<PlayerEffectBehavior*>(_effect_behaviors->get_child(i))) {
			behavior->on_moved(delta_position);
		}
	}
}

// Both thresholds test the bonus gathered so far, not the new value. At speed 100, a value of -40
// counts in full until the bonus is below -45, then as -2, and below -70 nothing is added, not
// even a positive value. One call takes off at most 90. The signal is emitted even when the value
// is then ignored.
void Unit::add_decaying_speed(int value, bool emit_signal) {
	if (value < 0 && emit_signal) {
		speed_removed.emit(this);
	}
	const double speed = static_cast<double>(current_stats.speed);
	if (decaying_bonus_speed < -0.7 * speed) {
		return;
	}
	if (decaying_bonus_speed < -0.45 * speed) {
		value /= 20;
	}
	decaying_bonus_speed += std::trunc(std::max(static_cast<double>(value), -0.9 * speed));
}

// Raises the amount so that the later resistance factor leaves the pierced share in. Amount 10,
// resistance 0.5 and piercing 0.25 give 15, of which half, 7.5, gets through, as 10 would at
// resistance 0.25. Piercing beyond the resistance adds nothing, and full resistance returns early
// because the divisor would be 0.
double Unit::get_increased_piercing_knockback_amount(double amount, double piercing, double resistance) {
	if (resistance == 1.0) {
		return amount;
	}
	return amount + amount * std::min(resistance, piercing) / (1.0 - resistance);
}

double Unit::get_knockback_amount_based_on_distance_to_attacker(
		double base_amount, const Hitbox& hitbox, const Unit& attacker) {
	const engine::Vector2 here = get_global_position();
	const engine::Vector2 there = attacker.get_global_position();
	const engine::Vector2 toward = here.direction_to(there);
	const double distance = here.distance_to(there);
	// m and ma run from -1 to 1 along the line to the attacker: m is 1 when this unit heads
	// straight for it, ma is -1 when the attacker heads straight for this unit.
	const double m = toward.dot(_current_movement.normalized());
	const double ma = toward.dot(attacker._current_movement.normalized());
	const double radius = _hurtbox ? _hurtbox->get_radius() : 0.0;
	const double attacker_radius = attacker._hurtbox ? attacker._hurtbox->get_radius() : 0.0;
	const double s = m * static_cast<double>(current_stats.speed) / 6.0;
	// An attacker closing in at speed 300 widens the buffer by 50; one moving away narrows it by
	// only a tenth of that, 5.
	double sa = -(ma * static_cast<double>(attacker.current_stats.speed) / 6.0);
	if (ma > 0.0) {
		sa *= 0.1;
	}
	// The gap to keep between the two. At distance 300 with radii 20 and 30 and both standing
	// still, it is 20 + 30 + 100 = 150, which leaves a room of 150.
	const double buffer = radius + attacker_radius + s + sa + std::min(distance / 3.0, 150.0);
	const double room = std::max(0.0, distance - buffer);
	if (room > THRESHOLD_DIST_TO_LOWER_DMG_ON_PULL) {
		set_hitbox_damage_modifier();
	}
	double amount = base_amount;
	// A knockback k starts at 100k pixels per second and keeps nine tenths per tick, so at 60
	// ticks per second it covers about 100k / 6 pixels. With a room of 150, a base of -12 would
	// cover 200 and is cut to -9, while -6 covers 100 and stays.
	if (std::abs(base_amount * 100.0 / 6.0) > room) {
		amount = -(room * 6.0 / 100.0);
	}
	if (hitbox.knockback_piercing > 0.0) {
		amount = get_increased_piercing_knockback_amount(amount, hitbox.knockback_piercing, stats->knockback_resistance);
	}
	// The sign is turned round, so a negative amount gives a passing speed bonus: -9.6 adds 9.
	add_decaying_speed(static_cast<int>(std::trunc(-amount)));
	return amount;
}

// At 60 ticks per second 0.25 s is 15 ticks. The result is at least 1, because the countdowns in
// _physics_process take 0 as switched off.
int Unit::_ticks_of(const engine::Timer* timer, double fallback_seconds) {
	const double seconds = timer ? timer->get_wait_time() : fallback_seconds;
	return std::max(1, static_cast<int>(std::lround(seconds * Utils::get().physics_fps())));
}

int Unit::_burn_period_ticks() const { return _ticks_of(_burning_timer, 1.0); }

// An index that is no player of this run, such as -1, becomes the dummy index for effect lookups.
int Unit::_effects_player(int player_index) {
	return player_index >= 0 && player_index < RunData::get().get_player_count() ? player_index
																				 : RunData::DUMMY_PLAYER_INDEX;
}

// The list may be shorter than the run's player count, so both bounds are checked before indexing.
Unit* Unit::_get_player(int player_index) const {
	if (!players_ref || player_index < 0 || player_index >= RunData::get().get_player_count() ||
			player_index >= static_cast<int>(players_ref->size())) {
		return nullptr;
	}
	return (*players_ref)[static_cast<std::size_t>(player_index)].get();
}

void Unit::_play_sound(
		const std::vector<std::shared_ptr<engine::Sound>>& sounds, const std::shared_ptr<engine::Sound>& custom) const {
	// A custom sound wins over the list; with neither, nothing is played.
	std::shared_ptr<engine::Sound> sound = custom;
	if (!sound) {
		if (sounds.empty()) {
			return;
		}
		// A cosmetic pick: kept off the run's seeded generator.
		const auto last = static_cast<std::int64_t>(sounds.size()) - 1;
		sound = sounds[static_cast<std::size_t>(Utils::get().cosmetic_rng().randi_range(0, last))];
	}
	SoundManager2D::get().play(std::move(sound), get_global_position(), 0.0, 0.2, always_play_hurt_sound);
}

} // namespace game
