/*
 * Makes enemy variants, bosses, the neutral unit and the progress bar known to the engine's class
 * registry, with the settings that scene files may give them. The one entry point fetches the
 * shared registry and hands it to two internal helpers, then registers the remaining two types
 * itself. Most settings go through field, which ties a scene name to a data member. Those names
 * are the contract with the scenes: a member can be renamed freely, a string only together with
 * the scenes that use it.
 */
#include "game/entities/units/enemies/register_enemy_kinds.h"

#include "game/entities/units/enemies/boss.h"
#include "game/entities/units/enemies/boss_state.h"
#include "game/entities/units/enemies/buffer/buffer.h"
#include "game/entities/units/enemies/colossus/colossus.h"
#include "game/entities/units/enemies/corrupted_tree/corrupted_tree.h"
#include "game/entities/units/enemies/croc/croc.h"
#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/enemies/fly/fly.h"
#include "game/entities/units/enemies/gargoyle/gargoyle.h"
#include "game/entities/units/enemies/healer/healer.h"
#include "game/entities/units/enemies/invoker/invoker.h"
#include "game/entities/units/enemies/lamprey/lamprey.h"
#include "game/entities/units/enemies/mantis/mantis.h"
#include "game/entities/units/enemies/mom/mom.h"
#include "game/entities/units/enemies/monk/monk.h"
#include "game/entities/units/enemies/patrolling_enemy.h"
#include "game/entities/units/enemies/pivot.h"
#include "game/entities/units/enemies/predator/predator.h"
#include "game/entities/units/enemies/pursuer/pursuer.h"
#include "game/entities/units/enemies/rhino/rhino.h"
#include "game/entities/units/enemies/slasher_egg/slasher_egg.h"
#include "game/entities/units/enemies/spawner/spawner.h"
#include "game/entities/units/enemies/tentacle/tentacle.h"
#include "game/entities/units/neutral/neutral.h"
#include "game/ui/hud/ui_progress_bar.h"

#include "engine/core/class_db.h"

namespace game {

namespace {

// Both template types are deduced from the member pointer: with &Healer::heal, T is Healer and V
// is double. A member of another class than the builder's therefore fails to compile. The pointer
// is captured by value, so the two accessors stay valid after this call returns.
template <class T, class V>
void field(engine::ClassDB::Builder<T>& builder, const char* name, V T::*member) {
	builder.property(
			name, [member](const T& object) { return object.*member; },
			[member](T& object, const V& value) { object.*member = value; });
}

void register_variants(engine::ClassDB& db) {
	auto buffer = db.register_class<Buffer>();
	// The scene name differs from the member: it fills the path string, not the loaded sound. The
	// healer and pursuer entries do the same.
	field(buffer, "boost_sound", &Buffer::boost_sound_path);
	field(buffer, "nb_entities_boosted_at_once", &Buffer::nb_entities_boosted_at_once);
	field(buffer, "boost_cooldown", &Buffer::boost_cooldown);
	field(buffer, "hp_boost", &Buffer::hp_boost);
	field(buffer, "damage_boost", &Buffer::damage_boost);
	field(buffer, "speed_boost", &Buffer::speed_boost);
	field(buffer, "player_hp_boost", &Buffer::player_hp_boost);
	field(buffer, "player_speed_boost", &Buffer::player_speed_boost);
	field(buffer, "player_attack_speed_boost", &Buffer::player_attack_speed_boost);
	field(buffer, "structure_range_boost", &Buffer::structure_range_boost);
	field(buffer, "structure_damage_boost", &Buffer::structure_damage_boost);
	field(buffer, "structure_attack_speed_boost", &Buffer::structure_attack_speed_boost);

	auto healer = db.register_class<Healer>();
	field(healer, "heal_sound", &Healer::heal_sound_path);
	field(healer, "heal", &Healer::heal);
	field(healer, "heal_increase_each_wave", &Healer::heal_increase_each_wave);
	field(healer, "player_heal", &Healer::player_heal);
	field(healer, "player_heal_increase_each_wave", &Healer::player_heal_increase_each_wave);

	auto pursuer = db.register_class<Pursuer>();
	field(pursuer, "boost_sound", &Pursuer::boost_sound_path);
	// Pursuer copies this into its timer during set-up, so a value set later does not reach the
	// timer.
	field(pursuer, "boost_cooldown", &Pursuer::boost_cooldown);
	field(pursuer, "max_boosts", &Pursuer::max_boosts);
	field(pursuer, "speed_on_boost", &Pursuer::speed_on_boost);
	field(pursuer, "damage_on_boost", &Pursuer::damage_on_boost);
	field(pursuer, "size_on_boost", &Pursuer::size_on_boost);
	// With -1, Pursuer neither prepares the alternative movement nor switches to it.
	field(pursuer, "change_movement_behavior_after_x_boosts", &Pursuer::change_movement_behavior_after_x_boosts);
	field(pursuer, "bonus_speed_on_change_movement_behavior", &Pursuer::bonus_speed_on_change_movement_behavior);
	// When false, contact hits leave the count alone, so boosting ends for good at max_boosts.
	field(pursuer, "reset_nb_times_boosted_on_hit", &Pursuer::reset_nb_times_boosted_on_hit);

	// Spawner offers a getter and setter pair instead of a plain member, so field does not fit
	// here.
	db.register_class<Spawner>().property(
			"enemy_to_spawn", &Spawner::get_enemy_to_spawn_path, &Spawner::set_enemy_to_spawn_path);
	db.register_class<SlasherEgg>();
	db.register_class<CorruptedTree>();
	// A named builder is needed wherever field is used, because a temporary cannot bind to its
	// non-const reference.
	auto fly = db.register_class<Fly>();
	field(fly, "proj_chance", &Fly::proj_chance);
	db.register_class<Lamprey>();
	db.register_class<Tentacle>();
	auto patrolling = db.register_class<PatrollingEnemy>();
	field(patrolling, "speed_modification_on_player_detection",
			&PatrollingEnemy::speed_modification_on_player_detection);

	auto pivot = db.register_class<Pivot>();
	// Mind the units: this one is in radians per second, while start_rotation below is in degrees
	// and replaces the node's rotation at set-up.
	field(pivot, "rotation_speed", &Pivot::rotation_speed);
	field(pivot, "start_rotation", &Pivot::start_rotation);
}

// The bosses below Boss add no settings of their own here; their phase speeds and cooldowns are
// fixed in their classes.
void register_bosses(engine::ClassDB& db) {
	auto state = db.register_class<BossState>();
	field(state, "hp_start", &BossState::hp_start);
	field(state, "timer_start", &BossState::timer_start);
	auto boss = db.register_class<Boss>();
	field(boss, "is_elite", &Boss::is_elite);
	field(boss, "state_change_sound", &Boss::state_change_sound_path);
	db.register_class<Colossus>();
	db.register_class<Croc>();
	db.register_class<Gargoyle>();
	db.register_class<Invoker>();
	db.register_class<Mantis>();
	db.register_class<Mom>();
	db.register_class<Monk>();
	db.register_class<Predator>();
	db.register_class<Rhino>();
}

} // namespace

void register_enemy_kinds() {
	engine::ClassDB& db = engine::ClassDB::get();
	register_variants(db);
	register_bosses(db);
	auto neutral = db.register_class<Neutral>();
	field(neutral, "number_of_hits_before_dying", &Neutral::number_of_hits_before_dying);
	// This type registers itself, so its settings are kept with its own code.
	UIProgressBar::register_type(db);
}

} // namespace game
