// The boss kinds: speed by phase, volleys during charges, the mom's extra
// attack and the predator's pivot.
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"
#include "game/entities/units/enemies/gargoyle/gargoyle.h"
#include "game/entities/units/enemies/invoker/invoker.h"
#include "game/entities/units/enemies/mantis/mantis.h"
#include "game/entities/units/enemies/mom/mom.h"
#include "game/entities/units/enemies/monk/monk.h"
#include "game/entities/units/enemies/pivot.h"
#include "game/entities/units/enemies/predator/predator.h"
#include "game/entities/units/enemies/rhino/rhino.h"
#include "tests/game/entities/units/enemies/boss_fixture.h"

#include <memory>
#include <numbers>
#include <vector>

namespace enemy_test {
namespace {

// Counts the calls to shoot and creates no projectile, so a test can tell on which tick a volley
// was due.
class CountingShooter final : public game::ShootingAttackBehavior {
	ENGINE_NODE(CountingShooter, game::ShootingAttackBehavior)
public:
	int shots = 0;
	void shoot() override { ++shots; }
};

class CountingAttack final : public AttackBehavior {
	ENGINE_NODE(CountingAttack, AttackBehavior)
public:
	int shots = 0;
	void shoot() override { ++shots; }
};

// Adds a shooter under the name the boss looks it up by. The tests call it before place, so the
// child is already there when the boss enters the world and init runs.
template <class B>
CountingShooter& add_shooter(B& boss, const char* name, double cooldown) {
	auto& shooter = boss.add_child(std::make_unique<CountingShooter>());
	shooter.set_name(name);
	shooter.cooldown = cooldown;
	return shooter;
}

class BossVariants : public BossFixture {
protected:
	void SetUp() override {
		BossFixture::SetUp();
		run().current_wave = 13; // no early-wave cut
	}

	// Second half of spawn_boss for a boss that was built and extended by the test; it takes
	// ownership and passes it on to the world.
	template <class B>
	B& place(std::unique_ptr<B> made) {
		B& boss = world->add_child(std::move(made));
		boss.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return boss;
	}
};

TEST_F(BossVariants, SpeedFollowsThePhaseThePercentReplacingTheLast) {
	{
		SCOPED_TRACE("monk");
		game::Monk& monk = place(make_boss<game::Monk>({.speed = 200}, {{0.0, 1}, {0.0, 2}, {0.0, 3}}));
		std::vector<int> speeds;
		for (int i = 0; i < 3; ++i) {
			monk._on_CheckStateTimer_timeout();
			speeds.push_back(monk.current_stats.speed);
		}
		// Each phase's percent applies to the base speed of 200: half, then a quarter more, then
		// half again. Stacked on the phase before, the second value would be 125 and not 250.
		EXPECT_EQ(speeds, (std::vector<int>{100, 250, 100}));
	}
	{
		SCOPED_TRACE("gargoyle through phases 0 and 1 on one check");
		game::Gargoyle& gargoyle = place(make_boss<game::Gargoyle>({.health = 1000, .speed = 200}));
		// A share of 0.15 passes both default phases in one check, and only the last one's speed
		// remains: 200 less 40 percent is 120.
		gargoyle.current_stats.health = 150;
		gargoyle._on_CheckStateTimer_timeout();
		EXPECT_EQ(gargoyle.get_current_state(), 1);
		EXPECT_EQ(gargoyle.current_stats.speed, 120);
	}
	{
		SCOPED_TRACE("invoker");
		game::Invoker& invoker = place(make_boss<game::Invoker>({.speed = 200}, {{0.0, 1}, {0.0, 2}}));
		invoker._on_CheckStateTimer_timeout();
		EXPECT_EQ(invoker.current_stats.speed, 200);
		invoker._on_CheckStateTimer_timeout();
		EXPECT_EQ(invoker.current_stats.speed, 500);
	}
}

TEST_F(BossVariants, ARhinoIsPacedByItsSecondBehaviourFromPhaseZero) {
	auto made = make_boss<game::Rhino>({}, {{0.0, 1}});
	// The two cooldowns differ so that the number of shots shows which behaviour set the pace.
	CountingShooter& first = add_shooter(*made, "ChargingShootProjectilesBehavior", 7);
	CountingShooter& second = add_shooter(*made, "ChargingShootProjectilesBehavior2", 30);
	game::Rhino& rhino = place(std::move(made));
	EXPECT_EQ(rhino.get_current_charging_projectile_behavior(), &first);
	rhino._on_CheckStateTimer_timeout();
	EXPECT_EQ(rhino.get_current_charging_projectile_behavior(), &second);
	// A locked move is what counts as charging. With a cooldown of 30 the fourth shot would come
	// on tick 91, just after the 90 ticks run here.
	rhino.set_move_locked(true);
	ticks(90);
	EXPECT_EQ(first.shots, 0);
	EXPECT_EQ(second.shots, 3); // ticks 1, 31 and 61
}

TEST_F(BossVariants, AChargeStartedWhileTheCounterRunsFiresWhenItReachesZero) {
	auto made = make_boss<game::Mantis>({});
	// The cooldown of 99 is far longer than the whole test, so any second shot proves that it is
	// not used.
	CountingShooter& shooter = add_shooter(*made, "ChargingShootProjectilesBehavior", 99);
	game::Mantis& mantis = place(std::move(made));
	mantis.set_move_locked(true);
	ticks(1);
	EXPECT_EQ(shooter.shots, 1);
	mantis.set_move_locked(false);
	// The counter also runs down between charges: the shot set it to 15, these five ticks leave
	// 10, eight more leave 2, and the shot comes on the second tick after that.
	ticks(5);
	mantis.set_move_locked(true); // a new charge, 10 ticks left on the counter
	ticks(8);
	EXPECT_EQ(shooter.shots, 1);
	ticks(2);
	EXPECT_EQ(shooter.shots, 2);
	ticks(15);
	EXPECT_EQ(shooter.shots, 3); // every 15 ticks whatever the behaviour's cooldown
}

TEST_F(BossVariants, AMomFiresItsExtraOnlyInPhaseZero) {
	auto made = make_boss<game::Mom>({}, {{0.0, 1}, {0.0, 2}});
	auto& extra = made->add_child(std::make_unique<CountingAttack>());
	extra.set_name("SpawningShootingBehavior");
	game::Mom& mom = place(std::move(made));
	std::vector<int> shots;
	// Each round shoots first and checks afterwards, so the three calls happen before any phase,
	// in phase 0 and in phase 1. Only the middle one adds a shot.
	for (int i = 0; i < 3; ++i) {
		mom.shoot();
		shots.push_back(extra.shots);
		mom._on_CheckStateTimer_timeout();
	}
	EXPECT_EQ(shots, (std::vector<int>{0, 1, 1}));
}

TEST_F(BossVariants, APredatorsPivotTurnsFasterOnceFromPhaseZero) {
	auto made = make_boss<game::Predator>({}, {{0.0, 1}, {0.0, 2}});
	auto& pivot = made->add_child(std::make_unique<game::Pivot>());
	pivot.set_name("Pivot");
	pivot.rotation_speed = 2.0;
	game::Predator& predator = place(std::move(made));
	EXPECT_EQ(predator.get_pivot(), &pivot);
	for (int i = 0; i < 3; ++i) {
		predator._on_CheckStateTimer_timeout();
	}
	// Three checks pass through both phases, yet the speed rises from 2.0 to 2.5 a single time;
	// the phase 1 change must not raise it again.
	EXPECT_DOUBLE_EQ(pivot.rotation_speed, 2.5);
	predator.die();
	// One step is enough for the pivot to go, while the predator itself is still there to be asked
	// for it.
	tree.step(TICK);
	EXPECT_EQ(predator.get_node_or_null("Pivot"), nullptr);
}

} // namespace
} // namespace enemy_test
