/*
 * Tests the rules shared by enemies: whom they target, when their contact hitbox hurts, how hits
 * and boosts change their stats, and what a death sets off. Each test spawns its units through the
 * fixture, then drives them with ticks, strikes or direct calls and reads the result from public
 * state, signals or a TargetSpy. Enemies have speed 0 unless a test asks for more, so distances
 * change only when a test moves a unit. Waves, player count and effects are set on run() before
 * the step that reads them.
 */
#include "tests/game/entities/units/enemies/enemy_fixture.h"

#include "game/effects/effect.h"
#include "game/effects/items/item_exploding_effect.h"
#include "game/singletons/combat_node_hooks.h"
#include "game/singletons/weapon_service.h"

#include <cmath>

namespace enemy_test {
namespace {

using EnemyTargeting = EnemyFixture;
using EnemyContact = EnemyFixture;
using EnemyDamage = EnemyFixture;
using EnemyDeath = EnemyFixture;

TEST_F(EnemyTargeting, SoloChoosesOnlyAtInitOnTheTargetsDeathAndOnCharm) {
	Unit& player = spawn_player(Vector2(100, 0));
	Enemy& enemy = spawn_enemy();
	TargetSpy& spy = add_target_spy(enemy);
	EXPECT_EQ(enemy.get_target(), &player);
	// Sixty ticks are four of the periods used with two players, yet a lone player is not weighed
	// again.
	ticks(60);
	EXPECT_EQ(spy.choices, 0);

	// The test connects the handler itself, then emits the signal for a unit that is not the
	// target and for one that is.
	run().enemy_charmed.connect(&enemy, &Enemy::_on_enemy_charmed);
	Unit& other = spawn({}, Vector2(50, 0));
	run().enemy_charmed.emit(engine::ObjectRef(&other));
	EXPECT_EQ(spy.choices, 0); // not its target
	run().enemy_charmed.emit(engine::ObjectRef(&player));
	EXPECT_EQ(spy.choices, 1);

	// The death makes the enemy choose again, which the spy counts, but with nobody alive the old
	// target is kept.
	player.die();
	EXPECT_EQ(spy.choices, 2);
	EXPECT_EQ(enemy.get_target(), &player); // every player dead: the target stays
}

TEST_F(EnemyTargeting, TwoPlayersAreWeighedEveryFifteenTicksNearestFirst) {
	run().set_player_count(2);
	Unit& first = spawn_player(Vector2(100, 0), 0);
	Unit& second = spawn_player(Vector2(300, 0), 1);
	Enemy& enemy = spawn_enemy();
	TargetSpy& spy = add_target_spy(enemy);
	EXPECT_EQ(enemy.get_target(), &first);
	// The second player is now 50 px away against 100 px for the first, but the change has to wait
	// for the next weighing.
	second.set_position(Vector2(50, 0));
	ticks(14);
	EXPECT_EQ(spy.choices, 0);
	EXPECT_EQ(enemy.get_target(), &first);
	// The fifteenth tick since the spawn is the one that weighs the players; the following choice
	// comes 15 ticks later.
	ticks(1);
	EXPECT_EQ(spy.choices, 1);
	EXPECT_EQ(enemy.get_target(), &second);
	ticks(15);
	EXPECT_EQ(spy.choices, 2);
}

TEST_F(EnemyTargeting, ATieGoesToTheFirstPlayerAndDeadPlayersAreSkipped) {
	run().set_player_count(2);
	// Both players stand 100 px from the enemy at the origin, so only their order in the list can
	// decide.
	Unit& first = spawn_player(Vector2(-100, 0), 0);
	Unit& second = spawn_player(Vector2(100, 0), 1);
	Enemy& enemy = spawn_enemy();
	EXPECT_EQ(enemy.get_target(), &first);
	first.die();
	EXPECT_EQ(enemy.get_target(), &second); // the target's death chose again
	second.die();
	// An explicit choice with no living player also leaves the last target in place.
	enemy.update_target();
	EXPECT_EQ(enemy.get_target(), &second);
}

TEST_F(EnemyTargeting, SwitchingBackAndForthListensOnceToEachTargetsDeath) {
	run().set_player_count(2);
	Unit& first = spawn_player(Vector2(100, 0), 0);
	Unit& second = spawn_player(Vector2(300, 0), 1);
	Enemy& enemy = spawn_enemy();
	// Taken while the enemy already listens to the first player, so its own connection is part of
	// the baseline.
	const std::size_t first_before = first.died.connection_count();
	for (int round = 0; round < 3; ++round) {
		second.set_position(Vector2(50, 0));
		// One full period of 15 ticks is enough for exactly one weighing, so each round switches
		// there and back once.
		ticks(15);
		ASSERT_EQ(enemy.get_target(), &second);
		second.set_position(Vector2(300, 0));
		ticks(15);
		ASSERT_EQ(enemy.get_target(), &first);
	}
	// The first player is the target again, as at the start. A connection left behind on each
	// switch would make the count three higher after three rounds.
	EXPECT_EQ(first.died.connection_count(), first_before);
	second.set_position(Vector2(50, 0));
	ticks(15);
	ASSERT_EQ(enemy.get_target(), &second);
	second.die(); // still heard after the switches: chooses again at once
	EXPECT_EQ(enemy.get_target(), &first);
}

TEST_F(EnemyContact, TheContactHitboxIsOffWhileThePushBeatsTheWalk) {
	Enemy& enemy = spawn_enemy({.speed = 100});
	// The walk needs a direction for its speed of 100 to count against the push.
	movement_of(enemy).movement = Vector2(0, 1);
	Hitbox& hitbox = *enemy.get_contact_hitbox();
	ticks(2);
	ASSERT_FALSE(hitbox.is_disabled());
	enemy.knockback_vector = Vector2(5, 0); // 500 px/s against a walk of 100, a tenth less each tick
	// The push falls below the walk after 16 ticks. After 12 ticks it is still about 500 * 0.9^12
	// = 141 px/s, so the hitbox is off; after 22 it is about 49 px/s and the hitbox is on again.
	ticks(2);
	EXPECT_TRUE(hitbox.is_disabled());
	ticks(10);
	EXPECT_TRUE(hitbox.is_disabled());
	ticks(10);
	EXPECT_FALSE(hitbox.is_disabled());
}

TEST_F(EnemyContact, ALongPullLeavesOneContactDamageForOneSecond) {
	Unit& player = spawn_player(Vector2(1000, 0));
	Enemy& enemy = spawn_enemy({.damage = 10});
	Hitbox& contact = *enemy.get_contact_hitbox();
	ASSERT_EQ(contact.damage, 10);
	Source& weapon = add_source(0);
	auto pull = make_hitbox(1, &weapon);
	// A negative amount pulls the enemy towards the attacker instead of pushing it away.
	pull->knockback_amount = -10;
	pull->knockback_direction = Vector2(1, 0);
	strike(enemy, std::move(pull)); // 1000 px from its attacker
	EXPECT_EQ(contact.damage, 1);
	// The lowered damage lasts 60 ticks: it still holds after 59 and the next tick gives the full
	// value back.
	ticks(59);
	EXPECT_EQ(contact.damage, 1);
	ticks(1);
	EXPECT_EQ(contact.damage, 10);
	(void)player;
}

TEST_F(EnemyContact, OverlappingPullsResetsAndPauseKeepTheFullDamageBack) {
	Enemy& enemy = spawn_enemy({.damage = 10});
	Hitbox& contact = *enemy.get_contact_hitbox();

	enemy.set_hitbox_damage_modifier();
	ticks(30);
	// The second call starts the 60 ticks again, so the damage returns 90 ticks after the first
	// call. It must come back as 10, not as the 1 that was in force when the second call came.
	enemy.set_hitbox_damage_modifier(); // within the second: only prolonged
	EXPECT_EQ(contact.damage, 1);
	ticks(59);
	EXPECT_EQ(contact.damage, 1);
	ticks(1);
	EXPECT_EQ(contact.damage, 10);

	enemy.set_hitbox_damage_modifier();
	ticks(10);
	// A reset ends the reduction at once; the 60 ticks after it run past the moment when the old
	// reduction would have ended.
	enemy.reset_damage_stat(0);
	EXPECT_EQ(contact.damage, 10);
	ticks(60);
	EXPECT_EQ(contact.damage, 10); // nothing is given back twice

	enemy.set_hitbox_damage_modifier();
	tree.set_pause(true);
	// Paused ticks do not count towards the end: 120 of them change nothing, and the full 60 are
	// still needed afterwards.
	ticks(120);
	EXPECT_EQ(contact.damage, 1);
	tree.set_pause(false);
	ticks(60);
	EXPECT_EQ(contact.damage, 10);
}

TEST_F(EnemyContact, AContactHitSlowsTheEnemyWithoutTheSpeedSignal) {
	Enemy& enemy = spawn_enemy({.speed = 400});
	int removed = 0;
	enemy.speed_removed.connect([&removed](Unit*) { ++removed; });
	enemy.get_contact_hitbox()->emit_hit_something(nullptr, 3);
	// The hit takes 80 % of the speed of 400, which leaves 80, and goes through the decaying
	// bonus, so listeners of speed_removed hear nothing.
	EXPECT_DOUBLE_EQ(enemy.decaying_bonus_speed, -320.0);
	EXPECT_EQ(removed, 0);
}

class TestBoss final : public Enemy {
	ENGINE_NODE(TestBoss, Enemy)
public:
	bool is_boss() const override { return true; }

protected:
	// Ten times the divisor of a plain enemy, whose extra of 20 below works out to a divisor of
	// 100.
	double _get_health_effect_percent_factor() const override { return 1000.0; }
};

// Takes the hitbox over and hands it back, so the call can wrap make_hitbox() in one expression.
std::unique_ptr<Hitbox> with_effect(std::unique_ptr<Hitbox> hitbox, const char* key, int value) {
	auto effect = std::make_shared<game::Effect>();
	effect->key = key;
	effect->value = value;
	hitbox->effects.push_back(effect);
	return hitbox;
}

TEST_F(EnemyDamage, CurrentHealthExtrasDivideByTheKindAndTheEndlessFactor) {
	struct Case {
		const char* name;
		bool boss;
		int wave;
		int expected_extra;
	};
	// The extra is a percentage of current health: 10 % of 200 is 20 for a plain enemy, and the
	// boss's factor of 1000 makes it 2. By wave 43 a plain enemy's 20 is down to 10.
	const Case cases[] = {{"enemy", false, 1, 20}, {"boss", true, 1, 2}, {"endless factor near 10", false, 43, 10}};
	Source& weapon = add_source(0);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		run().current_wave = c.wave;
		Enemy& enemy = c.boss ? static_cast<Enemy&>(spawn_enemy<TestBoss>()) : spawn_enemy();
		enemy.current_stats.health = 200;
		auto hitbox = with_effect(make_hitbox(5, &weapon), "bonus_current_health_damage", 10);
		// The value is only computed, not applied, so health is still 200 for the second call.
		EXPECT_EQ(enemy.get_damage_value(5, 0, false, true, false, hitbox.get()).value, 5 + c.expected_extra);
		// A hit credited to no player gets no extra.
		EXPECT_EQ(enemy.get_damage_value(5, -1, false, true, false, hitbox.get()).value, 5);
		// The enemy is freed by the step that follows, so it is gone before the next case spawns
		// its own.
		enemy.queue_free();
		tree.step(TICK);
	}
}

TEST_F(EnemyDamage, SpeedRemovalStopsOnceTheFloorIsPassed) {
	struct Case {
		double value;
		std::vector<int> speeds;
	};
	// With a limit of 30 % the floor is 70. A step is taken whole while the speed is above the
	// floor: steps of 20 go 100, 80, 60 and then stop, having passed 70, while steps of 10 land on
	// 70 exactly and stop there.
	const Case cases[] = {{20, {80, 60, 60}}, {10, {90, 80, 70, 70}}};
	Source& weapon = add_source(0);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.value);
		run().remove_speed_effect_cache[0] = {c.value, 30};
		// Health of 1000 lets the enemy outlive the repeated strikes.
		Enemy& enemy = spawn_enemy({.health = 1000, .speed = 100});
		for (int expected : c.speeds) {
			strike(enemy, make_hitbox(1, &weapon));
			EXPECT_EQ(enemy.current_stats.speed, expected);
		}
		enemy.queue_free();
		tree.step(TICK);
	}
}

TEST_F(EnemyDamage, ABoostOfHealthHealsToTheNewMaximumAndNeverEnds) {
	Enemy& enemy = spawn_enemy({.health = 10, .damage = 4});
	enemy.can_be_boosted = true;
	enemy.current_stats.health = 5;
	game::BoostArgs boost;
	// The boosts are percentages of the base: 10 health plus 150 % is 25, and 4 damage plus 50 %
	// is 6. Current health goes from 5 straight to the new maximum, not up by the same share.
	boost.hp_boost = 150;
	boost.damage_boost = 50;
	enemy.boost(boost);
	EXPECT_EQ(enemy.max_stats.health, 25);
	EXPECT_EQ(enemy.current_stats.health, 25);
	EXPECT_EQ(enemy.get_contact_hitbox()->damage, 6);
	ticks(600);
	EXPECT_TRUE(enemy.is_boosted);
}

class RecordingHooks final : public game::CombatNodeHooks {
public:
	// Keeps a reference to the caller's counter, which must outlive the calls to explode().
	explicit RecordingHooks(int& explosions) : _explosions(explosions) {}
	engine::Node* explode(const game::ExplodingEffect&, const game::WeaponServiceExplodeArgs&) override {
		++_explosions;
		return nullptr;
	}

private:
	int& _explosions;
};

TEST_F(EnemyDeath, OnlyAKillByAPlayerOfTheArenaRunsTheKillExtras) {
	int explosions = 0;
	game::WeaponService::get().set_node_hooks(std::make_unique<RecordingHooks>(explosions));
	auto overkill = std::make_shared<game::ItemExplodingEffect>();
	overkill->key = "explode_on_overkill";
	overkill->value = 0;
	// A chance of 1.0 takes luck out of the test, so a missing explosion can only come from the
	// killer or the clean-up flag.
	overkill->chance = 1.0;
	run().get_player_effects(0)["explode_on_overkill"] = engine::VariantList{engine::Variant(overkill)};
	spawn_player(Vector2(500, 0));
	struct Case {
		const char* name;
		int killer;
		bool cleaning_up;
		int explosions;
	};
	// Index 123 stands for a killer without a player in this arena and -1 for no killer at all;
	// neither may set off an explosion.
	const Case cases[] = {{"player 0", 0, false, 1}, {"no player", 123, false, 0}, {"no index", -1, false, 0},
			{"clean-up", 0, true, 0}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The hooks count into this one variable, so it is cleared before each case.
		explosions = 0;
		Enemy& enemy = spawn_enemy();
		game::Entity::DieArgs args;
		args.killed_by_player_index = c.killer;
		args.cleaning_up = c.cleaning_up;
		enemy.die(args);
		EXPECT_EQ(explosions, c.explosions);
		// The contact hitbox is checked one step after the death, and in every case, as it has to
		// go off however the enemy died.
		tree.step(TICK);
		EXPECT_TRUE(enemy.get_contact_hitbox()->is_disabled());
	}
}

TEST_F(EnemyDeath, ACleanUpDeathCountsNoLootKill) {
	Enemy& cleaned = spawn_enemy({.loot = true});
	game::Entity::DieArgs clean_up;
	clean_up.cleaning_up = true;
	cleaned.die(clean_up);
	EXPECT_EQ(run().loot_aliens_killed_this_run, 0);
	Enemy& killed = spawn_enemy({.loot = true});
	// Default arguments mean an ordinary death, which counts as a loot kill even without a
	// killer's index.
	killed.die();
	EXPECT_EQ(run().loot_aliens_killed_this_run, 1);
}

TEST_F(EnemyTargeting, CharmHooksReadTheFirstCharmedBehaviour) {
	spawn_player(Vector2(100, 0));
	Enemy& enemy = spawn_enemy();
	TargetSpy& first = add_target_spy(enemy);
	TargetSpy& second = add_target_spy(enemy);
	// With no behaviour charmed the answer is -1.
	EXPECT_EQ(enemy.get_charmed_by_player_index(), -1);
	second.charmed = true;
	second.charmed_by = 1;
	EXPECT_EQ(enemy.get_charmed_by_player_index(), 1);
	// The charm reaches the first spy, and the answer changes from the second spy's player 1 to
	// player 0.
	enemy.set_charmed(0);
	EXPECT_TRUE(first.charmed);
	EXPECT_EQ(enemy.get_charmed_by_player_index(), 0);
}

} // namespace
} // namespace enemy_test
