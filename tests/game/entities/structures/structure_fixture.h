/*
 * Builds structures without scene files and records what they ask the combat rules to make.
 * `make_structure` assembles the child nodes, `place` gives the structure its data and puts it
 * into the world, and the service then reports shots and blasts to `SpyHooks` instead of creating
 * nodes. Tests read the result through `spy`, which `SetUp` points at the hooks it has just
 * installed. The world owns what is placed; callers hold references.
 */
#pragma once

#include "tests/game/entities/units/unit/unit_fixture.h"

#include "game/effects/items/structure_effect.h"
#include "game/effects/items/turret_effect.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/entities/structures/turret.h"
#include "game/entities/units/enemies/enemy.h"
#include "game/singletons/combat_node_hooks.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/area_2d.h"

#include <memory>
#include <string>
#include <vector>

namespace structure_test {

using engine::Vector2;
using unit_test::TICK;

// Records what the rules asked the combat nodes to make; makes nothing.
class SpyHooks final : public game::CombatNodeHooks {
public:
	// Damage and spread are copied out, because the stats arrive by reference and a turret may
	// switch to other stats between shots.
	struct Shot {
		Vector2 position;
		double direction = 0.0;
		int damage = 0;
		double spread = 0.0;
		engine::Node* from = nullptr;
		game::WeaponServiceSpawnProjectileArgs args;
	};
	struct Blast {
		double scale = 1.0;
		game::WeaponServiceExplodeArgs args;
	};
	std::vector<Shot> shots;
	std::vector<Blast> blasts;

	engine::Node* spawn_projectile(Vector2 position, const game::RangedWeaponStats& stats, double direction,
			engine::Node* from, const game::WeaponServiceSpawnProjectileArgs& args) override {
		// There is no node to hand back, so the caller gets null and has to manage without a
		// projectile.
		shots.push_back({position, direction, stats.damage, stats.projectile_spread, from, args});
		return nullptr;
	}
	engine::Node* explode(const game::ExplodingEffect& effect, const game::WeaponServiceExplodeArgs& args) override {
		blasts.push_back({effect.scale, args});
		return nullptr;
	}
};

// A turret's stats record as an effect writes it.
inline engine::VariantMap turret_stats(int damage = 10, int cooldown = 60, int max_range = 400) {
	// `scaling_stats` is a list of pairs, stat name and weight, so a single stat still needs two
	// nested lists.
	return engine::VariantMap{{"type", "ranged"}, {"damage", damage}, {"cooldown", cooldown}, {"accuracy", 1.0},
			{"min_range", 0}, {"max_range", max_range}, {"nb_projectiles", 1}, {"projectile_spread", 0.0},
			{"scaling_stats", engine::VariantList{engine::VariantList{"stat_engineering", 1.0}}}};
}

inline std::shared_ptr<game::TurretEffect> turret_effect(engine::VariantMap stats = turret_stats()) {
	auto effect = std::make_shared<game::TurretEffect>();
	effect->key = "structure_turret";
	effect->value = 1;
	effect->stats = std::move(stats);
	effect->tracking_key = "item_turret";
	return effect;
}

// The children a structure scene gives: a body shape, `Animation/Sprite`,
// `Animation/Muzzle`, an animation player, and for turrets a `Range` that
// sees enemies and a one-second "shoot" calling shoot() halfway.
template <class T>
std::unique_ptr<T> make_structure(bool with_range = true) {
	// The names given below are the paths by which the children are looked up, such as
	// `Animation/Sprite`; a renamed node would not be found.
	auto structure = std::make_unique<T>();
	structure->set_name("Structure");
	// On the structure layer with mask 0, the body can be detected but looks for nothing. `Range`
	// is the reverse: no layer of its own and a mask for enemies.
	structure->set_collision_layer(game::collision_layers::STRUCTURES);
	structure->set_collision_mask(0);
	auto& animation = structure->add_child(std::make_unique<engine::Node2D>());
	animation.set_name("Animation");
	auto& sprite = animation.add_child(std::make_unique<engine::Sprite2D>());
	sprite.set_name("Sprite");
	sprite.set_position(Vector2(0, -20));
	auto& muzzle = animation.add_child(std::make_unique<engine::Node2D>());
	muzzle.set_name("Muzzle");
	muzzle.set_position(Vector2(0, -30));
	structure->add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(10.0)))
			.set_name("Collision");
	auto& player = structure->add_child(std::make_unique<engine::AnimationPlayer>());
	player.set_name("AnimationPlayer");
	// Decided at compile time, because `&game::Turret::shoot` can be called only on types derived
	// from `Turret`.
	if constexpr (std::is_base_of_v<game::Turret, T>) {
		auto shoot = std::make_shared<engine::Animation>();
		shoot->set_length(1.0);
		shoot->add_method_track(".").add_key(0.5, &game::Turret::shoot);
		player.add_animation("shoot", shoot);
		if (with_range) {
			auto& range = structure->add_child(std::make_unique<engine::Area2D>());
			range.set_name("Range");
			range.set_collision_layer(0);
			range.set_collision_mask(game::collision_layers::ENEMIES);
			// Radius 1.0 is a placeholder; the turret's `max_range` decides how far it sees.
			range.add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(1.0)))
					.set_name("Collision");
		}
	}
	return structure;
}

class StructureFixture : public unit_test::UnitFixture {
protected:
	void SetUp() override {
		UnitFixture::SetUp();
		auto hooks = std::make_unique<SpyHooks>();
		// The raw pointer is taken before the move. The service owns the hooks from then on, and
		// `spy` is good only while they stay installed.
		spy = hooks.get();
		game::WeaponService::get().set_node_hooks(std::move(hooks));
	}

	// Placed, given its data and set up, as the spawner does.
	template <class T = game::Turret>
	T& place(const game::StructureEffect& data, Vector2 position = Vector2(), int player_index = 0) {
		// The order counts: player, position and data are set while the structure is still outside
		// the world, and `init` follows once it is a child.
		std::unique_ptr<T> made = make_structure<T>();
		made->player_index = player_index;
		made->set_position(position);
		made->set_data(data);
		T& structure = world->add_child(std::move(made));
		structure.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return structure;
	}

	// An enemy of the arena standing still at `position`.
	game::Enemy& enemy_at(Vector2 position, int health = 100) {
		unit_test::UnitSpec spec;
		spec.health = health;
		return spawn<game::Enemy>(spec, position);
	}

	SpyHooks* spy = nullptr;
};

} // namespace structure_test
