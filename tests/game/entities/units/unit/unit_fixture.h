/*
 * Builds complete units in a live scene tree and drives them one fixed tick at a time, so tests
 * exercise the real engine loop. SetUp resets the shared game state, seeds the random generators
 * and creates the world node and player list; spawn then adds a unit, places it and initialises it
 * in that order. Behaviour is fed in through ScriptedMovement, SpyBehavior and Source, whose
 * public fields a test sets before the next tick. Hits go through make_hitbox and strike, which
 * depend on the collision layers chosen in make_unit.
 */
#pragma once

#include "game/effect_behaviors/enemy_effect_behavior.h"
#include "game/entities/units/movement_behaviors/movement_behavior.h"
#include "game/entities/units/unit/burning_particles.h"
#include "game/entities/units/unit/stats.h"
#include "game/entities/units/unit/unit.h"
#include "game/overlap/collision_layers.h"
#include "game/overlap/hit_source.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/node_2d.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/scene_tree.h"
#include "engine/core/shape_2d.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace unit_test {

using engine::Vector2;
using game::Hitbox;
using game::Unit;

// With this step a speed of 60 moves a unit 1 px per tick and 300 moves it 5 px, the figures the
// movement tests count on.
constexpr double TICK = 1.0 / 60.0;
constexpr double HURTBOX_RADIUS = 12.0;

// Goes where it is told and heads for the point it is given.
class ScriptedMovement final : public game::MovementBehavior {
	ENGINE_NODE(ScriptedMovement, game::MovementBehavior)
public:
	Vector2 movement;
	std::optional<Vector2> target;
	Vector2 get_movement() override { return movement; }
	std::optional<Vector2> get_target_position() const override { return target; }
};

// Writes every hook it is asked into a shared log.
class SpyBehavior final : public game::EnemyEffectBehavior {
	ENGINE_NODE(SpyBehavior, game::EnemyEffectBehavior)
public:
	// The log is held by reference, so it must outlive the spy and the tree that owns the spy.
	SpyBehavior(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
	game::HitType answer = game::HitType::NORMAL;
	int bonus = 0;
	// -1 means that on_taken_damage has not run yet, or that it ran with no unit.
	int health_seen = -1;

	void on_hurt(Hitbox&) override { _log.push_back(_name + ".on_hurt"); }
	game::HitType on_taken_damage(const game::TakeDamageArgs&) override {
		_log.push_back(_name + ".on_taken_damage");
		// Health is read at the moment of the call, which lets a test tell whether the damage had
		// already been subtracted when the hook ran.
		health_seen = get_unit() ? get_unit()->current_stats.health : -1;
		return answer;
	}
	void on_death(const game::Entity::DieArgs&) override { _log.push_back(_name + ".on_death"); }
	void on_burned(game::BurningType, int from_player_index) override {
		_log.push_back(_name + ".on_burned " + std::to_string(from_player_index));
	}
	int get_bonus_damage(const Hitbox*, int) override { return bonus; }

private:
	std::vector<std::string>& _log;
	std::string _name;
};

// A weapon-like source of hits: credited to a player or to none.
class Source final : public engine::Node2D, public game::HitSource {
	ENGINE_NODE(Source, engine::Node2D)
public:
	std::optional<int> player_index;
	bool structure = false;
	std::vector<int> weapon_hits; // damage reported through on_weapon_hit_something
	std::optional<int> get_hit_player_index() const override { return player_index; }
	bool is_structure() const override { return structure; }
	bool has_on_weapon_hit_something() const override { return true; }
	void on_weapon_hit_something(engine::Node*, int damage_dealt, Hitbox*) override {
		weapon_hits.push_back(damage_dealt);
	}
};

struct UnitSpec {
	int health = 10;
	int speed = 0;
	int armor = 0;
	double armor_increase_each_wave = 0.0;
	// The offset may fall on either side: 20 lets a speed of 100 end up anywhere from 80 to 120.
	int speed_randomization = 0;
	// A fraction of the push that is held back: 0.5 halves it and 1.0 cancels it.
	double knockback_resistance = 0.0;
	double burning_period = 1.0;
	bool frozen = false;
};

// A unit as its scene builds it, with every child the core looks for.
template <class U = Unit>
std::unique_ptr<U> make_unit(const UnitSpec& spec) {
	// The caller owns the result, which is not yet in a tree or initialised; spawn does both.
	auto unit = std::make_unique<U>();
	unit->set_name("Unit");
	// A new Stats object for each unit, so changing one unit's base stats cannot alter another's.
	auto stats = std::make_shared<game::Stats>();
	stats->health = spec.health;
	stats->health_increase_each_wave = 0.0;
	stats->speed = spec.speed;
	stats->damage = 1;
	stats->armor = spec.armor;
	stats->armor_increase_each_wave = spec.armor_increase_each_wave;
	stats->speed_randomization = spec.speed_randomization;
	stats->knockback_resistance = spec.knockback_resistance;
	unit->stats = stats;
	unit->set_freeze_enabled(spec.frozen);
	unit->set_collision_layer(game::collision_layers::ENEMIES);
	unit->set_collision_mask(0);
	auto& animation = unit->add_child(std::make_unique<engine::Node2D>());
	animation.set_name("Animation");
	animation.add_child(std::make_unique<engine::Sprite2D>()).set_name("Sprite");
	auto& player = unit->add_child(std::make_unique<engine::AnimationPlayer>());
	player.set_name("AnimationPlayer");
	auto death = std::make_shared<engine::Animation>();
	death->set_length(0.5);
	// The key sits at the full length of 0.5 s, so death_animation_finished is due at the end of
	// the animation, about 30 ticks after it starts.
	death->add_method_track(".").add_key(0.5, &game::Entity::death_animation_finished);
	player.add_animation("death", death);
	unit->add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(10.0))).set_name("Collision");
	unit->add_child(std::make_unique<engine::Node>()).set_name("EffectBehaviors");
	auto& flash = unit->add_child(std::make_unique<engine::Timer>());
	flash.set_name("FlashTimer");
	flash.wait_time = 0.1;
	auto& hurtbox = unit->add_child(std::make_unique<game::Hurtbox>());
	hurtbox.set_name("Hurtbox");
	hurtbox.set_collision_layer(game::collision_layers::ENEMIES);
	// This must match the layer make_hitbox uses. If the two drift apart, strike still runs its
	// tick but the hurtbox no longer sees the hit.
	hurtbox.set_collision_mask(game::collision_layers::PLAYER_PROJECTILES);
	hurtbox.add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(HURTBOX_RADIUS)))
			.set_name("Collision");
	// movement_of looks this child up by this exact name and type.
	unit->add_child(std::make_unique<ScriptedMovement>()).set_name("MovementBehavior");
	auto& burning_timer = unit->add_child(std::make_unique<engine::Timer>());
	burning_timer.set_name("BurningTimer");
	burning_timer.wait_time = spec.burning_period;
	auto& particles = unit->add_child(std::make_unique<game::BurningParticles>());
	particles.set_name("BurningParticles");
	auto& spread = particles.add_child(std::make_unique<engine::Area2D>());
	spread.set_name("SpreadArea");
	// On layer 0 the area cannot be detected by others; it only looks for the ENEMIES layer, which
	// both the unit's body and its hurtbox are on.
	spread.set_collision_layer(0);
	spread.set_collision_mask(game::collision_layers::ENEMIES);
	spread.add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(100.0))).set_name("Collision");
	return unit;
}

class UnitFixture : public ::testing::Test {
protected:
	void SetUp() override {
		// These objects are shared by the whole test program, so values left by an earlier test
		// would otherwise leak into this one.
		game::Services::reset_for_tests();
		run().reset();
		run().set_player_count(1, true);
		run().current_wave = 1;
		// The engine and the game have separate generators. Both need a fixed seed for random
		// draws to repeat from run to run.
		engine::global_rng().seed(7);
		game::utils().rng().seed(11);
		engine::PhysicsServer2D::of(tree);
		world = &tree.root().add_child(std::make_unique<engine::Node2D>());
		world->set_name("World");
		// Starts empty; spawn passes this same pointer to each unit's init, and spawn_player fills
		// in the entries.
		players = std::make_shared<Unit::PlayerList>();
	}

	game::RunData& run() { return game::run_data(); }

	template <class U = Unit>
	U& spawn(const UnitSpec& spec = {}, Vector2 position = Vector2(), bool init_stats = true) {
		U& unit = world->add_child(make_unit<U>(spec));
		unit.set_position(position);
		unit.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		// Pass false to change the unit's stats first and call init_current_stats from the test.
		if (init_stats) {
			unit.init_current_stats();
		}
		return unit;
	}

	// A player standing in the arena (a plain unit) at player index `index`.
	Unit& spawn_player(Vector2 position, int index = 0) {
		Unit& player = spawn({}, position);
		player.set_collision_layer(game::collision_layers::PLAYERS);
		// Clearing the mask makes the player's hurtbox blind to the PLAYER_PROJECTILES layer that
		// make_hitbox puts its hits on.
		player.get_hurtbox()->set_collision_mask(0);
		// Grows the list just far enough and leaves skipped slots null: index 1 on an empty list
		// gives two entries, the first one null. A larger list is never cut down.
		if (static_cast<int>(players->size()) <= index) {
			players->resize(static_cast<std::size_t>(index) + 1);
		}
		(*players)[static_cast<std::size_t>(index)] = &player;
		return player;
	}

	ScriptedMovement& movement_of(Unit& unit) { return *unit.get_node<ScriptedMovement>("MovementBehavior"); }

	// Spies given the same log but different names show in which order their hooks ran.
	SpyBehavior& add_spy(Unit& unit, std::vector<std::string>& log, const std::string& name) {
		auto& spy = unit.get_effect_behaviors()->add_child(std::make_unique<SpyBehavior>(log, name));
		spy.init(unit);
		return spy;
	}

	Source& add_source(std::optional<int> player_index) {
		// The world owns the source, so the returned reference is good until the node is removed
		// or the tree goes.
		Source& source = world->add_child(std::make_unique<Source>());
		source.player_index = player_index;
		return source;
	}

	// A fresh hit package, not yet in the arena.
	std::unique_ptr<Hitbox> make_hitbox(int damage, engine::Node* from = nullptr) {
		auto hitbox = std::make_unique<Hitbox>();
		hitbox->set_name("Hitbox");
		hitbox->set_collision_layer(game::collision_layers::PLAYER_PROJECTILES);
		hitbox->set_collision_mask(0);
		// The hitbox does no looking of its own; the hurtbox's mask is what finds it.
		hitbox->set_monitoring(false);
		hitbox->add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(4.0)))
				.set_name("Collision");
		hitbox->damage = damage;
		// A plain pointer with no ownership, so the attacker has to stay alive while the hit is in
		// use.
		hitbox->from = from;
		return hitbox;
	}

	// Puts the package on the unit and runs one tick, so the engine's overlap
	// reaches the hurtbox; then the package is freed.
	void strike(Unit& unit, std::unique_ptr<Hitbox> hitbox) {
		Hitbox& placed = world->add_child(std::move(hitbox));
		placed.set_global_position(unit.get_global_position());
		// The whole tree advances, not just the overlap: the unit also moves, its push decays and
		// its timers run for one tick.
		tree.step(TICK);
		// A test must not keep a pointer to the hitbox past this call.
		world->remove_child(placed);
	}

	void ticks(int count) {
		for (int i = 0; i < count; ++i) {
			tree.step(TICK);
		}
	}

	engine::SceneTree tree;
	// Points at a node owned by the tree; set anew in SetUp.
	engine::Node2D* world = nullptr;
	std::shared_ptr<Unit::PlayerList> players;
};

} // namespace unit_test
