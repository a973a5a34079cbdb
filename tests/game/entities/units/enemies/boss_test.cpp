// Bosses: the early-wave cut, phases by health share and by time, growth
// with earlier kills, the boss-damage stat, the health bar and the kill records.
#include "game/singletons/settings.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "tests/game/entities/units/enemies/boss_fixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace enemy_test {
namespace {

using game::Boss;
using game::BossState;

class BossInit : public BossFixture {};

// Every case writes all the run values it depends on before spawning, because the run is shared by
// the loop and a value left from the last case would change the next one.
TEST_F(BossInit, EarlyWavesCutTheHealth) {
	struct Case {
		const char* name;
		int wave;
		int zone;
		int difficulty;
		bool double_boss;
		double factor;
	};
	// Waves 5 and 8 halve the health and 10 and 12 take a quarter off. On wave 20 the factor also
	// depends on zone, difficulty and double_boss, while on wave 13 double_boss changes nothing.
	const Case cases[] = {
			{"wave 5", 5, 0, 0, false, 0.5},
			{"wave 8", 8, 0, 0, false, 0.5},
			{"wave 10", 10, 0, 0, false, 0.75},
			{"wave 12", 12, 0, 0, false, 0.75},
			{"wave 13", 13, 0, 0, false, 1.0},
			{"last wave, zone 0", 20, 0, 0, false, 1.0},
			{"last wave, difficulty 0, zone 1", 20, 1, 0, false, 0.9},
			{"last wave, difficulty 2, zone 1", 20, 1, 2, false, 1.0},
			{"last wave with double_boss", 20, 1, 0, true, 0.75},
			{"wave 13 with double_boss", 13, 1, 0, true, 1.0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		run().current_wave = c.wave;
		run().current_zone = c.zone;
		run().current_difficulty = c.difficulty;
		run().get_player_effects(0)["double_boss"] = c.double_boss ? 1 : 0;
		EXPECT_DOUBLE_EQ(Boss::get_early_wave_health_factor(run()), c.factor);
		Boss& boss = spawn_boss({.health = 1000});
		// The factor is checked twice, alone and through a spawned boss: 1000 at 0.9 must give
		// 900, with current health starting at the cut maximum and not at the uncut one.
		EXPECT_EQ(boss.max_stats.health, static_cast<int>(1000 * c.factor));
		EXPECT_EQ(boss.current_stats.health, boss.max_stats.health);
	}
}

TEST_F(BossInit, TheCutRoundsHalvesAwayFromZero) {
	run().current_wave = 5;
	// 25 * 0.5 is 12.5. Truncation and rounding to even would both give 12, so this is the case
	// that tells the rounding modes apart.
	EXPECT_EQ(spawn_boss({.health = 25}).max_stats.health, 13);
	run().current_wave = 10;
	EXPECT_EQ(spawn_boss({.health = 10}).max_stats.health, 8); // 7.5
}

// Elite and boss kills count together: 6 + 4 = 10 kills at 5 percent each make 50 percent, so
// health goes from 1000 to 1500. Damage gains half that share, 20 to 25.
TEST_F(BossInit, EarlierKillsMakeItStrongerBeforeTheCut) {
	run().get_player_effects(0)["stronger_elites_on_kill"] = 5;
	for (int i = 0; i < 6; ++i) {
		run().elites_killed_this_run.push_back("elite");
	}
	for (int i = 0; i < 4; ++i) {
		run().bosses_killed_this_run.push_back("boss");
	}
	run().current_wave = 13;
	Boss& grown = spawn_boss({.health = 1000, .damage = 20});
	EXPECT_EQ(grown.max_stats.health, 1500);
	EXPECT_EQ(grown.current_stats.damage, 25);
	run().current_wave = 5;
	// The grown 1500 is halved by the wave 5 factor.
	EXPECT_EQ(spawn_boss({.health = 1000, .damage = 20}).max_stats.health, 750);

	// The kill lists stay full here, so the plain values show that the effect alone switches the
	// growth on.
	run().get_player_effects(0)["stronger_elites_on_kill"] = 0;
	run().current_wave = 13;
	Boss& plain = spawn_boss({.health = 1000, .damage = 20});
	EXPECT_EQ(plain.max_stats.health, 1000);
	EXPECT_EQ(plain.current_stats.damage, 20);
}

class BossPhases : public BossFixture {};

TEST_F(BossPhases, OneCheckPassesThroughEveryPhaseWhoseShareIsReached) {
	run().current_wave = 13;
	Boss& boss = spawn_boss({.health = 1000});
	std::vector<int> changes;
	// The handler reads the state at the moment of the signal, so the list shows that each phase
	// was already current when it was announced.
	boss.state_changed.connect([&changes, &boss](Enemy*) { changes.push_back(boss.get_current_state()); });
	auto* phase_1_movement = boss.get_node<BossState>("States/State1")->get_movement_behavior();
	// 150 of 1000 is a share of 0.15, below both 0.5 and 0.2, so a single check has two phases to
	// go through. Writing the field directly keeps take_damage out of the test.
	boss.current_stats.health = 150;
	// Movement is switched off first so that the later can_move check proves the phase change
	// turned it on again.
	boss.set_can_move(false);
	// The sound queue belongs to a singleton and may already hold entries, so only the difference
	// is compared.
	const std::size_t before = sounds_waiting();
	boss._on_CheckStateTimer_timeout();
	EXPECT_EQ(changes, (std::vector<int>{0, 1}));
	EXPECT_EQ(boss.get_current_state(), 1);
	EXPECT_EQ(sounds_waiting() - before, 2u);
	EXPECT_EQ(boss.get_current_movement_behavior(), phase_1_movement);
	EXPECT_TRUE(boss.can_move());
	boss._on_CheckStateTimer_timeout();
	EXPECT_EQ(changes.size(), 2u); // no phase twice
}

TEST_F(BossPhases, ATimePhaseStartsOnTheCheckThatReachesIt) {
	run().current_wave = 13;
	// With both health shares at 0.0 a boss at full health can change phase by time only. Each
	// check adds one to elapsed_time: checks 1 and 2 leave state -1, check 3 starts phase 0 and
	// check 5 starts phase 1.
	Boss& boss = spawn_boss({.health = 1000}, {{0.0, 3}, {0.0, 5}});
	std::vector<int> states;
	for (int i = 0; i < 5; ++i) {
		boss._on_CheckStateTimer_timeout();
		states.push_back(boss.get_current_state());
	}
	EXPECT_EQ(states, (std::vector<int>{-1, -1, 0, 0, 1}));
	EXPECT_EQ(boss.elapsed_time, 5);
}

TEST_F(BossPhases, TheCheckTimerDrivesThePhases) {
	run().current_wave = 13;
	Boss& boss = spawn_boss({.health = 1000}, {{0.0, 2}});
	boss.get_node<engine::Timer>("CheckStateTimer")->start();
	// At 60 ticks a second this is two timeouts of one second plus five spare ticks, well short of
	// the third timeout at 180.
	ticks(60 * 2 + 5);
	EXPECT_EQ(boss.elapsed_time, 2);
	EXPECT_EQ(boss.get_current_state(), 0);
}

class BossDamage : public BossFixture {};

TEST_F(BossDamage, OnlyARawBossDamageEffectAboveZeroRaisesTheDamage) {
	run().current_wave = 13;
	struct Case {
		const char* name;
		int raw;
		int taken;
	};
	const Case cases[] = {{"no effect", 0, 100}, {"+20 %", 20, 120}, {"-20 %", -20, 100}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The effect is set before the hit and must be positive to count: 20 turns 100 damage into
		// 120, while -20 leaves it at 100 instead of lowering it to 80.
		run().get_player_effects(0)["damage_against_bosses"] = c.raw;
		Boss& boss = spawn_boss({.health = 1000});
		game::TakeDamageArgs args(0);
		// A dodged hit would take no health and make the result depend on chance.
		args.dodgeable = false;
		boss.take_damage(100, args);
		EXPECT_EQ(1000 - boss.current_stats.health, c.taken);
	}
}

TEST_F(BossDamage, TheHealthBarFollowsTheSettingLive) {
	run().current_wave = 13;
	game::Settings& settings = game::Services::get().settings();
	settings.hp_bar_on_bosses = false;
	Boss& boss = spawn_boss({.health = 1000});
	game::UIProgressBar* bar = boss.get_life_bar();
	ASSERT_NE(bar, nullptr);
	EXPECT_FALSE(bar->is_visible());
	// The setting changes after the boss was spawned, and the bar follows at the next hit. 250 off
	// 1000 leaves 750, which the bar shows as 75.
	settings.hp_bar_on_bosses = true;
	game::TakeDamageArgs args(0);
	args.dodgeable = false;
	boss.take_damage(250, args);
	EXPECT_TRUE(bar->is_visible());
	EXPECT_DOUBLE_EQ(bar->get_value(), 75.0);
	settings.hp_bar_on_bosses = false;
	boss.take_damage(250, args);
	EXPECT_FALSE(bar->is_visible());
}

class BossDeath : public BossFixture {};

TEST_F(BossDeath, AKillIsRecordedByKindAndACleanUpRecordsNothing) {
	run().current_wave = 13;
	Boss& elite = spawn_boss();
	elite.enemy_id = "elite_a";
	elite.die();
	Boss& boss = spawn_boss();
	// The id is what goes into the record, so each boss gets its own in place of the one make_boss
	// gives them all. A boss counts as an elite unless is_elite is cleared, which picks the list.
	boss.enemy_id = "boss_b";
	boss.is_elite = false;
	boss.die();
	Boss& cleaned = spawn_boss();
	game::Entity::DieArgs clean_up;
	clean_up.cleaning_up = true;
	// Had the clean-up been recorded, "boss_test" would stand in one of the two lists compared
	// below.
	cleaned.die(clean_up);
	EXPECT_EQ(run().elites_killed_this_run, (std::vector<std::string>{"elite_a"}));
	EXPECT_EQ(run().bosses_killed_this_run, (std::vector<std::string>{"boss_b"}));
	EXPECT_FALSE(elite.get_life_bar()->is_visible());
}

} // namespace
} // namespace enemy_test
