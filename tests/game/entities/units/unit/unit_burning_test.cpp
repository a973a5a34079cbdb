/*
 * Runs burns through whole frames of the fixture's arena: burn() makes a record, apply_burning()
 * gives it to a spawned unit, and ticks() moves time on so that damage, slowing, spreading and
 * expiry can happen. Results are read from the unit, from its burning particles and from the run,
 * whose current_burning_enemies has to go up once when a unit catches fire and down once when it
 * stops or dies. The source named in a record decides which player is credited.
 */
#include "tests/game/entities/units/unit/unit_fixture.h"

#include "game/effects/burning_data.h"

#include <string>
#include <vector>

namespace unit_test {
namespace {

using game::BurningData;
using game::BurningType;

constexpr int TICKS_PER_BURN = 60; // a burn period of 1 second

// A record as a hit package carries it.
std::shared_ptr<BurningData> burn(int damage, int duration, engine::Node* from = nullptr, double chance = 0.5,
		int spread = 0, BurningType type = BurningType::ELEMENTAL) {
	// The constructor takes the chance first, while burn() takes damage and duration first. These
	// are plain numbers, so a swapped pair would still compile.
	auto data = std::make_shared<BurningData>(chance, damage, duration, spread, type);
	data->from = from;
	return data;
}

using UnitBurning = UnitFixture;

TEST_F(UnitBurning, ABurnDealsItsDamageOncePerTickForItsDurationThenStops) {
	Source& source = add_source(0);
	Unit& unit = spawn({.health = 100});
	std::vector<std::string> log;
	add_spy(unit, log, "spy");
	std::vector<bool> crits;
	unit.took_damage.connect([&crits](Unit*, int, Vector2, double, bool is_crit, bool, bool, bool,
									 const game::TakeDamageArgs& args, game::HitType) {
		// Stores true for a wrong hit: one that is critical, is not marked as burning, or has an
		// effect scale other than 0.1. Three good burn ticks therefore give three times false.
		crits.push_back(is_crit || !args.is_burning || args.get_effect_scale() != 0.1);
	});
	unit.apply_burning(*burn(4, 3, &source));
	EXPECT_TRUE(unit.is_burning());
	EXPECT_EQ(run().current_burning_enemies, 1);
	// 185 frames: the third burn tick falls at about 180 and a fourth would not be due before 240.
	// Health alone (100 - 3 x 4 = 88) therefore cannot show that the burn ended; the state checks
	// below do.
	ticks(3 * TICKS_PER_BURN + 5);
	EXPECT_EQ(unit.current_stats.health, 88);
	const std::vector<std::string> one_tick{"spy.on_burned 0", "spy.on_taken_damage"}; // the hook comes first
	std::vector<std::string> three_ticks;
	for (int i = 0; i < 3; ++i) {
		three_ticks.insert(three_ticks.end(), one_tick.begin(), one_tick.end());
	}
	EXPECT_EQ(log, three_ticks);
	EXPECT_EQ(crits, (std::vector<bool>{false, false, false}));
	EXPECT_EQ(source.weapon_hits, (std::vector<int>{4, 4, 4}));
	EXPECT_FALSE(unit.is_burning());
	EXPECT_EQ(unit.get_burning(), nullptr);
	EXPECT_EQ(run().current_burning_enemies, 0);
	EXPECT_FALSE(unit.get_burning_particles()->is_emitting());
}

TEST_F(UnitBurning, BurnTicksIgnoreArmour) {
	Unit& unit = spawn({.health = 100, .armor = 50});
	// With armour applied, 4 against 50 would be cut to the least hit of 1 and leave 99 health.
	unit.apply_burning(*burn(4, 1));
	ticks(TICKS_PER_BURN + 1);
	EXPECT_EQ(unit.current_stats.health, 96);
}

TEST_F(UnitBurning, ANewBurnMergesIntoTheOneInForce) {
	struct Case {
		const char* name;
		std::shared_ptr<BurningData> second;
		bool switches;
		int damage, duration, spread;
		double chance;
	};
	Source& first_source = add_source(0);
	Source& second_source = add_source(1);
	run().set_player_count(2);
	// Each case meets a first burn of 5 damage for 4, chance 0.5, spread 1. Damage, type, source
	// and player change together, when the second burn is stronger; duration, spread and chance
	// each keep the larger value. So 8 damage for 1 ends as 8 for 4.
	const Case cases[] = {
			{"weaker and longer", burn(2, 9, &second_source, 0.9, 3, BurningType::ENGINEERING), false, 5, 9, 3, 0.9},
			{"stronger", burn(8, 1, &second_source, 0.1, 0, BurningType::ENGINEERING), true, 8, 4, 1, 0.5},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Unit& unit = spawn({.health = 100});
		unit.apply_burning(*burn(5, 4, &first_source, 0.5, 1));
		// Taken with the first burn already counted: merging a second one into it must not count
		// the unit again.
		const int count = run().current_burning_enemies;
		unit.apply_burning(*c.second);
		const BurningData* in_force = unit.get_burning();
		ASSERT_NE(in_force, nullptr);
		EXPECT_EQ(in_force->damage, c.damage);
		EXPECT_EQ(in_force->duration, c.duration);
		EXPECT_EQ(in_force->spread, c.spread);
		EXPECT_DOUBLE_EQ(in_force->chance, c.chance);
		EXPECT_EQ(in_force->type, c.switches ? BurningType::ENGINEERING : BurningType::ELEMENTAL);
		EXPECT_EQ(in_force->from.get(), c.switches ? &second_source : &first_source);
		EXPECT_EQ(unit.get_burning_player_index(), c.switches ? 1 : 0);
		EXPECT_EQ(unit.get_burning_particles()->burning_data->type, BurningType::ENGINEERING); // the newest record
		EXPECT_EQ(run().current_burning_enemies, count);
		unit.stop_burning();
	}
}

TEST_F(UnitBurning, ADeadOrUnburnableUnitIgnoresBurns) {
	Unit& dead = spawn({.health = 100});
	dead.die();
	Unit& charmed = spawn({.health = 100});
	charmed.can_burn = false;
	for (Unit* unit : {&dead, &charmed}) {
		unit->apply_burning(*burn(3, 3));
		EXPECT_FALSE(unit->is_burning());
		EXPECT_EQ(unit->get_burning(), nullptr);
	}
	EXPECT_EQ(run().current_burning_enemies, 0);
	// The switch itself refuses a dead unit too, so the count does not rise when apply_burning()
	// is bypassed.
	dead.set_burning(true);
	EXPECT_FALSE(dead.is_burning());
	EXPECT_EQ(run().current_burning_enemies, 0);
}

TEST_F(UnitBurning, AUnitKilledWhileBurningCountsOutOnce) {
	Unit& other = spawn({.health = 100});
	// This burn lasts 10 periods and only 2 are waited for below, so it holds the count at 1. A
	// second subtraction for the dead unit would show as 0.
	other.apply_burning(*burn(1, 10));
	Unit& unit = spawn({.health = 5});
	unit.apply_burning(*burn(1, 10));
	EXPECT_EQ(run().current_burning_enemies, 2);
	unit.take_damage(50, game::TakeDamageArgs(0));
	ASSERT_TRUE(unit.dead);
	EXPECT_EQ(run().current_burning_enemies, 1);
	unit.stop_burning();
	unit.set_burning(false);
	ticks(2 * TICKS_PER_BURN);
	EXPECT_EQ(run().current_burning_enemies, 1);
}

TEST_F(UnitBurning, ABurnWithoutAPlayerIsCreditedToTheBurningPlayerElseARandomOne) {
	run().set_player_count(3);
	Source& gone = add_source(2);
	std::shared_ptr<BurningData> orphan = burn(1, 5, &gone);
	gone.queue_free();
	Source& enemy = add_source(std::nullopt); // an enemy's burn: no player index
	// The free is only queued above, so a frame has to pass before the record's source is really
	// gone.
	ticks(1);

	Unit& fresh = spawn({.health = 100});
	fresh.apply_burning(*orphan);
	const int random_player = fresh.get_burning_player_index();
	EXPECT_GE(random_player, 0);
	EXPECT_LT(random_player, 3);

	Source& second = add_source(1);
	Unit& burning = spawn({.health = 100});
	burning.apply_burning(*burn(1, 5, &second));
	burning.apply_burning(*burn(6, 5, &enemy)); // stronger: takes over, credited to the same player
	EXPECT_EQ(burning.get_burning_player_index(), 1);
	burning.apply_burning(*burn(9, 5, nullptr));
	EXPECT_EQ(burning.get_burning_player_index(), 1);
}

TEST_F(UnitBurning, TheFirePassesToOneNeighbourWithOneLessSpread) {
	Unit& burning = spawn({.health = 100}, Vector2(0, 0));
	Unit& near = spawn({.health = 100}, Vector2(30, 0));
	Unit& farther = spawn({.health = 100}, Vector2(-60, 0));
	ticks(1);
	// Spread 2 covers two hand-overs: the neighbour gets 1 and the unit after it 0. The duration
	// of 20 outlasts the few frames run here.
	burning.apply_burning(*burn(1, 20, nullptr, 0.5, 2));
	ticks(3); // switched on at the end of the frame, bodies seen at the next step, passed at the one after
	ASSERT_TRUE(near.is_burning()); // the first body to enter; one body per tick
	EXPECT_FALSE(farther.is_burning());
	EXPECT_EQ(near.get_burning()->spread, 1); // its own copy: the source's record going to 0 leaves it
	// With no spread left here, the fire that reaches the farther unit has to come from the
	// neighbour.
	EXPECT_EQ(burning.get_burning_particles()->burning_data->spread, 0);
	ticks(3);
	ASSERT_TRUE(farther.is_burning()); // passed on once more, by the neighbour
	EXPECT_EQ(farther.get_burning()->spread, 0);
}

TEST_F(UnitBurning, ABurnTickSlowsByTheFirstElementalPairAndFeedsTrackedValues) {
	run().get_player_effects(0)["slow_on_hit"] = engine::VariantList{
			engine::VariantList{"stat_melee_damage", 50}, engine::VariantList{"stat_elemental_damage", 10},
			engine::VariantList{"stat_elemental_damage", 40}};
	run().tracked_item_effects[0]["item_turret_flame"] = 0;
	run().tracked_item_effects[0]["item_scared_sausage"] = 0;
	// The player's global burn (the global flag leaves it as it is, 3 damage at 20 %).
	auto global = std::make_shared<BurningData>(0.2, 3, 2);
	run().get_player_effects(0)["burn_chance"] = engine::Variant(global);
	Source& turret = add_source(0);
	Unit& unit = spawn({.health = 100, .speed = 200});
	int slows = 0;
	unit.speed_removed.connect([&slows](Unit*) { ++slows; });
	unit.apply_burning(*burn(3, 2, &turret, 0.1, 0, BurningType::ENGINEERING));
	// One period exactly: the first burn tick has come and the second has not, hence one slow and
	// a tracked value of 3.
	ticks(TICKS_PER_BURN);
	EXPECT_EQ(slows, 1);
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, -20.0); // 10 % of 200, the first elemental pair only
	EXPECT_EQ(run().get_tracked_value("item_turret_flame", 0)->as_int(), 3);
	// Same damage, chance at most the global one: the tick is the global burn's.
	EXPECT_EQ(run().get_tracked_value("item_scared_sausage", 0)->as_int(), 3);
	ticks(TICKS_PER_BURN);
	EXPECT_EQ(run().get_tracked_value("item_turret_flame", 0)->as_int(), 6);
}

} // namespace
} // namespace unit_test
