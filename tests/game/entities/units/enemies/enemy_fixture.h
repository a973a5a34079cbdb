/*
 * Builds enemies in code for tests, with the children and numbers a test needs, and puts them into
 * the fixture's world. make_enemy() only assembles a detached enemy; spawn_enemy() adds it to the
 * world, places it and runs init(), which already picks a target from the shared players list.
 * Players therefore have to be spawned before an enemy that should have a target from the start.
 */
#pragma once

#include "tests/game/entities/units/unit/unit_fixture.h"

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"
#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/enemies/enemy_charm.h"

#include <memory>

namespace enemy_test {

using namespace unit_test;
using game::AttackBehavior;
using game::Enemy;

// Counts the enemy's target choices and stands in for a charm behaviour.
class TargetSpy final : public game::EnemyEffectBehavior, public game::EnemyCharm {
	ENGINE_NODE(TargetSpy, game::EnemyEffectBehavior)
public:
	int choices = 0;
	bool charmed = false;
	int charmed_by = -1;
	void update_target() override { ++choices; }
	bool is_charmed() const override { return charmed; }
	int get_charmed_by_player_index() const override { return charmed_by; }
	void charm(int from_player_index) override {
		charmed = true;
		charmed_by = from_player_index;
	}
};

struct EnemySpec {
	int health = 100;
	int speed = 0;
	int damage = 10;
	bool loot = false;
};

// An enemy as its scene builds it: a unit's children, the contact hitbox
// (enemy projectile layer, found by the players' hurtboxes) and the attack.
template <class E = Enemy>
std::unique_ptr<E> make_enemy(const EnemySpec& spec, std::unique_ptr<AttackBehavior> attack) {
	std::unique_ptr<E> enemy = make_unit<E>({.health = spec.health, .speed = spec.speed});
	// The enemy holds its stats as const, so the cast is what lets the damage be written here,
	// before init() runs.
	auto stats = std::const_pointer_cast<game::Stats>(enemy->stats);
	stats->damage = spec.damage;
	stats->damage_increase_each_wave = 0.0;
	enemy->set_name("Enemy");
	enemy->is_loot = spec.loot;
	auto& hitbox = enemy->add_child(std::make_unique<Hitbox>());
	hitbox.set_name("Hitbox");
	hitbox.set_collision_layer(game::collision_layers::ENEMY_PROJECTILES);
	// With an empty mask and no monitoring the hitbox detects nothing itself.
	hitbox.set_collision_mask(0);
	hitbox.set_monitoring(false);
	hitbox.add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(10.0))).set_name("Collision");
	// A null attack gets a plain AttackBehavior, so the child of that name exists in either case.
	if (!attack) {
		attack = std::make_unique<AttackBehavior>();
	}
	attack->set_name("AttackBehavior");
	enemy->add_child(std::move(attack));
	return enemy;
}

class EnemyFixture : public UnitFixture {
protected:
	void SetUp() override {
		UnitFixture::SetUp();
		tree.set_current_scene(world);
		world->add_child(std::make_unique<engine::Node2D>()).set_name("Projectiles");
		game::Services::get().attach_scene_tree(&tree);
	}

	template <class E = Enemy>
	E& spawn_enemy(const EnemySpec& spec = {}, Vector2 position = Vector2(),
			std::unique_ptr<AttackBehavior> attack = nullptr) {
		E& enemy = world->add_child(make_enemy<E>(spec, std::move(attack)));
		// The position is set before init(), because the choice of target there goes by distance.
		enemy.set_position(position);
		enemy.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return enemy;
	}

	TargetSpy& add_target_spy(Enemy& enemy) {
		// The spy joins after spawn_enemy() has run init(), so its count starts at 0 and leaves
		// out that first choice.
		auto& spy = enemy.get_effect_behaviors()->add_child(std::make_unique<TargetSpy>());
		spy.init(enemy);
		return spy;
	}

	// A stand-in player whose hurtbox is reached by enemy hitboxes.
	Unit& spawn_hurt_player(Vector2 position, int index = 0, int health = 100) {
		Unit& player = spawn({.health = health}, position);
		player.set_collision_layer(game::collision_layers::PLAYERS);
		player.get_hurtbox()->set_collision_layer(game::collision_layers::PLAYERS);
		player.get_hurtbox()->set_collision_mask(game::collision_layers::ENEMY_PROJECTILES);
		// The list grows to fit the index: index 1 on an empty list makes two slots and leaves
		// slot 0 null.
		if (static_cast<int>(players->size()) <= index) {
			players->resize(static_cast<std::size_t>(index) + 1);
		}
		(*players)[static_cast<std::size_t>(index)] = &player;
		return player;
	}

	engine::Node* projectiles() { return world->get_node_or_null("Projectiles"); }
};

} // namespace enemy_test
