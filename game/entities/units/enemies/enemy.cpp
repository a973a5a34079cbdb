/*
 * Runs an enemy from set-up to death on top of `Unit`. `_ready` finds the attack and the contact
 * hitbox and fills in missing animations; `init` then derives the stats, adds the run's effect
 * behaviours and picks a target, each step relying on the one before. From then on
 * `_physics_process` drives the current attack, while the shoot animation calls back into
 * `start_shoot` and `shoot`. `current_stats.damage` is the source for the contact hitbox, which
 * holds its own copy, so code that changes the stat has to refresh the hitbox too.
 */
#include "game/entities/units/enemies/enemy.h"

#include "game/effect_behaviors/enemy_effect_behavior.h"
#include "game/effects/items/item_exploding_effect.h"
#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"
#include "game/entities/units/enemies/enemy_charm.h"
#include "game/entities/units/unit/stats.h"
#include "game/items/challenge_data.h"
#include "game/items/effect_behavior_data.h"
#include "game/overlap/collision_layers.h"
#include "game/overlap/hit_source.h"
#include "game/overlap/hitbox.h"
#include "game/projectiles/enemy_projectile_rotating.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/combat_rules.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/effect_behavior_service.h"
#include "game/singletons/endless_rules.h"
#include "game/singletons/entity_service.h"
#include "game/singletons/progress_store.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/audio_server.h"
#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// At 60 ticks a second, 15 ticks make the 0.25 s of `UPDATE_TARGET_DELAY`; the two have to be
// changed together.
constexpr int UPDATE_TARGET_TICKS = 15;
// Compared with squared distances, so a player has to be nearer than about 10,000 units to be
// chosen.
constexpr double NO_TARGET_DISTANCE = 99999999.0;
constexpr int ONE_SHOT_DAMAGE = 99999999;

} // namespace

Enemy::Enemy() = default;

Enemy::~Enemy() = default;

void Enemy::_ready() {
	_hitbox = get_node<Hitbox>("Hitbox");
	auto* attack = get_node<AttackBehavior>("AttackBehavior");
	set_current_attack_behavior(attack);
	// Drawn once per enemy, so a crowd does not idle in step.
	_idle_playback_speed = engine::global_rng().randf_range(1.0, 3.0);
	if (_hitbox) {
		// An enemy is no HitSource: its contact hits count as the non-player's.
		_hitbox->from = this;
	}
	if (attack) {
		// Added directly, not through `register_attack_behavior`, so no projectile damage is
		// worked out at this point.
		_all_attack_behaviors.emplace_back(attack);
	}
	if (_animation_player) {
		_make_missing_animations();
		_animation_player->set_speed_scale(_idle_playback_speed);
		_animation_player->animation_finished.connect(this, &Enemy::_on_AnimationPlayer_animation_finished);
	}
}

// An animation the scene supplies wins: each name is added only if the player lacks it. A supplied
// shoot animation therefore needs its own calls to `start_shoot` and `shoot`, or the attack is not
// triggered by it.
void Enemy::_make_missing_animations() {
	engine::AnimationPlayer& player = *_animation_player;
	if (!player.has_animation("idle")) {
		auto idle = std::make_shared<engine::Animation>();
		idle->set_length(1.0);
		idle->set_loop(true);
		player.add_animation("idle", idle);
	}
	// One shoot animation serves both names; a charmed enemy plays the second.
	auto shoot_anim = std::make_shared<engine::Animation>();
	// With the default settings the animation lasts 0.5 s, calls `start_shoot` at 0 s and `shoot`
	// at 0.25 s. Both key times have to lie within the length to be reached.
	shoot_anim->set_length(shoot_animation_length);
	auto& track = shoot_anim->add_method_track(".");
	track.add_key(start_shoot_time, &Enemy::start_shoot);
	track.add_key(shoot_time, &Enemy::shoot);
	for (const char* name : {"shoot", "shoot_charmed"}) {
		if (!player.has_animation(name)) {
			player.add_animation(name, shoot_anim);
		}
	}
	if (!player.has_animation("death")) {
		auto death = std::make_shared<engine::Animation>();
		death->set_length(death_animation_length);
		// The key sits at the very end, so `death_animation_finished` is called once the whole
		// `death_animation_length` has played.
		death->add_method_track(".").add_key(death_animation_length, &Entity::death_animation_finished);
		player.add_animation("death", death);
	}
}

void Enemy::init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos, std::shared_ptr<const PlayerList> p_players_ref,
		engine::Node* entity_spawner_ref) {
	Unit::init(zone_min_pos, zone_max_pos, std::move(p_players_ref), entity_spawner_ref);
	// Has to come before the rest of `init`: the speed override and the hitbox damage below both
	// work on `current_stats`.
	init_current_stats();
	init_effect_behaviors();

	RunData& run_data = RunData::get();
	const long long stronger_loot = run_data.sum_all_player_effects("stronger_loot_aliens_on_kill");
	if (is_loot && stronger_loot > 0) {
		// The bonus grows with the loot enemies already killed in this run: an effect sum of 5
		// after 3 such kills passes 15.
		reset_health_stat(static_cast<int>(stronger_loot * run_data.loot_aliens_killed_this_run));
	}
	if (Services::get().debug_flags().nullify_enemy_speed) {
		// A copy of the shared record, field by field, with the speed changed.
		auto still = std::make_shared<Stats>();
		const engine::ClassDB& db = engine::ClassDB::get();
		for (const engine::PropertyInfo* property : db.list_properties("Stats")) {
			property->set(*still, property->get(*stats));
		}
		still->speed = -1000;
		stats = std::move(still);
		// `current_stats` was filled before the record was swapped, so it needs the same change.
		current_stats.speed = -1000;
	}
	if (_hitbox) {
		// The check keeps a repeated `init` from connecting the handler twice, which would slow
		// the enemy twice per hit.
		if (!_hitbox->hit_something.is_connected(this, &Enemy::_on_hit_something)) {
			_hitbox->hit_something.connect(this, &Enemy::_on_hit_something);
		}
		_hitbox->damage = current_stats.damage;
	}
	if (AttackBehavior* attack = get_node<AttackBehavior>("AttackBehavior")) {
		attack->init(*this);
	}
	// Comes last because `update_target` also asks the effect behaviours, which have to be in
	// place by then.
	update_target();
}

void Enemy::init_effect_behaviors() {
	engine::Node* container = get_effect_behaviors();
	if (container == nullptr) {
		return;
	}
	// Any child already in the container blocks the whole set, so calling this twice cannot double
	// the effects.
	if (container->get_child_count() > 0) {
		engine::log_error("Enemy: " + get_name() + " already has effect behaviours; the run's are not added again");
		return;
	}
	engine::ResourceLoader* loader = Services::get().resource_loader();
	for (const EffectBehaviorService::Entry& entry : EffectBehaviorService::get().active_enemy_effect_behavior_data) {
		if (!entry || !loader) {
			continue;
		}
		std::shared_ptr<engine::PackedScene> scene = loader->load_as<engine::PackedScene>(entry->scene);
		std::unique_ptr<EnemyEffectBehavior> behavior = scene ? scene->instantiate_as<EnemyEffectBehavior>() : nullptr;
		if (!behavior) {
			engine::log_error("Enemy: \"" + entry->scene + "\" is no enemy effect behaviour; skipped");
			continue;
		}
		// The behaviour gets its enemy before it joins the tree. `add_child` then takes ownership,
		// and `behavior` is empty afterwards.
		behavior->init(*this);
		container->add_child(std::move(behavior));
	}
}

void Enemy::update_target() {
	if (players_ref) {
		const engine::Vector2 here = get_global_position();
		double best = NO_TARGET_DISTANCE;
		Unit* chosen = nullptr;
		for (const engine::NodeRef<Unit>& ref : *players_ref) {
			Unit* player = ref.get();
			if (player == nullptr || player->dead) {
				continue;
			}
			const double distance = here.distance_squared_to(player->get_global_position());
			// The strict comparison keeps the earlier player when two are equally far away.
			if (distance < best) {
				best = distance;
				chosen = player;
			}
		}
		if (chosen) {
			current_target = chosen;
		}
	}
	if (engine::Node* container = get_effect_behaviors()) {
		for (int i = 0; i < container->get_child_count(); ++i) {
			if (auto* behavior = dynamic_cast<EnemyEffectBehavior*>(container->get_child(i))) {
				behavior->update_target();
			}
		}
	}
	// Read again here because an effect behaviour may have replaced the target chosen above. Ids
	// are not removed from the list, so returning to an earlier target does not connect `died` a
	// second time.
	if (Unit* target = current_target.get()) {
		const engine::ObjectId id = target->get_instance_id();
		if (std::find(_watched_targets.begin(), _watched_targets.end(), id) == _watched_targets.end()) {
			_watched_targets.push_back(id);
			target->died.connect(this, &Enemy::_on_target_died);
		}
	}
}

void Enemy::_physics_process(double delta) {
	// What the attack and the movement read comes in while the rest is done.
	_fetch_node(_attack_behavior_address, _attack_behavior_slot);
	_fetch_tick_data();
	const double ticks = Utils::get().physics_one(delta);
	// Counted before the `dead` check, in whole ticks rounded from `delta`. Zero means that no
	// lowering is in force, so the reset runs only on the step that reaches zero.
	if (_pull_lowering_ticks_left > 0) {
		_pull_lowering_ticks_left = std::max(0, _pull_lowering_ticks_left - static_cast<int>(std::lround(ticks)));
		if (_pull_lowering_ticks_left == 0) {
			reset_hitbox_damage_modifier();
		}
	}
	if (dead) {
		return;
	}
	const bool several_players = players_ref && players_ref->size() > 1;
	if (several_players || (get_collision_layer() & collision_layers::PETS) != 0) {
		_update_target_ticks += ticks;
		// The small tolerance lets 15 summed fractional ticks count as 15 even if rounding leaves
		// the sum a hair short.
		if (_update_target_ticks >= UPDATE_TARGET_TICKS - 1e-9) {
			_update_target_ticks = 0.0;
			update_target();
		}
	}
	_update_contact_hitbox();
	if (AttackBehavior* attack = _current_attack_behavior.get()) {
		attack->physics_process(delta);
	}
}

// Turns contact damage off while the knockback is stronger than the enemy's own walking. Squared
// lengths are compared: a push of 300 against a walking speed of 250 gives 90,000 > 62,500, so
// contact goes off. On a tie it stays on.
void Enemy::_update_contact_hitbox() {
	if (_hitbox == nullptr) {
		return;
	}
	const double push = get_knockback_value().length_squared();
	const engine::Vector2 walk = get_move_input().normalized() * get_move_speed();
	const bool knocked_back = push > walk.length_squared();
	// Only a change is sent: the shape switches at the end of the frame.
	if (knocked_back && !_contact_off) {
		_contact_off = true;
		_hitbox->disable();
	} else if (!knocked_back && _contact_off) {
		_contact_off = false;
		_hitbox->enable();
	}
}

// Weakens the contact hit for `PULL_LOWERING_SECONDS` and stores the amount taken away for
// `reset_hitbox_damage_modifier`. With a hitbox and stat damage of 20, the reduction is max(19,
// 18) = 19, so the hit drops to 1 and 19 is stored. A damage of 0 stays 0 and stores 0.
void Enemy::set_hitbox_damage_modifier() {
	if (_hitbox == nullptr) {
		return;
	}
	// A lowering in force is only prolonged: its end gives back the full damage.
	if (_pull_lowering_ticks_left == 0) {
		const int reduction = std::max(_hitbox->damage - 1, static_cast<int>(std::trunc(current_stats.damage * 0.9)));
		const int lowered = std::max(1, _hitbox->damage - reduction);
		_hitbox_damage_modifier = std::max(0, _hitbox->damage - lowered);
		_hitbox->damage = std::min(_hitbox->damage, lowered);
	}
	// One second at 60 physics steps per second gives 60 ticks. The minimum of 1 keeps a lowering
	// in force from being taken for none.
	_pull_lowering_ticks_left =
			std::max(1, static_cast<int>(std::lround(PULL_LOWERING_SECONDS * Utils::get().physics_fps())));
}

// Adds the stored amount back rather than copying `current_stats.damage`, so other changes made to
// the hitbox in the meantime survive. Clearing the amount makes a second call harmless.
void Enemy::reset_hitbox_damage_modifier() {
	_pull_lowering_ticks_left = 0;
	if (dead) {
		return;
	}
	if (_hitbox && _hitbox_damage_modifier > 0) {
		_hitbox->damage += _hitbox_damage_modifier;
	}
	_hitbox_damage_modifier = 0;
}

// Recomputes the damage stat, then brings everything derived from it up to date: the contact
// hitbox, the registered attacks and the extra projectiles. Freed entries in the lists are
// skipped.
void Enemy::reset_damage_stat(int percent) {
	Unit::reset_damage_stat(percent);
	if (_hitbox) {
		_hitbox->damage = current_stats.damage;
	}
	// The hitbox has just received its full damage, so a pending lowering is dropped. Otherwise
	// its end would add the old reduction on top of the new value.
	_hitbox_damage_modifier = 0;
	_pull_lowering_ticks_left = 0;
	for (const engine::NodeRef<AttackBehavior>& ref : _all_attack_behaviors) {
		if (AttackBehavior* behavior = ref.get()) {
			set_attack_behavior_damage(*behavior, percent);
		}
	}
	for (const engine::NodeRef<EnemyProjectileRotating>& ref : _all_additional_projectiles) {
		if (EnemyProjectileRotating* projectile = ref.get()) {
			set_additional_projectile_damage(*projectile, percent);
		}
	}
}

void Enemy::register_attack_behavior(AttackBehavior& attack_behavior) {
	_all_attack_behaviors.emplace_back(&attack_behavior);
	set_attack_behavior_damage(attack_behavior, 0);
}

void Enemy::set_attack_behavior_damage(AttackBehavior& attack_behavior, int percent_modifier) const {
	auto* shooting = dynamic_cast<ShootingAttackBehavior*>(&attack_behavior);
	if (shooting == nullptr) {
		return;
	}
	const int wave = RunData::get().current_wave;
	// Wave 1 adds nothing. A damage of 5 growing by 1.5 per wave gives 5 + 1.5 * 3 = 9.5 in wave
	// 4, before the final modifiers. The result goes to `projectile_damage` and leaves `damage` as
	// it was, so repeated calls do not compound.
	const double base = shooting->damage + shooting->damage_increase_each_wave * (wave - 1);
	shooting->projectile_damage = EntityService::get().get_final_enemy_damage(base, percent_modifier);
}

void Enemy::register_additional_projectile(EnemyProjectileRotating* projectile) {
	if (projectile == nullptr || projectile->is_queued_for_deletion()) {
		return;
	}
	_all_additional_projectiles.emplace_back(projectile);
	// Starts with a modifier of 0; later calls of `reset_damage_stat` reach it through the list.
	set_additional_projectile_damage(*projectile, 0);
}

void Enemy::set_additional_projectile_damage(EnemyProjectileRotating& projectile, int percent_modifier) const {
	const int wave = RunData::get().current_wave;
	const double base = projectile.damage + projectile.damage_increase_each_wave * (wave - 1);
	projectile.set_damage(EntityService::get().get_final_enemy_damage(base, percent_modifier));
}

int Enemy::get_speed_effect_mods(int player_index) const {
	int mods = Unit::get_speed_effect_mods(player_index);
	if (is_loot) {
		mods += static_cast<int>(
				RunData::get().get_player_effect("loot_alien_speed", _effects_player(player_index)).as_int());
	}
	return mods;
}

void Enemy::_on_hurt(Hitbox& hitbox) {
	const int hitter = hit_player_index_of(hitbox.from.get()).value_or(RunData::DUMMY_PLAYER_INDEX);
	const RunData::RemoveSpeedData& removal = RunData::get().get_remove_speed_data(_effects_player(hitter));
	const double max_speed = static_cast<double>(max_stats.speed);
	// Both percentages refer to the maximum speed, not the current one. With a maximum of 300, a
	// value of 10 and a limit of 25, hits cut the speed by 30 while it is above 225: 300, 270,
	// 240, 210, then no further. The test precedes the cut, so the last step may end under the
	// limit.
	if (removal.value > 0.0 && current_stats.speed > max_speed * (1.0 - removal.max_value / 100.0)) {
		current_stats.speed =
				static_cast<int>(std::trunc(current_stats.speed - max_speed * removal.value / 100.0));
	}
	if (Services::get().debug_flags().one_shot_enemies) {
		take_damage(ONE_SHOT_DAMAGE, TakeDamageArgs(hitter));
	}
}

DamageResult Enemy::take_damage(int value, const TakeDamageArgs& args) {
	const DamageResult result = Unit::take_damage(value, args);
	// Tried after each call, not just after a killing blow, with the `full_value` that `Unit`
	// reports.
	ChallengeService::get().try_complete_challenge("chal_overkill", result.full_value);
	return result;
}

// Works on the current health, so the same percentage yields less as the enemy is worn down. With
// a health of 200, a percentage of 10, a factor of 100 and a divisor of 2 the result is 10;
// fractions are cut off.
int Enemy::_percent_of_health(double percent, double endless_divisor) const {
	return static_cast<int>(std::trunc(current_stats.health * (percent / _get_health_effect_percent_factor()) /
			endless_divisor));
}

// Takes the unit's ordinary result and adds health-based extra damage from the hitbox's effects,
// critical hits and burning. The extra is added last, so the unit's own calculation does not alter
// it.
GetDamageValueResult Enemy::get_damage_value(int dmg_value, int from_player_index, bool armor_applied, bool dodgeable,
		bool is_crit, const Hitbox* hitbox, bool is_burning) {
	GetDamageValueResult result =
			Unit::get_damage_value(dmg_value, from_player_index, armor_applied, dodgeable, is_crit, hitbox, is_burning);
	RunData& run_data = RunData::get();
	// The divisor stays at 1 until the endless factor passes 5; at a factor of 10 it is 2 and
	// halves the extra damage.
	const double endless = std::max(1.0, 0.2 * EndlessRules::get_endless_factor(run_data));
	const double factor = _get_health_effect_percent_factor();
	int extra = 0;
	if (hitbox && from_player_index >= 0) {
		for (const std::shared_ptr<Effect>& effect : hitbox->effects) {
			if (effect && effect->key == "bonus_current_health_damage") {
				extra += _percent_of_health(static_cast<double>(effect->value), endless);
			}
		}
	}
	const int hitter = _effects_player(from_player_index);
	if (is_crit) {
		for (const engine::Variant& pair : run_data.get_player_effect("giant_crit_damage", hitter).as_list()) {
			const engine::VariantList& entry = pair.as_list();
			if (entry.empty()) {
				continue;
			}
			const int amount = _percent_of_health(entry[0].as_real(), endless);
			extra += amount;
			if (hitter != RunData::DUMMY_PLAYER_INDEX) {
				// Only the part that fits into the health left after the base damage is tracked:
				// with 50 health, a hit of 40 and an extra of 20, the tracked value is 10, though
				// the full 20 is dealt.
				const int tracked = std::clamp(amount, 0, std::max(0, current_stats.health - dmg_value));
				run_data.add_tracked_value(hitter, "item_giant_belt", tracked);
			}
		}
	}
	if (is_burning) {
		// The effects are those of the player who set the enemy on fire, which need not be
		// `from_player_index`.
		const int burner = _effects_player(get_burning_player_index());
		const engine::VariantList& pairs = run_data.get_player_effect("burning_enemy_hp_percent_damage", burner).as_list();
		if (!pairs.empty()) {
			// Shares are summed before the fraction is cut off, unlike the critical ones above. At
			// 50 health, two shares of 1 % give 1 together, where each alone would give 0.
			double sum = 0.0;
			for (const engine::Variant& pair : pairs) {
				const engine::VariantList& entry = pair.as_list();
				if (!entry.empty()) {
					sum += entry[0].as_real() / factor;
				}
			}
			const int amount = static_cast<int>(std::trunc(current_stats.health * sum / endless));
			if (burner != RunData::DUMMY_PLAYER_INDEX) {
				run_data.add_tracked_value(burner, "item_greek_fire", amount);
			}
			extra += amount;
		}
	}
	result.value += extra;
	return result;
}

void Enemy::die(const DieArgs& args) {
	if (dead) {
		Unit::die(args); // refuses and says so
		return;
	}
	Unit::die(args);
	// Attack and contact hitbox are stopped in a clean-up too; only the bookkeeping below is left
	// out then.
	if (AttackBehavior* attack = _current_attack_behavior.get()) {
		attack->stop_attack();
	}
	if (_hitbox) {
		_hitbox->disable();
	}
	if (args.cleaning_up) {
		return;
	}
	RunData& run_data = RunData::get();
	if (args.enemy_killed_by_player) {
		if (Unit* killer = _get_player(args.killed_by_player_index)) {
			const int index = args.killed_by_player_index;
			if (std::shared_ptr<ChallengeData> cautious = ChallengeService::get().get_chal("chal_cautious");
					cautious && !cautious->additional_args.empty()) {
				const double far = cautious->additional_args[0].as_real();
				// Distances are compared squared, so the challenge's argument is squared as well.
				if (get_global_position().distance_squared_to(killer->get_global_position()) >= far * far) {
					Services::get().progress_store().add_lifetime_stat("enemies_killed_far_away", 1);
				}
			}
			for (const engine::Variant& entry : run_data.get_player_effect("explode_on_overkill", index).as_list()) {
				const auto* effect = entry.as<ItemExplodingEffect>();
				// The effect's value is a percentage of maximum health: with 100 health and a
				// value of 200, the killing blow has to deal at least 200.
				if (effect && args.killing_blow_dmg_value >= max_stats.health * effect->value / 100.0) {
					CombatRules::handle_explode_effect("explode_on_overkill", get_global_position(), index);
					// One explosion per death is enough: the call gets the effect's key, not this
					// single entry.
					break;
				}
			}
		}
	}
	if (is_loot) {
		// Counts deaths not caused by a player as well. `init` reads this number for the health of
		// later loot enemies.
		++run_data.loot_aliens_killed_this_run;
	}
}

void Enemy::boost(const BoostArgs& boost_args) {
	if (!can_be_boosted) {
		return;
	}
	Unit::boost(boost_args);
	// The resets follow `Unit::boost`. The damage one is this class's override, so contact and
	// projectile damage rise with the boost.
	reset_health_stat(boost_args.hp_boost);
	reset_damage_stat(boost_args.damage_boost);
	reset_speed_stat(boost_args.speed_boost);
}

void Enemy::_on_hit_something(engine::Node*, int) {
	// Slows the enemy after a contact hit by 80 % of its speed, but by at least 200: a speed of
	// 300 gives 240, a speed of 100 gives 200.
	const double slow = std::max(200.0, 0.8 * current_stats.speed);
	add_decaying_speed(-static_cast<int>(std::trunc(slow)), false);
}

std::shared_ptr<engine::Sound> Enemy::load_sound(const std::string& path) const {
	if (path.empty() || !is_inside_tree()) {
		return nullptr;
	}
	engine::AudioServer* audio = get_tree()->get_server<engine::AudioServer>();
	return audio ? audio->load_sound(path) : nullptr;
}

AttackBehavior* Enemy::get_current_attack_behavior() const { return _current_attack_behavior.get(); }

void Enemy::set_current_attack_behavior(AttackBehavior* attack_behavior) {
	AttackBehavior* old = _current_attack_behavior.get();
	// Setting the same behaviour again does not interrupt its attack.
	if (old && old != attack_behavior) {
		old->stop_attack();
	}
	_current_attack_behavior = attack_behavior;
	// These two have to follow each change of `_current_attack_behavior`, or the prefetch in
	// `_physics_process` would aim at the replaced node.
	_attack_behavior_address = attack_behavior;
	_attack_behavior_slot = attack_behavior ? attack_behavior->live_slot() : 0;
}

void Enemy::start_shoot() {
	if (AttackBehavior* attack = _current_attack_behavior.get()) {
		attack->start_shoot();
	}
}

void Enemy::shoot() {
	if (AttackBehavior* attack = _current_attack_behavior.get()) {
		attack->shoot();
	}
}

bool Enemy::is_playing_shoot_animation() const {
	return _animation_player && _animation_player->is_playing() &&
			is_shooting_anim(_animation_player->get_current_animation());
}

void Enemy::_on_AnimationPlayer_animation_finished(std::string anim_name) {
	// "death" is left out so that a dying enemy does not return to idling. The attack is told
	// afterwards, so an animation it starts replaces the idle one.
	if (anim_name != "idle" && anim_name != "death" && _animation_player) {
		_animation_player->set_speed_scale(_idle_playback_speed);
		_animation_player->play("idle");
	}
	if (AttackBehavior* attack = _current_attack_behavior.get()) {
		attack->animation_finished(anim_name);
	}
}

int Enemy::get_charmed_by_player_index() const {
	if (engine::Node* container = get_effect_behaviors()) {
		for (int i = 0; i < container->get_child_count(); ++i) {
			// The first behaviour that is actually charmed decides; -1 stands for none.
			if (const auto* charm = dynamic_cast<const EnemyCharm*>(container->get_child(i)); charm && charm->is_charmed()) {
				return charm->get_charmed_by_player_index();
			}
		}
	}
	return -1;
}

void Enemy::set_charmed(int from_player_index) {
	if (engine::Node* container = get_effect_behaviors()) {
		for (int i = 0; i < container->get_child_count(); ++i) {
			if (auto* charm = dynamic_cast<EnemyCharm*>(container->get_child(i))) {
				charm->charm(from_player_index);
			}
		}
	}
}

void Enemy::_on_enemy_charmed(engine::ObjectRef enemy) {
	// Charming some other enemy changes nothing here; only the loss of the current target calls
	// for a new choice.
	if (enemy.is_valid() && current_target.get() && enemy.id() == current_target.get()->get_instance_id()) {
		update_target();
	}
}

// Connections to earlier targets stay, so the death of one of those also leads to a new choice.
void Enemy::_on_target_died(Entity*, const DieArgs&) { update_target(); }

void Enemy::_on_AttackBehavior_wanted_to_spawn_an_enemy(
		std::shared_ptr<const engine::PackedScene> enemy_scene, engine::Vector2 at_position) {
	// Adds this enemy as the source and its charmer's index, so listeners can tell for whom the
	// summon is.
	wanted_to_spawn_an_enemy.emit(std::move(enemy_scene), at_position, this, get_charmed_by_player_index());
}

} // namespace game
