/*
 * Checks what happens when a Hitbox, the damage package, overlaps units: who is hit, for how much,
 * who gets the credit and when switching it off takes effect. Most tests spawn a unit through the
 * fixture, configure a hitbox and either strike the unit with it or put it in the world and step
 * the tree. Results are read from signals and from the unit's health. Anything queued, such as a
 * free or a shape switch, shows only after the next tree step, so the order of calls and steps
 * matters throughout.
 */
#include "game/overlap/hitbox.h"

#include "game/effects/burning_data.h"
#include "game/entities/register_entity_types.h"
#include "game/overlap/collision_layers.h"
#include "game/singletons/weapon_service.h"
#include "tests/game/entities/units/unit/unit_fixture.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <string>
#include <vector>

namespace unit_test {
namespace {

using game::Hurtbox;

class HitboxTest : public UnitFixture {
protected:
	// Every hit_something of a package, as "unit name: damage".
	void record_hits(Hitbox& hitbox) {
		// The handler captures this and appends to the shared hits list, so a test with several
		// cases has to clear the list before each one.
		hitbox.hit_something.connect([this](engine::Node* thing, int dealt) {
			hits.push_back(thing->get_name() + ": " + std::to_string(dealt));
		});
	}
	std::vector<std::string> hits;
};

TEST_F(HitboxTest, WhatAnOverlapDoesDependsOnThePackage) {
	struct Case {
		const char* name;
		void (*setup)(Hitbox&, Unit&);
		int health_after;
		std::vector<std::string> hits;
	};
	// Starting from 10 health, the plain package of 7 leaves 3 and reports "Unit: 7". An inactive
	// package or an ignored unit gives no report at all, whereas a package that deals no damage
	// still reports the hit, with 0.
	const Case cases[] = {
			{"plain", [](Hitbox&, Unit&) {}, 3, {"Unit: 7"}},
			{"inactive", [](Hitbox& h, Unit&) { h.active = false; }, 10, {}},
			{"ignoring the unit", [](Hitbox& h, Unit& u) { h.ignored_objects.emplace_back(&u); }, 10, {}},
			{"dealing no damage", [](Hitbox& h, Unit&) { h.deals_damage = false; }, 10, {"Unit: 0"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		hits.clear();
		Unit& unit = spawn({.health = 10});
		int flashes = 0;
		// Counts health_updated: one emission when damage lands, none when health stays at 10,
		// even in the case where a hit of 0 is reported.
		unit.health_updated.connect([&flashes](Unit*, int, int) { ++flashes; });
		auto hitbox = make_hitbox(7);
		hitbox->knockback_amount = 5;
		hitbox->knockback_direction = Vector2(1, 0);
		c.setup(*hitbox, unit);
		record_hits(*hitbox);
		strike(unit, std::move(hitbox));
		EXPECT_EQ(unit.current_stats.health, c.health_after);
		EXPECT_EQ(hits, c.hits);
		EXPECT_EQ(flashes, c.health_after == 10 ? 0 : 1);
		if (c.health_after == 10) {
			EXPECT_EQ(unit.knockback_vector, Vector2());
		}
		// The unit is gone only after the step, so the next case does not find it still standing
		// in the world.
		unit.queue_free();
		tree.step(TICK);
	}
}

TEST_F(HitboxTest, AHitFromAFreedSourceCountsAsNoPlayer) {
	spawn_player(Vector2(-200, 0));
	Source& source = add_source(0);
	Unit& unit = spawn({.health = 10});
	int credited = -5;
	unit.took_damage.connect([&credited](Unit*, int, Vector2, double, bool, bool, bool, bool,
									 const game::TakeDamageArgs& args, game::HitType) {
		credited = args.get_from_player_index();
	});
	// The package is made while its source lives; the source is freed before the strike. Source
	// and player 0 both existed, so the dummy index comes from the freed source and not from a run
	// without players.
	auto hitbox = make_hitbox(2, &source);
	source.queue_free();
	tree.step(TICK);
	strike(unit, std::move(hitbox));
	EXPECT_EQ(credited, game::RunData::DUMMY_PLAYER_INDEX);
}

TEST_F(HitboxTest, DamageIsTrackedForAPlayersSourceOnly) {
	run().tracked_item_effects[0]["item_x"] = 0;
	struct Case {
		const char* name;
		std::optional<int> player_index;
		long long tracked;
	};
	const Case cases[] = {{"a weapon of player 0", 0, 7}, {"an enemy", std::nullopt, 0}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The first case leaves 7 under this key, so the counter goes back to 0 before each
		// strike.
		run().tracked_item_effects[0]["item_x"] = 0;
		Source& source = add_source(c.player_index);
		Unit& unit = spawn({.health = 100});
		auto hitbox = make_hitbox(7, &source);
		hitbox->damage_tracking_key = "item_x";
		strike(unit, std::move(hitbox));
		EXPECT_EQ(run().get_tracked_value("item_x", 0)->as_int(), c.tracked);
	}
}

TEST_F(HitboxTest, SetDamageDropsTheFractionAndTakesTheArgs) {
	Hitbox hitbox;
	hitbox.crit_damage = 3.0;
	hitbox.set_damage(12.9);
	// The fraction is cut towards zero: 12.9 becomes 12, and further down -3.7 becomes -3, where
	// rounding down would give -4.
	EXPECT_EQ(hitbox.damage, 12);
	EXPECT_DOUBLE_EQ(hitbox.crit_chance, 0.0);
	// Called without args, set_damage overwrites the crit_damage of 3.0 set earlier with the
	// default 0.
	EXPECT_DOUBLE_EQ(hitbox.crit_damage, 0.0);
	EXPECT_DOUBLE_EQ(hitbox.accuracy, 1.0);
	ASSERT_NE(hitbox.burning_data, nullptr);
	EXPECT_DOUBLE_EQ(hitbox.burning_data->chance, 0.0);
	EXPECT_FALSE(hitbox.is_healing);

	game::WeaponServiceExplodeArgs explode;
	explode.crit_chance = 0.25;
	explode.crit_damage = 2.5;
	explode.accuracy = 0.8;
	explode.is_healing = true;
	explode.scaling_stats = {{"stat_ranged_damage", 1.0}};
	hitbox.set_damage(-3.7, game::HitboxArgs().set_from_explode_args(explode));
	EXPECT_EQ(hitbox.damage, -3);
	EXPECT_DOUBLE_EQ(hitbox.crit_chance, 0.25);
	EXPECT_DOUBLE_EQ(hitbox.crit_damage, 2.5);
	EXPECT_DOUBLE_EQ(hitbox.accuracy, 0.8);
	EXPECT_TRUE(hitbox.is_healing);
	// The default args brought burning data with chance 0; these explode args carry none, and the
	// old record does not linger.
	EXPECT_EQ(hitbox.burning_data, nullptr);
	EXPECT_EQ(hitbox.scaling_stats.size(), 1u);
}

TEST_F(HitboxTest, ActiveActsAtOnceWhileTheShapeSwitchesAtTheEndOfTheFrame) {
	// Two units under one package in the same tick: what the first hit's handler changes.
	struct Case {
		const char* name;
		bool deactivate;
		std::vector<std::string> hits;
	};
	const Case cases[] = {{"inactive after the first hit", true, {"A: 1"}},
			{"shape switched off after the first hit", false, {"A: 1", "B: 1"}}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		hits.clear();
		Unit& a = spawn({.health = 10}, Vector2(0, 0));
		a.set_name("A");
		Unit& b = spawn({.health = 10}, Vector2(4, 0));
		b.set_name("B");
		// The package at x = 2 sits between units at 0 and 4 and reaches both in one tick.
		// Clearing active in A's handler spares B at once, while disable() only queues the shape
		// switch, so B is still hit in that tick.
		Hitbox& hitbox = world->add_child(make_hitbox(1));
		hitbox.set_position(Vector2(2, 0));
		record_hits(hitbox);
		const bool deactivate = c.deactivate;
		hitbox.hit_something.connect([&hitbox, deactivate](engine::Node*, int) {
			if (deactivate) {
				hitbox.active = false;
			} else {
				hitbox.disable();
			}
		});
		tree.step(TICK);
		EXPECT_EQ(hits, c.hits);
		// Only the disable() case has switched the shape off by the end of the step; clearing
		// active leaves the shape enabled.
		EXPECT_EQ(hitbox.is_disabled(), !c.deactivate);
		hitbox.queue_free();
		a.queue_free();
		b.queue_free();
		tree.step(TICK);
	}
}

TEST_F(HitboxTest, DisableAndEnableWaitForTheEndOfTheFrame) {
	Hitbox& hitbox = world->add_child(make_hitbox(1));
	hitbox.disable();
	// Both calls are merely queued, so is_disabled keeps its old answer until the tree has
	// stepped.
	EXPECT_FALSE(hitbox.is_disabled());
	tree.step(TICK);
	EXPECT_TRUE(hitbox.is_disabled());
	hitbox.enable();
	EXPECT_TRUE(hitbox.is_disabled());
	tree.step(TICK);
	EXPECT_FALSE(hitbox.is_disabled());
}

TEST_F(HitboxTest, ASwitchQueuedForAShapeFreedBeforeTheEndOfTheFrameIsDropped) {
	for (const bool free_the_hitbox : {false, true}) {
		SCOPED_TRACE(free_the_hitbox);
		Hitbox& hitbox = world->add_child(make_hitbox(1));
		hitbox.disable();
		engine::Node* collision = hitbox.get_node<engine::Node>("Collision");
		ASSERT_NE(collision, nullptr);
		// Freed now, so that the queued switch would reach freed memory.
		std::unique_ptr<engine::Node> gone =
				free_the_hitbox ? world->remove_child(hitbox) : hitbox.remove_child(*collision);
		// Destroys the node immediately, unlike queue_free. One pass loses the shape alone, the
		// other the whole hitbox with its shape; the step that follows must get past the pending
		// switch in both.
		gone.reset();
		tree.step(TICK);
		if (!free_the_hitbox) {
			hitbox.queue_free();
			tree.step(TICK);
		}
	}
}

TEST_F(HitboxTest, TheDamageRecordReadsTheEffectScaleOfItsLivePackage) {
	auto hitbox = make_hitbox(1);
	hitbox->effect_scale = 0.4;
	game::TakeDamageArgs args(0, hitbox.get());
	args.base_effect_scale = 0.1;
	EXPECT_DOUBLE_EQ(args.get_effect_scale(), 0.4);
	EXPECT_EQ(args.get_hitbox_as<Hitbox>(), hitbox.get());
	// The args do not keep the package alive. While it lives its own 0.4 wins over the base of
	// 0.1; once it is destroyed the lookup gives null and the base value is used.
	hitbox.reset();
	EXPECT_DOUBLE_EQ(args.get_effect_scale(), 0.1);
	EXPECT_EQ(args.get_hitbox(), nullptr);
}

TEST(CollisionLayers, ScenesNameTheArenasLayers) {
	EXPECT_EQ(game::collision_layers::from_name("players"), 2u);
	EXPECT_EQ(game::collision_layers::from_name("structures"), 2048u);
	engine::LogCapture log;
	const engine::VariantList names{"enemies", "pet_projectiles", "walls"};
	// The names combine as bits, 4 | 1024 = 1028. The unknown "walls" adds nothing and is logged
	// with the label passed in, which is why the capture starts before the call.
	EXPECT_EQ(game::collision_layers::from_names(names, "Hurtbox"), 4u | 1024u);
	EXPECT_TRUE(log.contains("Hurtbox: unknown collision layer \"walls\""));
}

// Two dummies from their scene file stand in a row; a package flies through
// both with the engine's physics. Each is hit once, in the order reached.
TEST_F(HitboxTest, APackageFlyingThroughTwoUnitsHitsEachOnceInTurn) {
	engine::register_core_types();
	engine::register_physics_types();
	game::register_entity_types();
	engine::ResourceLoader loader{test::content_dir()};
	std::string error;
	auto scene = loader.load_as<engine::PackedScene>("scenes/units/test_dummy.json", &error);
	ASSERT_NE(scene, nullptr) << error;
	std::vector<Unit*> dummies;
	std::vector<std::string> calls;
	for (int i = 0; i < 2; ++i) {
		std::unique_ptr<Unit> instance = scene->instantiate_as<Unit>();
		ASSERT_NE(instance, nullptr);
		instance->set_name(i == 0 ? "First" : "Second");
		instance->set_position(Vector2(100.0 + 100.0 * i, 0));
		Unit& dummy = world->add_child(std::move(instance));
		dummy.init(Vector2(-1000, -1000), Vector2(1000, 1000), players);
		dummy.init_current_stats();
		// Writes into the same list as the bullet's handler below, so the final comparison also
		// fixes the order: a unit reports the damage before the package reports the hit.
		dummy.took_damage.connect([&calls](Unit* unit, int value, Vector2, double amount, bool, bool, bool, bool,
										  const game::TakeDamageArgs&, game::HitType) {
			calls.push_back(unit->get_name() + " took " + std::to_string(value) + " push " +
					std::to_string(static_cast<int>(amount)));
		});
		dummies.push_back(&dummy);
	}
	EXPECT_EQ(dummies[0]->get_hurtbox()->get_radius(), 14.0);
	EXPECT_EQ(dummies[0]->get_collision_layer(), game::collision_layers::ENEMIES);
	EXPECT_EQ(dummies[0]->current_stats.health, 20);

	Source& weapon = add_source(0);
	Hitbox& bullet = world->add_child(make_hitbox(6, &weapon));
	bullet.set_knockback(Vector2(1, 0), 4, 0);
	bullet.hit_something.connect([&calls](engine::Node* thing, int dealt) {
		calls.push_back("hit " + thing->get_name() + " " + std::to_string(dealt));
	});
	// Sixty moves of 10 carry the bullet from 0 to 600, past the dummies placed at 100 and 200. A
	// move is shorter than the hurtbox radius of 14, so the bullet cannot jump over one between
	// two ticks.
	for (int i = 0; i < 60; ++i) {
		bullet.translate(Vector2(10, 0)); // 600 px/s
		tree.step(TICK);
	}
	EXPECT_EQ(calls, (std::vector<std::string>{"First took 6 push 4", "hit First 6", "Second took 6 push 4",
							 "hit Second 6"}));
	EXPECT_EQ(dummies[0]->current_stats.health, 14);
	EXPECT_EQ(dummies[1]->current_stats.health, 14);
	EXPECT_GT(dummies[0]->get_position().x, 100.0); // the push moved the body
}

} // namespace
} // namespace unit_test
