/*
 * Follows a hit from the hitbox to its last signal: strike() or take_damage() delivers it,
 * get_damage_value() works out bonuses and armour, and the unit then loses health, is pushed, may
 * die and may bring its killer rewards. Spy behaviours and signal listeners write down what
 * happens and in which order. Exploding hits are caught by a hook set on the weapon service, so no
 * real explosion takes part. Player effects are set on the run before the hit, because the damage
 * and reward steps read them from there.
 */
#include "tests/game/entities/units/unit/unit_fixture.h"

#include "game/effects/burning_data.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/effects/weapons/null_double_value_effect.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/combat_node_hooks.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/log.h"
#include "engine/core/material.h"

#include <string>
#include <vector>

namespace unit_test {
namespace {

using game::DamageResult;
using game::HitType;
using game::TakeDamageArgs;

// Records the explosions asked for instead of making them.
class ExplosionSpy final : public game::CombatNodeHooks {
public:
	// The list belongs to the test and is held by reference, so it has to outlive every explosion
	// that can still be asked for.
	explicit ExplosionSpy(std::vector<game::WeaponServiceExplodeArgs>& made) : _made(made) {}
	engine::Node* explode(const game::ExplodingEffect&, const game::WeaponServiceExplodeArgs& args) override {
		_made.push_back(args);
		return nullptr;
	}

private:
	std::vector<game::WeaponServiceExplodeArgs>& _made;
};

// The percent is the bonus and the threshold the health it is compared with; the key alone decides
// whether the bonus counts above or below it.
std::shared_ptr<game::NullDoubleValueEffect> health_bonus(const char* key, int percent, double threshold) {
	auto effect = std::make_shared<game::NullDoubleValueEffect>();
	effect->key = key;
	effect->value = percent;
	effect->value2 = threshold;
	return effect;
}

// Each call adds exactly one level of nesting: list({list({50, 50})}) is a list that holds one
// pair, the form in which the player effects below are given.
engine::VariantList list(std::initializer_list<engine::Variant> values) { return engine::VariantList(values); }

class UnitDamage : public UnitFixture {
protected:
	// Every took_damage of `unit`, with the value, crit flag and hit type.
	struct Took {
		int value = 0;
		bool is_crit = false;
		HitType hit_type = HitType::NORMAL;
		Vector2 knockback_direction;
	};
	// Connects to the unit's signal and appends to the one list of the fixture. Watching several
	// units mixes their hits there, so a test that loops over units has to clear it between them.
	// Hits from before the call are not recorded.
	std::vector<Took>& watch(Unit& unit) {
		unit.took_damage.connect([this](Unit*, int value, Vector2 direction, double, bool is_crit, bool, bool, bool,
										 const TakeDamageArgs&, HitType hit_type) {
			took.push_back({value, is_crit, hit_type, direction});
		});
		return took;
	}
	std::vector<Took> took;
};

TEST_F(UnitDamage, ArmourTakesItsShareButLeavesAtLeastOne) {
	struct Case {
		int armor;
		int hit;
		bool armor_applied;
		int value;
		bool armor_did_something;
	};
	// With armour applied the value is max(1, hit - armour): 3 against 5 gives 1, and 10 against 3
	// gives 7. With armour switched off, 3 stays 3 and the result says that armour did nothing.
	const Case cases[] = {{5, 3, true, 1, true}, {0, 5, true, 5, false}, {3, 10, true, 7, true},
			{5, 3, false, 3, false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.armor) + " armour, hit " + std::to_string(c.hit));
		Unit& unit = spawn({.health = 100, .armor = c.armor});
		const auto result = unit.get_damage_value(c.hit, 0, c.armor_applied);
		EXPECT_EQ(result.value, c.value);
		EXPECT_EQ(result.armor_did_something, c.armor_did_something);
	}
}

TEST_F(UnitDamage, ACritMultipliesBeforeArmourAndIsReportedBeforeTheHit) {
	Unit& unit = spawn({.health = 100, .armor = 3});
	watch(unit);
	auto hitbox = make_hitbox(10);
	// A chance of 1.0 takes luck out of the test. Both signals carry the value after armour, 17,
	// not the 20 from before it.
	hitbox->crit_chance = 1.0;
	hitbox->crit_damage = 2.0;
	std::vector<std::string> order;
	hitbox->critically_hit_something.connect([&order](engine::Node*, int dealt) {
		order.push_back("crit " + std::to_string(dealt));
	});
	hitbox->hit_something.connect([&order](engine::Node*, int dealt) { order.push_back("hit " + std::to_string(dealt)); });
	strike(unit, std::move(hitbox));
	ASSERT_EQ(took.size(), 1u);
	EXPECT_EQ(took[0].value, 17); // max(1, 20 - 3), not 7 x 2
	EXPECT_TRUE(took[0].is_crit);
	EXPECT_EQ(order, (std::vector<std::string>{"crit 17", "hit 17"}));
	EXPECT_EQ(unit.current_stats.health, 83);
}

TEST_F(UnitDamage, AKillingBlowAnswersTheFullValueAndTheHealthItTook) {
	Unit& unit = spawn({.health = 4});
	watch(unit);
	const DamageResult result = unit.take_damage(30, TakeDamageArgs(0));
	// 30 is the whole value of the hit, 4 the health there was to take; health ends at 0, not at
	// -26.
	EXPECT_EQ(result, (DamageResult{30, 4, false}));
	ASSERT_EQ(took.size(), 1u);
	EXPECT_EQ(took[0].value, 30);
	EXPECT_TRUE(unit.dead);
	EXPECT_EQ(unit.current_stats.health, 0);
}

TEST_F(UnitDamage, SignalsOfAKillComeInTheirOrder) {
	Source& source = add_source(0);
	spawn_player(Vector2(-100, 0));
	run().get_player_effects(0)["heal_on_kill"] = 100;
	Unit& unit = spawn({.health = 5});
	std::vector<std::string> log;
	SpyBehavior& first = add_spy(unit, log, "first");
	SpyBehavior& second = add_spy(unit, log, "second");
	// Only the first spy answers with a special hit type. It has to survive the second spy's turn
	// and come out in took_damage at the end, as the 2 in the log.
	first.answer = HitType::GOLD_ON_CURSED_KILL;
	unit.health_updated.connect([&log](Unit*, int health, int max_health) {
		log.push_back("health_updated " + std::to_string(health) + "/" + std::to_string(max_health));
	});
	unit.died.connect([&log](game::Entity*, const game::Entity::DieArgs& args) {
		log.push_back("died by " + std::to_string(args.killed_by_player_index) + " for " +
				std::to_string(args.killing_blow_dmg_value));
	});
	run().healing_effect.connect([&log](int value, int player_index, std::string key) {
		log.push_back("healing_effect " + std::to_string(value) + " " + std::to_string(player_index) + " " + key);
	});
	unit.took_damage.connect([&log](Unit*, int, Vector2, double, bool, bool, bool, bool, const TakeDamageArgs&,
									 HitType hit_type) {
		log.push_back("took_damage " + std::to_string(static_cast<int>(hit_type)));
	});
	auto hitbox = make_hitbox(9, &source);
	hitbox->killed_something.connect([&log](engine::Node*) { log.push_back("killed_something"); });
	hitbox->hit_something.connect([&log](engine::Node*, int dealt) { log.push_back("hit_something " + std::to_string(dealt)); });
	strike(unit, std::move(hitbox));

	// The on_hurt hooks run before health changes and the on_taken_damage hooks after it. The
	// whole death, with its hooks and the heal, is nested inside the hit, so took_damage and
	// hit_something arrive when the unit is already dead. The death reports the full 9, while
	// hit_something reports the 5 health really lost.
	EXPECT_EQ(log, (std::vector<std::string>{"first.on_hurt", "second.on_hurt", "health_updated 0/5",
						   "first.on_taken_damage", "second.on_taken_damage", "killed_something", "died by 0 for 9",
						   "first.on_death", "second.on_death", "healing_effect 1 0 item_goblet", "took_damage 2",
						   "hit_something 5"}));
	EXPECT_EQ(second.health_seen, 0); // behaviours see the health after the hit, before the death
}

TEST_F(UnitDamage, ADeathPushIsAtLeastFifteenAlongTheHitEvenForAPull) {
	const double amounts[] = {0.0, -30.0, 40.0};
	for (double amount : amounts) {
		SCOPED_TRACE(amount);
		Unit& unit = spawn({.health = 1});
		game::Entity::DieArgs seen;
		unit.died.connect([&seen](game::Entity*, const game::Entity::DieArgs& args) { seen = args; });
		auto hitbox = make_hitbox(5);
		hitbox->knockback_direction = Vector2(0, 1);
		hitbox->knockback_amount = amount;
		strike(unit, std::move(hitbox));
		ASSERT_TRUE(unit.dead);
		// The least push replaces smaller and negative amounts: 0 and -30 both give 15 along the
		// hit, while 40 stays 40. A pull therefore does not drag a dying unit backwards.
		EXPECT_EQ(seen.knockback_vector, Vector2(0, std::max(amount, 15.0)));
		EXPECT_EQ(seen.killed_by_player_index, game::RunData::DUMMY_PLAYER_INDEX);
		EXPECT_EQ(unit.knockback_vector, seen.knockback_vector);
	}
}

TEST_F(UnitDamage, AHitFromAPlayerPushesMostlyAwayFromThatPlayer) {
	Source& source = add_source(0);
	spawn_player(Vector2(-100, 0));
	Unit& unit = spawn({.health = 100});
	watch(unit);
	auto hitbox = make_hitbox(1, &source);
	hitbox->knockback_direction = Vector2(0, 1);
	hitbox->knockback_amount = 10;
	strike(unit, std::move(hitbox));
	ASSERT_EQ(took.size(), 1u);
	// The push blends two directions, 0.8 of the way from player to unit, here (1, 0), and 0.2 of
	// the hit's own (0, 1). An amount of 10 then gives 8 along x.
	EXPECT_NEAR(took[0].knockback_direction.x, 0.8, 1e-9);
	EXPECT_NEAR(took[0].knockback_direction.y, 0.2, 1e-9);
	EXPECT_NEAR(unit.knockback_vector.x, 8.0, 1e-9);
}

TEST_F(UnitDamage, APullFromAPlayerNotInTheArenaOnlyPierces) {
	Source& source = add_source(0); // player 0 has no body in the arena
	Unit& unit = spawn({.health = 100, .knockback_resistance = 0.5}, Vector2(500, 0));
	auto hitbox = make_hitbox(1, &source);
	hitbox->knockback_direction = Vector2(-1, 0);
	// The direction points to -x and the amount is negative, so the two signs cancel and the unit
	// moves towards +x.
	hitbox->knockback_amount = -10;
	hitbox->knockback_piercing = 0.3;
	strike(unit, std::move(hitbox));
	EXPECT_NEAR(unit.knockback_vector.x, 16.0, 1e-9);
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, 0.0); // no burst without an attacker
}

TEST_F(UnitDamage, ADeadUnitTakesNothingAndSaysNothing) {
	Unit& unit = spawn({.health = 100});
	unit.die();
	// Listening starts after the death, so signals sent by die() itself cannot be mistaken for an
	// answer to the later hit.
	watch(unit);
	int health_signals = 0;
	unit.health_updated.connect([&health_signals](Unit*, int, int) { ++health_signals; });
	game::TakeDamageArgs args(0);
	EXPECT_EQ(unit.take_damage(10, args), DamageResult{});
	EXPECT_TRUE(took.empty());
	EXPECT_EQ(health_signals, 0);
	EXPECT_EQ(unit.knockback_vector, Vector2());
}

TEST_F(UnitDamage, AnExplodingHitLeavesTheDamageToItsExplosion) {
	std::vector<game::WeaponServiceExplodeArgs> explosions;
	game::WeaponService::get().set_node_hooks(std::make_unique<ExplosionSpy>(explosions));
	Source& source = add_source(0);
	Unit& unit = spawn({.health = 100, .speed = 200}, Vector2(40, 0));
	watch(unit);
	auto hitbox = make_hitbox(12, &source);
	hitbox->effects.push_back(std::make_shared<game::ExplodingEffect>());
	// A burn chance of 1.0 would set the unit alight on a plain hit, so its absence below is due
	// to the explosion and not to luck.
	hitbox->burning_data = std::make_shared<game::BurningData>(1.0, 3, 2);
	hitbox->speed_percent_modifier = -50;
	hitbox->damage_tracking_key = "item_x";
	std::vector<int> hits;
	hitbox->hit_something.connect([&hits](engine::Node*, int dealt) { hits.push_back(dealt); });
	strike(unit, std::move(hitbox));
	ASSERT_EQ(explosions.size(), 1u);
	EXPECT_EQ(explosions[0].damage, 12);
	EXPECT_EQ(explosions[0].from_player_index, 0);
	EXPECT_EQ(explosions[0].pos, Vector2(40, 0));
	EXPECT_EQ(explosions[0].damage_tracking_key, "item_x");
	EXPECT_TRUE(took.empty());
	EXPECT_FALSE(unit.is_burning());
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, -100.0); // the slow still applies
	// The hit is still announced, but with 0, because the unit itself lost no health.
	EXPECT_EQ(hits, std::vector<int>{0});
}

TEST_F(UnitDamage, ABurnTickIsNeverCriticalAndNeverPushes) {
	Unit& unit = spawn({.health = 100});
	watch(unit);
	TakeDamageArgs args(0);
	args.is_burning = true;
	args.armor_applied = false;
	// Starts from an earlier push to show that a burn tick clears it instead of just adding none.
	unit.knockback_vector = Vector2(3, 0);
	unit.take_damage(4, args);
	ASSERT_EQ(took.size(), 1u);
	EXPECT_FALSE(took[0].is_crit);
	EXPECT_EQ(unit.knockback_vector, Vector2());
}

TEST_F(UnitDamage, HealthBonusesCountOnBothSidesOfTheirThreshold) {
	struct Case {
		const char* key;
		int health;
		int value;
	};
	// Both thresholds include their own value: at exactly 50 either key adds 50 %, 10 to 15, and
	// one point to the wrong side leaves 10.
	const Case cases[] = {{"bonus_damage_against_targets_above_hp", 50, 15},
			{"bonus_damage_against_targets_above_hp", 49, 10}, {"bonus_damage_against_targets_below_hp", 50, 15},
			{"bonus_damage_against_targets_below_hp", 51, 10}};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.health));
		Unit& unit = spawn({.health = 100});
		unit.current_stats.health = c.health;
		auto hitbox = make_hitbox(10);
		hitbox->effects.push_back(health_bonus(c.key, 50, 50));
		EXPECT_EQ(unit.get_damage_value(10, 0, false, true, false, hitbox.get()).value, c.value);
		// The player's own pairs follow the same thresholds, also without a package.
		run().get_player_effects(0)[c.key] = list({list({50, 50})});
		EXPECT_EQ(unit.get_damage_value(10, 0, false).value, c.value);
		// Cleared for the next case: at 50 health the pairs for above and below both hold, so a
		// leftover pair would add its bonus to the other key's result.
		run().get_player_effects(0)[c.key] = engine::VariantList();
	}
}

TEST_F(UnitDamage, EnemyBehavioursAddTheirBonusAndBurningTargetsTakeMore) {
	Unit& unit = spawn({.health = 100});
	std::vector<std::string> log;
	add_spy(unit, log, "a").bonus = 20;
	add_spy(unit, log, "b").bonus = 5;
	EXPECT_EQ(unit.get_damage_value(10, 0, false).value, 13); // 12.5 rounds away from zero
	run().get_player_effects(0)["bonus_non_elemental_damage_against_burning_targets"] = 75;
	unit.apply_burning(game::BurningData(1.0, 1, 5));
	auto hitbox = make_hitbox(10);
	// Percentages are summed before they are applied: 20 + 5 + 75 = 100 %, so 10 becomes 20.
	// Applied one after the other, 1.25 x 1.75 would give 22. The elemental scaling set next takes
	// the 75 away again.
	EXPECT_EQ(unit.get_damage_value(10, 0, false, true, false, hitbox.get()).value, 20);
	hitbox->scaling_stats = {{"stat_elemental_damage", 1.0}};
	EXPECT_EQ(unit.get_damage_value(10, 0, false, true, false, hitbox.get()).value, 13);
}

TEST_F(UnitDamage, KillRewardsGoOnlyToAPlayerInTheArena) {
	spawn_player(Vector2(-100, 0));
	run().set_player_count(2);
	for (int index : {0, 1}) {
		run().get_player_effects(index)["heal_on_kill"] = 100;
		run().get_player_effects(index)["gold_on_crit_kill"] = list({list({"item_hunting_trophy", 100})});
	}
	run().tracked_item_effects[0]["item_hunting_trophy"] = 0;
	struct Case {
		std::optional<int> player_index; // of the source; none: an enemy
		bool rewarded;
	};
	// Players 0 and 1 have the same effects, but only player 0 has a body in the arena. 123 and -1
	// are indices outside the run's two players and must be turned down without harm, like a
	// source with no index.
	const Case cases[] = {{0, true}, {1, false}, {123, false}, {-1, false}, {std::nullopt, false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.player_index ? std::to_string(*c.player_index) : "none");
		int heals = 0;
		auto connection = run().healing_effect.connect([&heals](int, int, std::string) { ++heals; });
		const int gold_before = run().get_player_gold(0);
		Source& source = add_source(c.player_index);
		Unit& unit = spawn({.health = 1});
		took.clear();
		watch(unit);
		auto hitbox = make_hitbox(5, &source);
		hitbox->crit_chance = 1.0;
		hitbox->crit_damage = 2.0;
		strike(unit, std::move(hitbox));
		ASSERT_TRUE(unit.dead);
		ASSERT_EQ(took.size(), 1u);
		EXPECT_EQ(heals, c.rewarded ? 1 : 0);
		EXPECT_EQ(run().get_player_gold(0) - gold_before, c.rewarded ? 1 : 0);
		EXPECT_EQ(took[0].hit_type, c.rewarded ? HitType::GOLD_ON_CRIT_KILL : HitType::NORMAL);
		// The listener holds a reference to this round's heals, which ends with the round. Left
		// connected, the next heal would write to a variable that is gone.
		run().healing_effect.disconnect(connection);
	}
	EXPECT_EQ(run().get_tracked_value("item_hunting_trophy", 0)->as_int(), 1);
}

TEST_F(UnitDamage, AStructuresCriticalKillGivesItsTemporaryStats) {
	spawn_player(Vector2(-100, 0));
	run().get_player_effects(0)["temp_stats_on_structure_crit"] = list({list({"stat_armor", 2})});
	Source& turret = add_source(0);
	turret.structure = true;
	Unit& unit = spawn({.health = 1});
	auto hitbox = make_hitbox(5, &turret);
	hitbox->crit_chance = 1.0;
	// A factor of 1.0 leaves the damage at 5, so the stats come from the hit being critical and
	// not from a larger value.
	hitbox->crit_damage = 1.0;
	strike(unit, std::move(hitbox));
	ASSERT_TRUE(unit.dead);
	EXPECT_DOUBLE_EQ(game::TempStats::get().get_stat("stat_armor", 0), 2.0);
}

TEST_F(UnitDamage, TheHurtFlashSwapsTheMaterialAndPutsItBack) {
	Unit& unit = spawn({.health = 100});
	auto flash = std::make_shared<engine::Material>();
	auto outline = std::make_shared<engine::Material>();
	unit.flash_mat = flash;
	unit.get_sprite()->set_material(outline);
	unit.take_damage(1, TakeDamageArgs(0));
	EXPECT_EQ(unit.get_sprite()->get_material(), flash);
	// If flash() remembered the current material again here, it would store the flash itself and
	// the outline would never come back.
	unit.flash(); // already flashing: the outline stays remembered
	ticks(10);
	EXPECT_EQ(unit.get_sprite()->get_material(), outline);
}

TEST_F(UnitDamage, AHitWorthNothingIsNeverCriticalButStillPushes) {
	Unit& unit = spawn({.health = 10});
	watch(unit);
	auto hitbox = make_hitbox(0);
	hitbox->crit_chance = 1.0;
	hitbox->crit_damage = 2.0;
	hitbox->knockback_direction = Vector2(0, -1);
	hitbox->knockback_amount = 6;
	TakeDamageArgs args(game::RunData::DUMMY_PLAYER_INDEX, hitbox.get());
	// Armour is off so that its lower limit of 1 cannot turn the 0 into a real hit. The args only
	// point to the package, which stays owned by the test during the call.
	args.armor_applied = false;
	EXPECT_EQ(unit.take_damage(0, args), (DamageResult{0, 0, false}));
	ASSERT_EQ(took.size(), 1u);
	EXPECT_FALSE(took[0].is_crit);
	EXPECT_EQ(unit.knockback_vector, Vector2(0, -6));
}

// Notes the projectiles a hit asks it to launch.
class LaunchingUnit final : public Unit {
	ENGINE_NODE(LaunchingUnit, Unit)
public:
	std::vector<int> launches; // the credited player of each request
protected:
	void _launch_projectiles_on_hit(Hitbox&, engine::Node* source, int from_player_index) override {
		// -100 marks a request that came without its source, so it cannot pass for the player
		// index 0 expected below.
		launches.push_back(source ? from_player_index : -100);
	}
};

TEST_F(UnitDamage, ProjectilesOnHitLaunchAlsoWhenTheHitExplodes) {
	std::vector<game::WeaponServiceExplodeArgs> explosions;
	game::WeaponService::get().set_node_hooks(std::make_unique<ExplosionSpy>(explosions));
	Source& source = add_source(0);
	LaunchingUnit& unit = spawn<LaunchingUnit>({.health = 100});
	for (bool exploding : {false, true}) {
		auto hitbox = make_hitbox(3, &source);
		hitbox->projectiles_on_hit = game::ProjectilesOnHit{2, nullptr, false};
		if (exploding) {
			hitbox->effects.push_back(std::make_shared<game::ExplodingEffect>());
		}
		strike(unit, std::move(hitbox));
	}
	// A package without projectiles must ask for none, so the list stays at the two entries from
	// the loop.
	auto plain = make_hitbox(3, &source);
	strike(unit, std::move(plain));
	EXPECT_EQ(unit.launches, (std::vector<int>{0, 0}));
	EXPECT_EQ(explosions.size(), 1u);
}

TEST_F(UnitDamage, ASecondDeathOfAUnitIsRefusedWithoutRepeatingItsSteps) {
	Unit& unit = spawn({.health = 10});
	std::vector<std::string> log;
	add_spy(unit, log, "spy");
	unit.apply_burning(game::BurningData(1.0, 1, 9));
	unit.die();
	// Set up after the first death, so the message it finds can only come from the second die().
	engine::LogCapture capture;
	unit.die();
	EXPECT_TRUE(capture.contains("already dead"));
	EXPECT_EQ(log, std::vector<std::string>{"spy.on_death"});
	EXPECT_EQ(run().current_burning_enemies, 0);
	EXPECT_FALSE(unit.is_burn_clock_running());
}

} // namespace
} // namespace unit_test
