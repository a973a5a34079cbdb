/*
 * Fires projectiles through WeaponService and follows them through hits, range limits, shared
 * stats, recycling and deferred spawning. Most tests use still_stats, whose zero speed leaves the
 * projectile where it is, so a test can place it by hand and report hits by emitting the hitbox's
 * signals. Each projectile counts bounces, pierces and range for itself, while projectiles with
 * equal stats point to one shared record. Deferred spawns and freed nodes settle only when the
 * tree steps.
 */
#include "game/projectiles/player_projectile.h"

#include "game/effects/effect.h"
#include "game/effects/null_effect.h"
#include "game/overlap/hitbox.h"
#include "game/projectiles/particle_accelerator_projectile.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "tests/game/weapons/combat_fixture.h"

#include "engine/core/sprite_2d.h"

#include <cmath>
#include <numbers>

namespace combat_test {
namespace {

using game::PlayerProjectile;
using game::RangedWeaponStats;
using game::Unit;
using game::WeaponService;
using game::WeaponServiceSpawnProjectileArgs;

class PlayerProjectileTest : public CombatFixture {
protected:
	PlayerProjectile& fire(const RangedWeaponStats& stats, double direction = 0.0,
			WeaponServiceSpawnProjectileArgs args = {}, engine::Node* from = nullptr) {
		// Spawns at the origin, so a position set later on the x axis is also the distance flown.
		engine::Node* made = WeaponService::get().spawn_projectile(Vector2(), stats, direction, from, args);
		auto* projectile = dynamic_cast<PlayerProjectile*>(made);
		EXPECT_NE(projectile, nullptr);
		return *projectile;
	}
	static RangedWeaponStats still_stats() {
		RangedWeaponStats stats;
		stats.projectile_speed = 0;
		stats.max_range = 400;
		stats.damage = 20;
		return stats;
	}
	// The hit report the unit sends last for every overlap.
	static void hit(PlayerProjectile& projectile, engine::Node* thing, bool critical = false) {
		// The critical report goes first: an effect that grants a pierce on a crit must have acted
		// before the plain hit decides whether the projectile ends.
		if (critical) {
			projectile.get_hitbox()->emit_critically_hit_something(thing, 1);
		}
		projectile.get_hitbox()->emit_hit_something(thing, 1);
	}
};

TEST_F(PlayerProjectileTest, BouncesGoFirstThenPiercesEachLosingDamage) {
	struct Case {
		int bounce;
		int piercing;
		int damage;
		std::vector<int> damage_after_each_hit; // -1: the projectile ended on that hit
	};
	// First row: two bounces and then one pierce halve the damage, 20 to 10, 5 and 2 with the
	// fraction dropped, and the fourth hit ends it. Second row: a damage of 1 does not fall below
	// 1. Third row: a damage of 0 stays 0 and is not lifted to 1.
	const Case cases[] = {
			{2, 1, 20, {10, 5, 2, -1}},
			{0, 2, 1, {1, 1, -1}},
			{0, 1, 0, {0, -1}},
			{0, 0, 20, {-1}},
	};
	Unit& first = spawn({}, Vector2(500, 0));
	Unit& second = spawn({}, Vector2(-500, 0));
	for (const Case& c : cases) {
		SCOPED_TRACE(c.damage);
		RangedWeaponStats stats = still_stats();
		stats.bounce = c.bounce;
		stats.piercing = c.piercing;
		stats.damage = c.damage;
		stats.bounce_dmg_reduction = 0.5;
		stats.piercing_dmg_reduction = 0.5;
		PlayerProjectile& projectile = fire(stats);
		for (std::size_t i = 0; i < c.damage_after_each_hit.size(); ++i) {
			ASSERT_FALSE(projectile.to_be_destroyed) << i;
			// Alternates the targets because the last thing hit is on the ignore list; each hit
			// must replace that entry rather than add to it.
			Unit& target = i % 2 == 0 ? first : second;
			hit(projectile, &target);
			ASSERT_EQ(projectile.get_hitbox()->ignored_objects.size(), 1u);
			EXPECT_EQ(projectile.get_hitbox()->ignored_objects[0].get(), &target); // only the last thing hit
			if (c.damage_after_each_hit[i] < 0) {
				EXPECT_TRUE(projectile.to_be_destroyed);
				EXPECT_FALSE(projectile.get_hitbox()->active);
			} else {
				EXPECT_EQ(projectile.get_damage(), c.damage_after_each_hit[i]) << i;
			}
		}
		projectile.queue_free();
		tree.step(TICK);
	}
}

TEST_F(PlayerProjectileTest, ARangeLimitEndsItUntilItBounces) {
	struct Case {
		bool bounced;
		bool manual_aim;
		double limit; // 400 + the extra distance
		bool deferred = false;
	};
	Carrier& carrier = spawn_carrier(); // credits the projectile to player 0, whose aim setting counts
	// The allowance beyond the range of 400 is 100, or 50 with manual aim, hence limits of 500 and
	// 450. After a bounce the limit no longer applies, whether the spawn was immediate or
	// deferred.
	for (const Case& c : {Case{false, false, 500}, Case{false, true, 450}, Case{true, false, 500},
				 Case{false, false, 500, true}, Case{true, false, 500, true}}) {
		SCOPED_TRACE(testing::Message() << c.limit << (c.deferred ? " deferred" : ""));
		const bool bounced = c.bounced;
		game::Services::get().settings().manual_aim = c.manual_aim;
		RangedWeaponStats stats = still_stats();
		stats.bounce = bounced ? 1 : 0;
		WeaponServiceSpawnProjectileArgs args;
		args.deferred = c.deferred;
		PlayerProjectile& projectile = fire(stats, 0.0, args, &carrier);
		if (c.deferred) {
			tree.step(TICK); // filled at the end of the frame
		}
		if (bounced) {
			hit(projectile, nullptr);
			// The bounce may have set the projectile moving, so it is stopped again; otherwise it
			// would drift from the positions placed below.
			projectile.velocity = Vector2();
		}
		engine::NodeRef<PlayerProjectile> ref = &projectile;
		// A projectile past its range may be marked for destruction or already freed, and either
		// counts as ended.
		const auto ended = [&ref] { return ref.get() == nullptr || ref.get()->to_be_destroyed; };
		// One pixel inside the limit must survive a tick, one pixel outside must not.
		projectile.set_position(Vector2(c.limit - 1, 0));
		tree.step(TICK);
		EXPECT_FALSE(ended());
		projectile.set_position(Vector2(c.limit + 1, 0));
		tree.step(TICK);
		EXPECT_EQ(ended(), !bounced);
		// A bounced projectile is still alive here and is removed before the next case.
		if (PlayerProjectile* left = ref.get()) {
			left->queue_free();
		}
		tree.step(TICK);
	}
}

TEST_F(PlayerProjectileTest, StatsGivenLaterBringTheirRange) {
	PlayerProjectile& projectile = fire(still_stats()); // range 400
	auto shorter = std::make_shared<RangedWeaponStats>(still_stats());
	shorter->max_range = 100;
	// The new record must replace the range taken over at the spawn; otherwise the projectile
	// would still live at 201.
	projectile.set_weapon_stats(shorter);
	engine::NodeRef<PlayerProjectile> ref = &projectile;
	const auto ended = [&ref] { return ref.get() == nullptr || ref.get()->to_be_destroyed; };
	projectile.set_position(Vector2(199, 0));
	tree.step(TICK);
	EXPECT_FALSE(ended());
	projectile.set_position(Vector2(201, 0)); // past 100 + 100, well within 400 + 100
	tree.step(TICK);
	EXPECT_TRUE(ended());
}

TEST_F(PlayerProjectileTest, ShotsOfEqualStatsShareOneRecordButPierceAndBounceOnTheirOwn) {
	RangedWeaponStats stats = still_stats();
	stats.piercing = 1;
	stats.bounce = 1;
	PlayerProjectile& first = fire(stats);
	PlayerProjectile& second = fire(stats);
	// Equal stats lead to the same record, and that record is not the caller's own object, so the
	// test can go on changing stats.
	EXPECT_EQ(first.get_weapon_stats(), second.get_weapon_stats());
	EXPECT_NE(first.get_weapon_stats(), &stats);

	Unit& target = spawn({}, Vector2(300, 0));
	hit(first, &target); // the bounce
	hit(first, &target); // the pierce
	EXPECT_EQ(first.get_bounce(), 0);
	EXPECT_EQ(first.get_piercing(), 0);
	// The bounce lifts the range to 99999 on this projectile alone; the second shot keeps 400.
	EXPECT_EQ(first.get_max_range(), 99999.0);
	EXPECT_EQ(second.get_bounce(), 1);
	EXPECT_EQ(second.get_piercing(), 1);
	EXPECT_EQ(second.get_max_range(), 400.0);
	EXPECT_EQ(first.get_weapon_stats()->piercing, 1); // the shared record is never changed
	EXPECT_EQ(first.get_weapon_stats()->max_range, 400);

	// A change of the same record between two shots reaches only the later one.
	const struct {
		const char* field;
		void (*change)(RangedWeaponStats&);
	} changes[] = {
			{"damage", [](RangedWeaponStats& s) { s.damage += 1; }},
			{"piercing", [](RangedWeaponStats& s) { s.piercing += 1; }},
			{"scaling_stats", [](RangedWeaponStats& s) { s.scaling_stats.emplace_back("stat_ranged_damage", 1.0); }},
			{"projectile_scene", [](RangedWeaponStats& s) { s.projectile_scene = "scenes/projectiles/bolt_projectile.json"; }},
	};
	// The changes add up, since stats is not restored between rounds. Each round compares a shot
	// fired just before a change with one fired just after: they need different records, each
	// equal to the stats at its own moment of firing.
	for (const auto& c : changes) {
		SCOPED_TRACE(c.field);
		const RangedWeaponStats before = stats;
		PlayerProjectile& earlier = fire(stats);
		c.change(stats);
		PlayerProjectile& later = fire(stats);
		EXPECT_NE(earlier.get_weapon_stats(), later.get_weapon_stats());
		EXPECT_TRUE(*earlier.get_weapon_stats() == before);
		EXPECT_TRUE(*later.get_weapon_stats() == stats);
	}
}

TEST_F(PlayerProjectileTest, ACriticalHitGivesItsExtraPierceToThatVeryHit) {
	RangedWeaponStats stats = still_stats();
	stats.piercing = 0;
	auto pierce = std::make_shared<game::NullEffect>();
	pierce->key = "pierce_on_crit";
	pierce->value = 1;
	WeaponServiceSpawnProjectileArgs args;
	args.effects = {pierce};
	PlayerProjectile& projectile = fire(stats, 0.0, args);
	Unit& target = spawn({}, Vector2(300, 0));
	// With no pierce of its own, the projectile would end on this hit. The crit turns the effect's
	// value of 1 into one pierce, which the same hit then spends, and the used-up effect leaves
	// the list.
	hit(projectile, &target, true);
	EXPECT_FALSE(projectile.to_be_destroyed);
	EXPECT_TRUE(projectile.get_hitbox()->effects.empty());
	EXPECT_EQ(pierce->value, 1); // the projectile worked on its own copy
	// An ordinary hit grants nothing and no pierce is left, so this one ends the projectile.
	hit(projectile, &target);
	EXPECT_TRUE(projectile.to_be_destroyed);
}

TEST_F(PlayerProjectileTest, AStillProjectileFacesRightAndATurningOneTurnsTheSameWayAtAnySpeed) {
	// The direction of 2.0 is ignored because the speed is zero.
	PlayerProjectile& still = fire(still_stats(), 2.0);
	EXPECT_EQ(still.get_rotation(), 0.0);
	EXPECT_EQ(still.velocity, Vector2());
	for (int speed : {3, -1}) {
		PlayerProjectile& turning = fire(still_stats(), 0.0);
		turning.rotation_speed = speed;
		tree.step(TICK);
		tree.step(TICK);
		// Each tick turns it by 25 degrees, 50 in total or about 0.873 radians, for a
		// rotation_speed of 3 as well as -1: neither size nor sign changes the turn.
		EXPECT_NEAR(turning.get_rotation(), 2 * 25.0 * std::numbers::pi / 180.0, 1e-9) << speed;
	}
}

TEST_F(PlayerProjectileTest, ARecyclableProjectileIsHandedBackOnce) {
	PlayerProjectile& projectile = fire(still_stats());
	projectile.to_be_recycled = true;
	int handed_back = 0;
	projectile.available.connect([&handed_back](engine::Node*) { ++handed_back; });
	Unit& target = spawn({}, Vector2(300, 0));
	// With no bounce or pierce the first hit already hands the projectile back; the second must
	// not emit available again.
	hit(projectile, &target);
	hit(projectile, &target);
	EXPECT_EQ(handed_back, 1);
	EXPECT_TRUE(projectile.recycled);
	EXPECT_TRUE(projectile.get_hitbox()->active); // its owner takes it out
}

TEST_F(PlayerProjectileTest, ADeferredSpawnIsFilledAtTheEndOfTheFrameWithTheStatsOfTheCall) {
	RangedWeaponStats stats = still_stats();
	stats.damage = 7;
	stats.projectile_speed = 100;
	WeaponServiceSpawnProjectileArgs args;
	args.deferred = true;
	args.damage_tracking_key = "item_tracked";
	// The call returns the node before it is in the tree. Damage, position, rotation and tracking
	// key are filled in at the end of the frame from what was passed here.
	engine::Node* made = WeaponService::get().spawn_projectile(Vector2(30, 40), stats, std::numbers::pi / 2, nullptr, args);
	auto* projectile = dynamic_cast<PlayerProjectile*>(made);
	ASSERT_NE(projectile, nullptr);
	EXPECT_FALSE(projectile->is_inside_tree());
	stats.damage = 99; // later changes of the caller's record do not reach it
	tree.step(TICK);
	ASSERT_TRUE(projectile->is_inside_tree());
	EXPECT_EQ(projectile->get_damage(), 7);
	EXPECT_EQ(projectile->get_weapon_stats()->damage, 7);
	EXPECT_EQ(projectile->spawn_position, Vector2(30, 40));
	EXPECT_EQ(projectile->get_hitbox()->damage_tracking_key, "item_tracked");
	EXPECT_NEAR(projectile->get_rotation(), std::numbers::pi / 2, 1e-9);
}

TEST_F(PlayerProjectileTest, AutoTargetingWithoutAnEnemyKeepsTheGivenDirection) {
	Unit& unit = spawn({}, Vector2(10, 10));
	RangedWeaponStats stats = still_stats();
	// The speed must not be zero: a still projectile faces right whatever its direction, and the
	// rotation of 1.0 could not be checked.
	stats.projectile_speed = 100;
	engine::Node* made =
			WeaponService::get().manage_special_spawn_projectile(unit, stats, 1.0, true, nullptr, nullptr);
	tree.step(TICK);
	auto* projectile = dynamic_cast<PlayerProjectile*>(made);
	ASSERT_NE(projectile, nullptr);
	EXPECT_NEAR(projectile->get_rotation(), 1.0, 1e-9);
	EXPECT_EQ(projectile->spawn_position, Vector2(10, 10));
}

TEST_F(PlayerProjectileTest, TheAcceleratorBeamSpansItsRange) {
	// Fixes the texture size at 40 by 10 before the beam is fired. With range R = 200 and width w
	// = 40 the hitbox scale is 280 / 40 = 7, starting one width behind at -40, and the end piece
	// sits at R + w = 240.
	game::Utils::get().set_texture_size_source([](const engine::TextureRef&) { return Vector2(40, 10); });
	RangedWeaponStats stats = still_stats();
	stats.max_range = 200;
	stats.projectile_scene = "scenes/projectiles/particle_accelerator_projectile.json";
	// Casting to a reference throws if the scene makes another type, which fails the test on the
	// spot.
	auto& beam = dynamic_cast<game::ParticleAcceleratorProjectile&>(fire(stats));
	EXPECT_DOUBLE_EQ(beam.get_sprite()->get_scale().x, 5.0);               // 200 / 40
	EXPECT_DOUBLE_EQ(beam.get_hitbox()->get_scale().x, (200.0 + 80) / 40); // (R + 2w) / w
	EXPECT_DOUBLE_EQ(beam.get_hitbox()->get_position().x, -40.0);
	EXPECT_DOUBLE_EQ(beam.get_node<engine::Node2D>("EndContainer")->get_position().x, 240.0);
	EXPECT_DOUBLE_EQ(beam.get_node<engine::Node2D>("Contents")->get_position().x, 40.0);
	stats.max_range = 10; // shorter than one texture: never shrunk
	auto& short_beam = dynamic_cast<game::ParticleAcceleratorProjectile&>(fire(stats));
	// 10 / 40 would give 0.25, but the scale is held at 1.
	EXPECT_DOUBLE_EQ(short_beam.get_sprite()->get_scale().x, 1.0);
}

} // namespace
} // namespace combat_test
