/*
 * Tests how much health the player loses and regains: armour, dodge, protection charges, the
 * invincibility window, regeneration, life steal and healing over time. Tests write effects into
 * the run, spawn a player that reads them, and then call the damage or healing methods directly.
 * Time passes only through ticks(), seconds() or tree.step(), so calls in a row happen at the same
 * instant.
 */
#include "tests/game/entities/units/player/player_fixture.h"

#include "engine/core/timer.h"

namespace player_test {
namespace {

using game::DamageResult;
using game::TakeDamageArgs;

class PlayerDamage : public PlayerFixture {
protected:
	// Dodge and regeneration are zeroed so that neither disturbs the health a test expects. This
	// overwrites values set earlier, so a test that wants regeneration has to write it again after
	// the spawn.
	Player& spawn_with(int max_hp, int armor = 0) {
		effects()["stat_max_hp"] = max_hp;
		effects()["stat_armor"] = armor;
		effects()["stat_dodge"] = 0;
		effects()["stat_hp_regeneration"] = 0;
		return spawn();
	}
	static TakeDamageArgs not_dodgeable() {
		TakeDamageArgs args(RunData_DUMMY);
		args.dodgeable = false;
		return args;
	}
	static constexpr int RunData_DUMMY = game::RunData::DUMMY_PLAYER_INDEX;
	engine::Timer& invincibility(Player& player) { return *player.get_node<engine::Timer>("InvincibilityTimer"); }
};

TEST_F(PlayerDamage, ArmourWorksAsACoefficientAndLeavesAtLeastOne) {
	struct Case {
		int armor;
		int hit;
		int taken;
	};
	// Armour is no flat subtraction: 5 turns a hit of 10 into 8, not 5, and -5 turns it into 13,
	// not 15. The third case shows the floor, as a hit of 1 stays 1 even with 15 armour.
	for (const Case& c : {Case{5, 10, 8}, Case{-5, 10, 13}, Case{15, 1, 1}, Case{0, 7, 7}}) {
		SCOPED_TRACE("armour " + std::to_string(c.armor));
		start_run(1);
		Player& player = spawn_with(100, c.armor);
		const auto result = player.get_damage_value(c.hit, RunData_DUMMY);
		EXPECT_EQ(result.value, c.taken);
		// The flag is set when the value really changed. With 15 armour and a hit of 1 it stays
		// false, since the floor left nothing to take off.
		EXPECT_EQ(result.armor_did_something, c.taken != c.hit);
		// The third argument switches armour off, and the hit then passes unchanged.
		EXPECT_EQ(player.get_damage_value(c.hit, RunData_DUMMY, false).value, c.hit);
		// The old player leaves the tree on the following tick, before the next case starts its
		// run.
		player.queue_free();
		ticks(1);
	}
}

TEST_F(PlayerDamage, DodgeRollsOnlyOnDodgeableHitsUpToTheCap) {
	effects()["stat_dodge"] = 75;
	effects()["stat_max_hp"] = 100;
	Player& player = spawn();
	int dodged = 0;
	for (int i = 0; i < 2000; ++i) {
		dodged += player.get_damage_value(5, RunData_DUMMY).dodged ? 1 : 0;
		EXPECT_FALSE(player.get_damage_value(5, RunData_DUMMY, true, false).dodged);
	}
	// The stat is 75 but the default cap holds the chance at 60 %. Over 2000 rolls the share
	// varies by about 0.011 (one standard deviation), so 0.04 leaves room for chance and still
	// rules out 0.75.
	EXPECT_NEAR(dodged / 2000.0, 0.6, 0.04);
}

TEST_F(PlayerDamage, HitProtectionChargesAbsorbTheNextHitsSelfDamageIncluded) {
	effects()["hit_protection"] = 2;
	Player& player = spawn_with(20);
	EXPECT_EQ(player.life_bar_effects().find("hit_protection")->as_int(), 2);
	// Damage from an effect spends a charge just as the ordinary hit after it does.
	player.on_damage_effect(5, false, false);
	EXPECT_EQ(player.current_stats.health, 20);
	const DamageResult second = player.take_damage(5, not_dodgeable());
	EXPECT_EQ(second.full_value, 0);
	EXPECT_EQ(player.current_stats.health, 20);
	EXPECT_EQ(player.get_hit_protection(), 0);
	// No time has passed since the absorbed hits, so this one lands only because neither of them
	// opened an invincibility window.
	player.take_damage(5, not_dodgeable());
	EXPECT_EQ(player.current_stats.health, 15);
}

TEST_F(PlayerDamage, TheInvincibilityWindowScalesWithTheHitAndTheEndlessFactor) {
	Player& player = spawn_with(100);
	// With 100 max health, a hit of 15 % already gives the full 0.4 s and larger ones give no
	// more. Below that the window shrinks in proportion, so 10 gives about 0.267 s, but not under
	// 0.2 s: a hit of 3 would work out at 0.08 s.
	EXPECT_DOUBLE_EQ(player.get_iframes(15), 0.4);
	EXPECT_DOUBLE_EQ(player.get_iframes(30), 0.4);
	EXPECT_DOUBLE_EQ(player.get_iframes(3), 0.2);
	EXPECT_NEAR(player.get_iframes(10), 0.4 * 10.0 / 15.0, 1e-12);
	run().current_wave = 34; // endless factor 2.1
	// The endless factor divides the finished window, so its lower limit shrinks as well.
	EXPECT_DOUBLE_EQ(player.get_iframes(15), 0.4 / 2.1);
	EXPECT_DOUBLE_EQ(player.get_iframes(3), 0.2 / 2.1);

	run().current_wave = 1;
	// Uses plain, dodgeable arguments, because an undodgeable hit opens no window; the zero dodge
	// stat makes sure that it lands.
	player.take_damage(15, TakeDamageArgs(RunData_DUMMY));
	EXPECT_NEAR(invincibility(player).get_time_left(), 0.4, 1e-9);
	// The hurtbox is looked at one tick after the hit, and again after 0.5 s, when the window of
	// 0.4 s has run out.
	ticks(1);
	EXPECT_TRUE(player.get_hurtbox()->is_disabled());
	seconds(0.5);
	EXPECT_FALSE(player.get_hurtbox()->is_disabled());
}

TEST_F(PlayerDamage, DuringTheWindowOnlyBypassingDamageLands) {
	effects()["lose_hp_per_second"] = 2;
	Player& player = spawn_with(50);
	int took = 0;
	player.took_damage.connect([&took](auto&&...) { ++took; });
	player.take_damage(10, TakeDamageArgs(RunData_DUMMY));
	ASSERT_FALSE(invincibility(player).is_stopped());
	EXPECT_EQ(player.current_stats.health, 40);
	player.on_damage_effect(3, false, false); // a harmful consumable
	// A refused hit returns a default result and does not emit took_damage, so took stays at 1.
	EXPECT_EQ(player.take_damage(3, not_dodgeable()), DamageResult{});
	EXPECT_EQ(player.current_stats.health, 40);
	EXPECT_EQ(took, 1);
	// The lose-health tick bypasses the window.
	player.get_node<engine::Timer>("LoseHealthTimer")->timeout.emit();
	EXPECT_EQ(player.current_stats.health, 38);
	EXPECT_EQ(took, 2);
}

TEST_F(PlayerDamage, RegenerationFollowsItsStatTortureAndBonus) {
	struct Case {
		const char* name;
		int regen;
		int torture;
		bool bonus;
		double duration;
		int healed;
	};
	const Case cases[] = {
			{"stat 1: one every 5 s", 1, 0, false, 10.0, 2},
			{"stat 10: one every second", 10, 0, false, 3.0, 3},
			{"stat 0: none", 0, 0, false, 10.0, 0},
			{"torture 3: three a second", 0, 3, false, 2.0, 6},
			{"bonus (1, 50) below half: two a tick", 10, 0, true, 3.0, 6},
	};
	// Healing is heals in the time times points per heal. The bonus case makes 3 heals of 1 + 1
	// points, because 20 of 100 health is below its 50 % limit.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		start_run(1);
		effects()["stat_hp_regeneration"] = c.regen;
		effects()["torture"] = c.torture;
		if (c.bonus) {
			effects()["hp_regen_bonus"] = list({list({1, 50})});
		}
		Player& player = spawn_with(100);
		// spawn_with has just zeroed the stat, so it is written again and the player is told to
		// read it.
		effects()["stat_hp_regeneration"] = c.regen;
		player.update_player_stats();
		player.current_stats.health = 20;
		// Regeneration does not run at full health, which is how the player spawned, so it has to
		// be started once the health is lowered.
		player.check_hp_regen();
		// The extra 0.01 s puts the last heal clearly inside the time waited.
		seconds(c.duration + 0.01);
		EXPECT_EQ(player.current_stats.health, 20 + c.healed);
		player.queue_free();
		ticks(1);
	}
}

TEST_F(PlayerDamage, TortureRefusesEveryOtherHealAndAStepOfTwoPeriodsHealsTwice) {
	effects()["torture"] = 3;
	Player& player = spawn_with(100);
	player.current_stats.health = 50;
	EXPECT_EQ(player.on_healing_effect(10), 0);
	EXPECT_EQ(player.current_stats.health, 50);

	start_run(1);
	effects()["stat_hp_regeneration"] = 10; // a period of 1 s
	Player& regen = spawn_with(100);
	effects()["stat_hp_regeneration"] = 10;
	regen.update_player_stats();
	regen.current_stats.health = 50;
	regen.check_hp_regen();
	// One step covers two whole periods of 1 s, and both heals must be made: 50 + 2 = 52.
	tree.step(2.05);
	EXPECT_EQ(regen.current_stats.health, 52);
	regen.current_stats.health = 99;
	// Three periods for a single missing point: the health stops at the max and the timer stops
	// with it.
	tree.step(3.0);
	EXPECT_EQ(regen.current_stats.health, 100); // never past the max
	EXPECT_TRUE(regen.get_health_regen_timer().is_stopped());
}

TEST_F(PlayerDamage, AHealingPackageHealsWhatIsMissingAndOpensNoWindow) {
	Player& player = spawn_with(40);
	player.current_stats.health = 37;
	std::vector<std::pair<int, int>> heals;
	player.healed.connect([&heals](int value, int index) { heals.emplace_back(value, index); });
	auto package = std::make_unique<game::Hitbox>();
	package->is_healing = true;
	// A healing hitbox arrives through take_damage too, but it heals. Of its 5 only the missing 3
	// are given and reported, and the result is the default one, as no damage was done.
	const DamageResult result = player.take_damage(5, TakeDamageArgs(RunData_DUMMY, package.get()));
	EXPECT_EQ(result, DamageResult{});
	EXPECT_EQ(player.current_stats.health, 40);
	EXPECT_EQ(heals, (std::vector<std::pair<int, int>>{{3, 0}}));
	EXPECT_TRUE(invincibility(player).is_stopped());
	// A heal above a lowered max heals nothing and lowers nothing.
	player.max_stats.health = 30;
	EXPECT_EQ(player.on_healing_effect(5), 0);
	EXPECT_EQ(player.current_stats.health, 40);
}

TEST_F(PlayerDamage, LifeStealHealsOncePerPeriodThroughTheHealingPath) {
	Player& player = spawn_with(40);
	player.current_stats.health = 30;
	int healed = 0;
	player.healed.connect([&healed](int value, int) { healed += value; });
	player.on_lifesteal_effect(2);
	// Comes at the same instant as the first call and is refused, so the health is 32 and not 34.
	// The 0.2 s waited below is long enough for the next one to count.
	player.on_lifesteal_effect(2);
	EXPECT_EQ(player.current_stats.health, 32);
	EXPECT_EQ(healed, 2);
	seconds(0.2);
	player.on_lifesteal_effect(2);
	EXPECT_EQ(player.current_stats.health, 34);
}

TEST_F(PlayerDamage, HealOverTimeLandsOnePointAtATimeAndStopsWhilePaused) {
	Player& player = spawn_with(40);
	player.current_stats.health = 30;
	// 4 points over 2 s make one point every 0.5 s, so about 1 s gives two of them.
	player.on_heal_over_time_effect(4, 2);
	seconds(1.02);
	EXPECT_EQ(player.current_stats.health, 32);
	tree.set_pause(true);
	seconds(2.0);
	EXPECT_EQ(player.current_stats.health, 32);
	tree.set_pause(false);
	seconds(1.02);
	EXPECT_EQ(player.current_stats.health, 34);
	// An amount of 0 must heal nothing and must not upset the timing, which spreads the duration
	// over the points.
	player.on_heal_over_time_effect(0, 2);
	seconds(3.0);
	EXPECT_EQ(player.current_stats.health, 34);
}

} // namespace
} // namespace player_test
