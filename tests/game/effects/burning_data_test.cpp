/*
 * Tests the burn record, which combines chance, damage, duration and spread from several sources,
 * and the effects that use it. The first tests merge and remove records directly, including copies
 * and records read back from saved data. The fixture tests then apply effects to a player's run
 * data and check the combined record, the displayed text and the serialized form.
 */
#include "game/effects/burning_data.h"

#include "game/effects/effect_registry.h"
#include "game/effects/items/burn_chance_effect.h"
#include "game/effects/weapons/burning_effect.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using game::BurnChanceEffect;
using game::BurningData;
using game::BurningEffect;
using game::BurningType;

std::shared_ptr<BurnChanceEffect> burn_chance(double chance, int damage, int duration, int spread) {
	auto effect = std::make_shared<BurnChanceEffect>();
	effect->burning_data = std::make_shared<BurningData>(chance, damage, duration, spread);
	return effect;
}

// The chance is compared with the small tolerance of EXPECT_DOUBLE_EQ because it is a sum of
// fractions. The type is not checked here.
void expect_numbers(const BurningData& burn, double chance, int damage, int duration, int spread) {
	EXPECT_DOUBLE_EQ(burn.chance, chance);
	EXPECT_EQ(burn.damage, damage);
	EXPECT_EQ(burn.duration, duration);
	EXPECT_EQ(burn.spread, spread);
}

TEST(BurningData, MergeSumsChanceDamageSpreadAndKeepsTheLongestDuration) {
	BurningData burn;
	EXPECT_EQ(burn.serialize(), (engine::VariantMap{
			{"chance", 0.0}, {"damage", 0}, {"duration", 0}, {"spread", 0}, {"type", 0}}));
	burn.merge(BurningData(0.1, 3, 3, 1, BurningType::ENGINEERING));
	burn.merge(BurningData(0.25, 2, 5, 0));
	// Chance is 0.1 + 0.25, damage 3 + 2 and spread 1 + 0, while the duration is the larger of 3
	// and 5.
	expect_numbers(burn, 0.35, 5, 5, 1);
	EXPECT_EQ(burn.type, BurningType::ELEMENTAL); // the merged record's type does not spread
	burn.merge(BurningData(0.9, 0, 0, 0));
	EXPECT_DOUBLE_EQ(burn.chance, 1.25); // not capped here
}

TEST(BurningData, RemovingInAnyOrderRecomputesFromWhatIsLeft) {
	const BurningData a(0.1, 3, 3, 1);
	const BurningData b(0.25, 2, 5, 0);
	const BurningData c(0.2, 1, 4, 2);
	// The orders rotate, so each record is once the last one left. The duration shows why the
	// merged records must be remembered: once 5 is gone, subtraction could not tell whether 3 or 4
	// comes next.
	for (const auto& order : std::vector<std::vector<const BurningData*>>{{&a, &b, &c}, {&b, &c, &a}, {&c, &a, &b}}) {
		BurningData burn;
		burn.merge(a);
		burn.merge(b);
		burn.merge(c);
		burn.remove(*order[0]);
		burn.remove(*order[1]);
		const BurningData& left = *order[2];
		expect_numbers(burn, left.chance, left.damage, left.duration, left.spread);
		burn.remove(left);
		// Exactly the defaults: no -2.8e-17 left as a chance.
		EXPECT_EQ(burn.chance, 0.0);
		EXPECT_EQ(burn.serialize(), BurningData().serialize());
		EXPECT_EQ(burn.merged_count(), 0u);
	}
}

TEST(BurningData, CopyCanStillTakeMergedRecordsOutAndSharesNoSource) {
	// These numbers belong to the record itself and not to a merge, so they are what remains when
	// the item is removed.
	BurningData burn(0.05, 1, 2, 0);
	const BurningData item(0.3, 4, 6, 1);
	burn.merge(item);
	burn.from = engine::ObjectRef(&item);
	auto copy = burn.duplicate();
	EXPECT_FALSE(copy->from.is_valid());
	copy->remove(item);
	expect_numbers(*copy, 0.05, 1, 2, 0);
	// The original still includes the item, so the copy keeps its own list of merged records.
	expect_numbers(burn, 0.35, 5, 6, 1);
}

TEST(BurningData, RecordReadBackIsTheNewStartAndSubtractsWithoutResidue) {
	BurningData saved;
	// The numbers arrive as text or floating point and are converted, with type 1.0 read as
	// engineering.
	saved.deserialize_and_merge({{"chance", 0.35}, {"damage", "5"}, {"duration", 5.0}, {"spread", "1"}, {"type", 1.0}});
	expect_numbers(saved, 0.35, 5, 5, 1);
	EXPECT_EQ(saved.type, BurningType::ENGINEERING);
	// Merged before the save: unknown to the record, so subtracted.
	saved.remove(BurningData(0.1, 3, 3, 1));
	saved.remove(BurningData(0.25, 2, 5, 0));
	// In doubles, 0.35 - 0.1 falls just short of 0.25, so plain subtraction would leave a tiny
	// negative chance. The exact comparison demands a true zero.
	EXPECT_EQ(saved.chance, 0.0);
	EXPECT_EQ(saved.damage, 0);
	EXPECT_EQ(saved.spread, 0);
}

class BurnEffectTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The reset comes first, since the run data and translations set up below are reached
		// through the services.
		game::Services::reset_for_tests();
		run().reset();
		auto english = std::make_shared<engine::Translation>("en");
		english->add_message("EFFECT_BURN", "{0}|{1}|{2}|{3}");
		game::services().translations().add_translation(english);
	}
	game::RunData& run() { return game::run_data(); }
	// Looks the record up anew on each call, so a test sees the current state after every apply
	// and unapply.
	BurningData& global() { return *run().get_player_effect("burn_chance", 0).as<BurningData>(); }
};

TEST_F(BurnEffectTest, BurnChanceEffectsMergeIntoThePlayersRecordAndLeaveItAtDefaults) {
	auto a = burn_chance(0.1, 3, 3, 1);
	auto b = burn_chance(0.25, 2, 5, 0);
	auto twin = std::static_pointer_cast<BurnChanceEffect>(a->duplicate()); // a second equal item shares the record
	a->apply(0);
	b->apply(0);
	twin->apply(0);
	// Two effects of 0.1 and one of 0.25 give 0.45, with damage 3 + 2 + 3, the longest duration 5
	// and spread 1 + 0 + 1. Without b, the duration drops back to 3.
	expect_numbers(global(), 0.45, 8, 5, 2);
	b->unapply(0);
	expect_numbers(global(), 0.2, 6, 3, 2);
	a->unapply(0);
	twin->unapply(0);
	EXPECT_EQ(global().serialize(), BurningData().serialize());

	auto empty = std::make_shared<BurnChanceEffect>(); // no record: nothing to merge
	empty->apply(0);
	EXPECT_EQ(global().serialize(), BurningData().serialize());
}

TEST_F(BurnEffectTest, TextShowsThePlayersBurnWithTheDurationUncoloured) {
	auto effect = burn_chance(0.25, 3, 4, 0);
	effect->text_key = "effect_burn";
	effect->effect_sign = game::Sign::POSITIVE;
	EXPECT_EQ(effect->get_args(0)[0], "25"); // no decimal point
	const std::string line = effect->get_text(0, true);
	// Finding the text at position 0 makes this a prefix test. The chance is coloured and the
	// duration is plain; what follows is left open.
	EXPECT_EQ(line.rfind("[color=#00ff00]25[/color]|4|", 0), 0u) << line;
	EXPECT_EQ(effect->get_text(0, false).rfind("25|4|", 0), 0u);
}

TEST_F(BurnEffectTest, WeaponBurnTakesTheGlobalBurnWhenItHasNoneAndEngineeringForStructures) {
	run().get_player_effects(0)["stat_elemental_damage"] = 2;
	run().get_player_effects(0)["stat_engineering"] = 5;
	// The effect is a temporary and is gone after this line, so the player's record must keep its
	// numbers without it.
	burn_chance(0.2, 3, 4, 0)->apply(0);
	BurningEffect none;
	const auto args = none.get_args(0);
	EXPECT_EQ(args[0], "4");
	EXPECT_EQ(args[1], "5"); // 3 global + 2 elemental

	BurningEffect structure;
	structure.burning_data = std::make_shared<BurningData>(0.5, 10, 3, 0, BurningType::ENGINEERING);
	const auto structure_args = structure.get_args(0);
	// The structure keeps its own duration of 3 although the global burn lasts 4; only damage is
	// added on top.
	EXPECT_EQ(structure_args[0], "3");
	EXPECT_EQ(structure_args[1], "18"); // 10 + 3 global damage, then + 5 engineering
}

TEST_F(BurnEffectTest, RecordsCarryTheBurnOnlyWhenThereIsOne) {
	auto effect = burn_chance(0.15, 2, 3, 1);
	const engine::VariantMap record = effect->serialize();
	auto rebuilt = game::effect_registry().instantiate(record);
	ASSERT_TRUE(rebuilt && rebuilt->is_class("BurnChanceEffect"));
	auto* burn = static_cast<BurnChanceEffect*>(rebuilt.get());
	ASSERT_TRUE(burn->burning_data);
	expect_numbers(*burn->burning_data, 0.15, 2, 3, 1);

	BurningEffect weapon;
	// With no burn the key is left out altogether, and the rebuilt effect below therefore has a
	// null record.
	EXPECT_FALSE(weapon.serialize().has("burning_data"));
	auto inert = game::effect_registry().instantiate(weapon.serialize());
	// The class is checked before the static_cast below, which does no check of its own.
	ASSERT_TRUE(inert && inert->is_class("BurningEffect") && inert->is_class("NullEffect"));
	EXPECT_FALSE(static_cast<BurningEffect*>(inert.get())->burning_data);
}

} // namespace
