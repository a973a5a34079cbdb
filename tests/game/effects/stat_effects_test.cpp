/*
 * Drives the stat effects against player 0's effect dictionary and reads back what they filed. A
 * test builds an effect with make, sets the fields its class adds, calls apply and compares the
 * dictionary with the expected entry; unapply must then take out that same entry. Filing differs
 * by class: some append a list, some merge counts into a shared entry, some file the effect object
 * itself, and the inert ones change nothing. Other tests send the serialized record through the
 * effect registry or check the arguments shown in texts. The dictionary is shared within a test,
 * so entries from earlier steps count in later ones.
 */
#include "game/effects/effect_registry.h"
#include "game/effects/items/chance_stat_damage_effect.h"
#include "game/effects/items/charm_effect.h"
#include "game/effects/items/class_bonus_effect.h"
#include "game/effects/items/convert_stat_effect.h"
#include "game/effects/items/double_key_value_effect.h"
#include "game/effects/items/double_value_effect.h"
#include "game/effects/items/effect_with_sub_effects.h"
#include "game/effects/items/extra_enemy_effect.h"
#include "game/effects/items/gain_stat_for_every_stat_effect.h"
#include "game/effects/items/linear_scaling_effect.h"
#include "game/effects/items/percent_damage_effect.h"
#include "game/effects/items/stat_cap_effect.h"
#include "game/effects/items/stat_gains_modification_effect.h"
#include "game/effects/items/swap_max_min_stat_effect.h"
#include "game/effects/items/temp_stats_per_interval_effect.h"
#include "game/effects/items/weapon_bonus_effect.h"
#include "game/effects/items/weapon_cooldown_effect.h"
#include "game/effects/items/weapon_type_bonus_effect.h"
#include "game/effects/weapons/null_charm_effect.h"
#include "game/effects/weapons/weapon_effect_with_sub_effects.h"
#include "game/effects/weapons/weapon_gain_stat_for_every_stat_effect.h"
#include "game/effects/weapons/weapon_percent_damage_effect.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;

// Resets the services and then the run before each test, so entries filed by one test cannot be
// counted by the next. run() and effects() return references, so a test that writes through
// effects() sets up the very dictionary the effects read.
class StatEffectsTest : public ::testing::Test {
protected:
	void SetUp() override {
		Services::reset_for_tests();
		run().reset();
	}
	RunData& run() { return run_data(); }
	engine::VariantMap& effects() { return run().get_player_effects(0); }
	// Returns a reference into the dictionary, so the tests call it again after each apply or
	// unapply instead of holding on to an earlier result.
	const engine::VariantList& list(const std::string& key) { return effects()[key].as_list(); }
};

// Fills in just the three fields the effects here have in common. Fields that a class adds, such
// as set_id or interval, keep their defaults until the caller sets them, which has to happen
// before apply if the filed entry is to contain them.
template <class T>
std::shared_ptr<T> make(std::string key, long long value, std::string custom_key = "") {
	auto effect = std::make_shared<T>();
	effect->key = std::move(key);
	effect->value = value;
	effect->custom_key = std::move(custom_key);
	return effect;
}

// Every class of these effects, configured as content would: applied twice
// (the same item owned twice) and unapplied twice, the dictionary is back
// as it was, and the registry rebuilds it from its record.
TEST_F(StatEffectsTest, EveryClassAppliedThenUnappliedLeavesTheDictionaryAsItWas) {
	// The name serves both as the failure label and as the id the built effect must report. build
	// is a factory, so each case creates its own object when its turn comes.
	struct Case {
		const char* name;
		std::function<std::shared_ptr<Effect>()> build;
	};
	// Each lambda returns a pointer to its own class, and std::function converts it to a pointer
	// to Effect. Class fields therefore have to be set inside the lambda, where the full type is
	// still known. A new effect class is covered by adding a row whose name equals its id.
	const std::vector<Case> cases = {
			{"class_bonus", [] { auto e = make<ClassBonusEffect>("", 5); e->set_id = "set_blade"; return e; }},
			{"weapon_bonus", [] { auto e = make<WeaponBonusEffect>("", 3); e->weapon_id = "weapon_knife"; return e; }},
			{"weapon_type_bonus", [] { auto e = make<WeaponTypeBonusEffect>("", 2); e->weapon_type = WeaponTypeBonusEffect::RANGED; e->stat_name = "damage"; return e; }},
			{"weapon_cooldown", [] { return make<WeaponCooldownEffect>("minimum_weapon_cooldowns", 30); }},
			{"double_value", [] { auto e = make<DoubleValueEffect>("stat_luck", 20, "charm_on_hit"); e->value2 = 40; return e; }},
			{"charm", [] { auto e = make<CharmEffect>("stat_luck", 20, "charm_on_hit"); e->value2 = 40; return e; }},
			{"null_charm", [] { return make<NullCharmEffect>("", 20, "charm_on_hit"); }},
			{"percent_damage", [] { return make<PercentDamageEffect>("stat_all", 10, "enemy_percent_damage_taken"); }},
			{"weapon_percent_damage_effect", [] { return make<WeaponPercentDamageEffect>("stat_all", 10, "enemy_percent_damage_taken"); }},
			{"chance_stat_damage", [] { return make<ChanceStatDamageEffect>("stat_armor", 50, "dmg_when_death"); }},
			{"gain_stat_for_every_stat", [] { auto e = make<GainStatForEveryStatEffect>("stat_armor", 1, ""); e->stat_scaled = "materials"; e->nb_stat_scaled = 10; return e; }},
			{"weapon_gain_stat_for_every_stat", [] { auto e = make<WeaponGainStatForEveryStatEffect>("stat_armor", 1); e->stat_scaled = "stat_luck"; e->nb_stat_scaled = 2; return e; }},
			{"double_key_value", [] { auto e = make<DoubleKeyValueEffect>("stat_armor", 1, "gain_stat_for_equipped_item_with_stat"); e->key2 = "stat_luck"; return e; }},
			{"temp_stats_per_interval", [] { auto e = make<TempStatsPerIntervalEffect>("stat_armor", 2, "temp_stats_per_interval"); e->interval = 5; return e; }},
			{"extra_enemy", [] { auto e = make<ExtraEnemyEffect>("extra_enemies_next_wave", 2); e->extra_group_path = "zones/groups/extra.json"; return e; }},
			{"stat_cap", [] { return make<StatCapEffect>("hp_cap", 30); }},
			{"stat_gains_modifications", [] { auto e = make<StatGainsModificationEffect>("", 25); e->stats_modified = {"stat_armor", "stat_luck"}; return e; }},
			{"convert_stat", [] { return make<ConvertStatEffect>("stat_armor", 2, "convert_stats_end_of_wave"); }},
			{"linear_scaling_effect", [] { auto e = make<LinearScalingEffect>("scale_materials_with_distance", 50); e->max_range = 500; return e; }},
			{"effect_with_sub_effects", [] { auto e = make<EffectWithSubEffects>("convert_bonus_gold", 10); e->sub_effects.push_back(make<Effect>("stat_armor", 1)); return e; }},
			{"weapon_effect_with_sub_effects", [] { return make<WeaponEffectWithSubEffects>("modify_every_x_projectile", 3); }},
	};
	for (const Case& c : cases) {
		// The cases share the same checks, so without this label a failure would not tell which
		// class broke.
		SCOPED_TRACE(c.name);
		const std::shared_ptr<Effect> effect = c.build();
		EXPECT_EQ(effect->get_id(), c.name);
		// A copy, not a reference: a reference would compare the dictionary with itself and pass
		// whatever the effect left behind.
		const engine::VariantMap before = effects();
		// Both applications are outstanding at once on one object, so its first unapply must take
		// back one of them and still leave the second one something to undo.
		effect->apply(0);
		effect->apply(0);
		effect->unapply(0);
		effect->unapply(0);
		EXPECT_EQ(effects(), before);

		// The registry gets only the record, so class and fields have to be recoverable from it
		// alone. The null check is an ASSERT because the pointer is dereferenced next; a failure
		// there ends the whole test, including the remaining cases.
		const std::shared_ptr<Effect> rebuilt = effect_registry().instantiate(effect->serialize());
		ASSERT_NE(rebuilt, nullptr);
		EXPECT_EQ(rebuilt->get_id(), c.name);
		// Compares records, not objects: a field that serialize does not write would go unnoticed
		// here.
		EXPECT_EQ(rebuilt->serialize(), effect->serialize());
	}
}

// Compares right after apply, without an unapply. The round trip above cannot tell an effect that
// files nothing from one that files an entry and removes it again. One copy of the dictionary is
// enough for the four effects, because none may change it.
TEST_F(StatEffectsTest, InertVariantsFileNothing) {
	const engine::VariantMap before = effects();
	for (const std::shared_ptr<Effect>& effect : std::vector<std::shared_ptr<Effect>>{
				 make<NullCharmEffect>("", 20, "charm_on_hit"),
				 make<WeaponPercentDamageEffect>("stat_all", 10, "enemy_percent_damage_taken"),
				 make<WeaponGainStatForEveryStatEffect>("stat_armor", 1),
				 make<WeaponEffectWithSubEffects>("modify_every_x_projectile", 3)}) {
		effect->apply(0);
		EXPECT_EQ(effects(), before) << effect->get_id();
	}
}

// Two objects with equal contents must give two entries instead of being merged, and removing one
// must not sweep out its equal. After both are applied the list holds 2 entries; after the first
// is taken back it holds 1.
TEST_F(StatEffectsTest, EqualValueListsAreFiledTwiceAndRemovedOneAtATime) {
	auto first = make<ClassBonusEffect>("", 5);
	auto second = make<ClassBonusEffect>("", 5);
	first->set_id = second->set_id = "set_gun";
	first->apply(0);
	second->apply(0);
	ASSERT_EQ(list("weapon_class_bonus").size(), 2u);
	// The test never sets a stat name, so "damage" is the class default, filed between the set and
	// the value.
	EXPECT_EQ(list("weapon_class_bonus")[0], engine::Variant(engine::VariantList{"set_gun", "damage", 5}));
	first->unapply(0);
	EXPECT_EQ(list("weapon_class_bonus").size(), 1u);
}

// The larger value goes in first, so a list that merely appended would read 30, 20. The expected
// 20, 30 shows that position depends on the value and not on the order of application.
TEST_F(StatEffectsTest, CooldownListStaysSorted) {
	auto slow = make<WeaponCooldownEffect>("minimum_weapon_cooldowns", 30);
	auto fast = make<WeaponCooldownEffect>("minimum_weapon_cooldowns", 20);
	slow->apply(0);
	fast->apply(0);
	EXPECT_EQ(list("minimum_weapon_cooldowns"), (engine::VariantList{20, 30}));
	// Removes the front entry although it was filed last, so removal has to go by value and not by
	// position.
	fast->unapply(0);
	EXPECT_EQ(list("minimum_weapon_cooldowns"), (engine::VariantList{30}));
	// The argument is the value divided by 60: 45 / 60 = 0.75.
	EXPECT_EQ(make<WeaponCooldownEffect>("minimum_weapon_cooldowns", 45)->get_args(0), (std::vector<std::string>{"0.75"}));
}

// Without a custom key the pair {20, 50} is filed under the effect's own key. With one, the list
// is found under the custom key and the own key moves into the entry as its first element:
// {"stat_luck", 20, 40}. The outer list in each expectation is the list of entries, the inner one
// a single entry.
TEST_F(StatEffectsTest, DoubleValueFilesByKeyOrByCustomKey) {
	auto plain = make<DoubleValueEffect>("bonus_damage_against_targets_above_hp", 20);
	plain->value2 = 50;
	plain->apply(0);
	EXPECT_EQ(list("bonus_damage_against_targets_above_hp"), (engine::VariantList{engine::VariantList{20, 50}}));
	auto keyed = make<DoubleValueEffect>("stat_luck", 20, "charm_on_hit");
	keyed->value2 = 40;
	keyed->apply(0);
	EXPECT_EQ(list("charm_on_hit"), (engine::VariantList{engine::VariantList{"stat_luck", 20, 40}}));
}

// An effect has to remember what it filed. If unapply built the entry again from the current
// fields, it would look for a bonus of 7, not find it, and leave the 3 in the dictionary for good.
// The three parts check this for a plain list entry, a counted entry and per-stat numbers.
TEST_F(StatEffectsTest, AnEffectTakesBackTheEntryItFiledEvenAfterItsFieldsChanged) {
	auto bonus = make<WeaponBonusEffect>("", 3);
	bonus->weapon_id = "weapon_knife";
	bonus->apply(0);
	bonus->value = 7; // a curse or an upgrade changed the object meanwhile
	bonus->unapply(0);
	EXPECT_TRUE(list("weapon_bonus").empty());

	auto interval = make<TempStatsPerIntervalEffect>("stat_armor", 2, "temp_stats_per_interval");
	interval->interval = 5;
	interval->apply(0);
	// The interval helps to identify a counted entry and the value is the amount to lower, so both
	// are changed: the entry was filed with 2 every 5, while the fields now say 4 every 10.
	interval->interval = 10;
	interval->value = 4;
	interval->unapply(0);
	EXPECT_TRUE(list("temp_stats_per_interval").empty());

	auto gains = make<StatGainsModificationEffect>("", 25);
	gains->stats_modified = {"stat_armor"};
	gains->apply(0);
	gains->stats_modified = {"stat_luck"};
	gains->unapply(0);
	// Both stats are read because a mistake would show in both: the bonus would stay on the old
	// stat and be taken off the new one, which never had it.
	EXPECT_EQ(effects()["gain_stat_armor"].as_int(), 0);
	EXPECT_EQ(effects()["gain_stat_luck"].as_int(), 0);
}

// Entries with the same stat and interval share one row, and only the value adds up. Each unapply
// lowers that row by its own value, and the row disappears once nothing is left in it.
TEST_F(StatEffectsTest, CountedEntriesMergeByTheirIdentityFields) {
	auto two = make<TempStatsPerIntervalEffect>("stat_armor", 2, "temp_stats_per_interval");
	auto three = make<TempStatsPerIntervalEffect>("stat_armor", 3, "temp_stats_per_interval");
	two->interval = three->interval = 5;
	two->apply(0);
	three->apply(0);
	// The first 5 is the sum 2 + 3 and the second is the interval, which is not added up.
	EXPECT_EQ(list("temp_stats_per_interval"), (engine::VariantList{engine::VariantList{"stat_armor", 5, 5, false}}));
	two->unapply(0);
	EXPECT_EQ(list("temp_stats_per_interval"), (engine::VariantList{engine::VariantList{"stat_armor", 3, 5, false}}));
	three->unapply(0);
	EXPECT_TRUE(list("temp_stats_per_interval").empty());

	// The interval is changed while the effect is not filed. The same stat at intervals of 5 and
	// 10 no longer matches, so the next two applications give two rows.
	three->interval = 10;
	two->apply(0);
	three->apply(0);
	EXPECT_EQ(list("temp_stats_per_interval").size(), 2u);
	// Taking back an effect never applied finds nothing to lower.
	make<TempStatsPerIntervalEffect>("stat_luck", 1, "temp_stats_per_interval")->unapply(0);
	EXPECT_EQ(list("temp_stats_per_interval").size(), 2u);
}

TEST_F(StatEffectsTest, TheIntervalTextTurnsSingularAtOneSecond) {
	auto every_second = make<TempStatsPerIntervalEffect>("stat_armor", 2, "temp_stats_per_interval");
	// Called for its side effect: building the text is what switches text_key, so the key must be
	// read afterwards. The interval is not set here, so the default decides the wording.
	every_second->get_text(0);
	EXPECT_EQ(every_second->text_key, TempStatsPerIntervalEffect::SINGULAR_TEXT_KEY);
	EXPECT_EQ(every_second->serialize().get("custom_args").as_list().size(), 0u); // the built-in rule is not saved
}

TEST_F(StatEffectsTest, CapsFollowTheCurrentStatAndStackLikeReplacements) {
	auto current = make<StatCapEffect>("hp_cap", 0);
	// With this field set, the cap is read from the named stat when apply runs, and the value of 0
	// given above is not used. The stat must therefore be set before apply: 30 in stat_max_hp
	// gives a cap of 30.
	current->set_cap_to_current_stat = "stat_max_hp";
	effects()["stat_max_hp"] = 30;
	current->apply(0);
	EXPECT_DOUBLE_EQ(effects()["hp_cap"].as_real(), 30.0);
	current->unapply(0);
	// LARGE_NUMBER is what the key holds when no cap is applied.
	EXPECT_EQ(effects()["hp_cap"].as_int(), Utils::LARGE_NUMBER);

	auto low = make<StatCapEffect>("hp_cap", 20);
	auto high = make<StatCapEffect>("hp_cap", 40);
	low->apply(0);
	high->apply(0);
	// Taking back one cap must fall back to another that is still applied. 40 remains when the
	// older cap of 20 goes, and again when a cap of 20 put on later goes; LARGE_NUMBER returns
	// only with the last one removed.
	low->unapply(0); // the other cap still holds
	EXPECT_EQ(effects()["hp_cap"].as_int(), 40);
	low->apply(0);
	low->unapply(0);
	EXPECT_EQ(effects()["hp_cap"].as_int(), 40);
	high->unapply(0);
	EXPECT_EQ(effects()["hp_cap"].as_int(), Utils::LARGE_NUMBER);
	EXPECT_EQ(high->get_args(0), (std::vector<std::string>{"40"}));
}

TEST_F(StatEffectsTest, SwapExchangesTheLargestAndSmallestPrimaryStats) {
	const std::vector<std::string> primary = utils().get_primary_stat_keys();
	// Guards the indexing up to primary[3] below.
	ASSERT_GE(primary.size(), 4u);
	// Zeroed first so that the starting values of a fresh run cannot turn out to be the largest or
	// smallest.
	for (const std::string& stat : primary) {
		effects()[stat] = 0;
	}
	effects()[primary[0]] = 10;
	effects()[primary[1]] = 5;
	effects()[primary[2]] = 5;
	effects()[primary[3]] = 20;
	auto swap = make<SwapMaxMinStatEffect>("", 0);
	// The smallest comes first, then the largest. Indexes 1 and 2 tie at 5 and the earlier one
	// wins. Any primary stat past these four is at 0 and must not be taken as the smallest.
	EXPECT_EQ(swap->_find_min_max_stat_keys(0), (std::vector<std::string>{primary[1], primary[3]}));
	swap->apply(0);
	EXPECT_DOUBLE_EQ(utils().get_stat(primary[1], 0), 20.0);
	EXPECT_DOUBLE_EQ(utils().get_stat(primary[3], 0), 5.0);
	// The stat that lost the tie keeps its 5; only the two chosen stats change.
	EXPECT_DOUBLE_EQ(utils().get_stat(primary[2], 0), 5.0);
	EXPECT_EQ(swap->stats_swapped, (std::vector<std::string>{primary[1], primary[3]}));
	swap->unapply(0); // the swap stays
	EXPECT_DOUBLE_EQ(utils().get_stat(primary[1], 0), 20.0);

	// With no stat above zero there is no candidate, and the search answers with stat_max_hp for
	// both places, so the result still has two keys.
	for (const std::string& stat : primary) {
		effects()[stat] = -1;
	}
	EXPECT_EQ(swap->_find_min_max_stat_keys(0), (std::vector<std::string>{"stat_max_hp", "stat_max_hp"}));
}

// The swap has to exchange what get_stat reports, not the stored numbers. Here 8 and 12 change
// places. Copying the stored values across would give the low stat 10, which its gain of 100 would
// double to 20 instead of 12.
TEST_F(StatEffectsTest, SwapKeepsEachFullValueThroughGainsAndTemporaryStats) {
	const std::vector<std::string> primary = utils().get_primary_stat_keys();
	for (const std::string& stat : primary) {
		effects()[stat] = 0;
	}
	const std::string& low = primary[0];
	const std::string& high = primary[1];
	effects()[low] = 4;
	effects()[high] = 10;
	effects()["gain_" + low] = 100; // 4 reads as 8
	temp_stats().add_stat(high, 2, 0); // 12 in full
	make<SwapMaxMinStatEffect>("", 0)->apply(0);
	EXPECT_DOUBLE_EQ(utils().get_stat(low, 0), 12.0);
	EXPECT_DOUBLE_EQ(utils().get_stat(high, 0), 8.0);
}

// The scale runs from the buffer to buffer plus max_range, here 100 to 600, and the result from
// min_value to value, here -50 to 50. An input of 350 is halfway and gives 0; 110 is 10 / 500 of
// the way, which adds 2 to -50 and gives -48. Inputs of 0 and 2000 lie outside and stay at the
// nearer end. Inverting swaps the two ends.
TEST_F(StatEffectsTest, DistanceScalingIsLinearAndClamped) {
	auto scaling = make<LinearScalingEffect>("scale_materials_with_distance", 50);
	scaling->min_value = -50;
	scaling->max_range = 500;
	scaling->buffer = 100;
	struct Case {
		double input;
		bool inverted;
		int expected;
	};
	for (const Case& c : std::vector<Case>{{100, false, -50}, {350, false, 0}, {600, false, 50}, {2000, false, 50},
				 {0, false, -50}, {100, true, 50}, {600, true, -50}, {110, false, -48}}) {
		SCOPED_TRACE(c.input);
		// One effect object serves all the cases, so the flag is set each time; the last case
		// follows two inverted ones and would otherwise inherit their setting.
		scaling->invert_scaling = c.inverted;
		EXPECT_EQ(scaling->get_scaling_value(c.input), c.expected);
	}
}

TEST_F(StatEffectsTest, TwoDistanceScalingsBothHoldAndLeaveOneByOne) {
	auto first = make<LinearScalingEffect>("scale_materials_with_distance", 50);
	auto second = make<LinearScalingEffect>("scale_materials_with_distance", 30);
	first->apply(0);
	second->apply(0);
	ASSERT_EQ(list("scale_materials_with_distance").size(), 2u);
	first->unapply(0);
	ASSERT_EQ(list("scale_materials_with_distance").size(), 1u);
	// The list holds the effect object itself, so comparing addresses shows which of the two is
	// left.
	EXPECT_EQ(list("scale_materials_with_distance")[0].as<LinearScalingEffect>(), second.get());
}

// The twins have equal fields, so only the address tells them apart. Unapplying the first must
// remove that very object and not merely one that looks the same.
TEST_F(StatEffectsTest, SelfFilingEffectsAreFoundByIdentity) {
	auto convert = make<ConvertStatEffect>("stat_armor", 2, "convert_stats_end_of_wave");
	auto twin = make<ConvertStatEffect>("stat_armor", 2, "convert_stats_end_of_wave");
	convert->apply(0);
	twin->apply(0);
	convert->unapply(0);
	ASSERT_EQ(list("convert_stats_end_of_wave").size(), 1u);
	EXPECT_EQ(list("convert_stats_end_of_wave")[0].as<ConvertStatEffect>(), twin.get());
	// The target stat is not set in this test, so stat_max_hp is the default.
	EXPECT_EQ(twin->to_conversion().to_stat, "stat_max_hp");
}

TEST_F(StatEffectsTest, TextArguments) {
	auto every = make<GainStatForEveryStatEffect>("number_of_enemies", 1);
	every->stat_scaled = "different_item";
	every->nb_stat_scaled = 2;
	const std::vector<std::string> every_args = every->get_args(0);
	// Two names get special forms in the text: number_of_enemies takes a PCT_ prefix and
	// different_item is shortened to ITEM.
	EXPECT_EQ(every_args[1], "PCT_NUMBER_OF_ENEMIES");
	EXPECT_EQ(every_args[3], "ITEM");
	EXPECT_EQ(every_args[4], "0");

	auto sub = make<EffectWithSubEffects>("convert_bonus_gold", 10);
	sub->sub_effects = {make<Effect>("stat_armor", 3), make<Effect>("stat_luck", 2)};
	// The effect's own value and name come first, followed by a value and name for each sub-effect
	// in list order. Reordering sub_effects therefore changes which text placeholder gets which
	// number.
	EXPECT_EQ(sub->get_args(0), (std::vector<std::string>{"10", "CONVERT_BONUS_GOLD", "3", "STAT_ARMOR", "2", "STAT_LUCK"}));

	auto charm = make<CharmEffect>("stat_luck", 50, "charm_on_hit");
	charm->value2 = 30;
	effects()["stat_luck"] = 9;
	const std::vector<std::string> charm_args = charm->get_args(0);
	// The first argument is value2, not value. The 50 in value is used in the next one, as a
	// percentage of the player's luck.
	EXPECT_EQ(charm_args[0], "30");
	EXPECT_EQ(charm_args[1], "4"); // 50 % of 9, cut
	EXPECT_EQ(charm_args[3], "8");

	auto percent = make<PercentDamageEffect>("stat_all", 10, "enemy_percent_damage_taken");
	percent->max_stacks = 3;
	// The total at full stacks: 10 per stack times 3 stacks.
	EXPECT_EQ(percent->get_args(0)[3], "30");
	EXPECT_EQ(percent->to_array().back(), engine::Variant("ffbfebff"));
}

TEST_F(StatEffectsTest, ASetBonusOfAnUnknownSetShowsNoName) {
	ItemService::get(); // an empty catalogue: the set is not there
	auto bonus = make<ClassBonusEffect>("", 5);
	bonus->set_id = "set_nowhere";
	const std::vector<std::string> args = bonus->get_args(0);
	// The name keeps its place as an empty string, so the argument count stays at three for the
	// text. The size is asserted before index 2 is read.
	ASSERT_EQ(args.size(), 3u);
	EXPECT_EQ(args[2], "");
}

// A field missing from the record would come back as its default, so the test sets class fields
// itself and reads them again from the rebuilt object.
TEST_F(StatEffectsTest, RecordsKeepTheClassFields) {
	auto weapon_gain = make<WeaponGainStatForEveryStatEffect>("stat_armor", 1);
	weapon_gain->increased_stat_name = "damage";
	weapon_gain->perm_stats_only = false;
	// The cast gives null both when nothing was built and when another class was built, so the one
	// check below covers both.
	auto rebuilt = std::dynamic_pointer_cast<WeaponGainStatForEveryStatEffect>(
			effect_registry().instantiate(weapon_gain->serialize()));
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(rebuilt->increased_stat_name, "damage");
	EXPECT_FALSE(rebuilt->perm_stats_only);

	auto percent = make<PercentDamageEffect>("stat_all", 10, "enemy_percent_damage_taken");
	percent->outline_color = engine::Color::from_rgba8(0x11, 0x22, 0x33, 0x80);
	auto percent_back =
			std::dynamic_pointer_cast<PercentDamageEffect>(effect_registry().instantiate(percent->serialize()));
	ASSERT_NE(percent_back, nullptr);
	// The colour is saved with alpha first: red 11, green 22, blue 33 and alpha 80 become
	// 80112233.
	EXPECT_EQ(percent_back->serialize().get("outline_color"), engine::Variant("80112233"));
	EXPECT_EQ(percent_back->max_procs, -1);

	auto sub = make<EffectWithSubEffects>("convert_bonus_gold", 10);
	// The sub-effect is given a class of its own on purpose; with a plain Effect the id check at
	// the end would pass whether or not the class was kept.
	sub->sub_effects = {make<ClassBonusEffect>("", 3)};
	auto sub_back = std::dynamic_pointer_cast<EffectWithSubEffects>(effect_registry().instantiate(sub->serialize()));
	ASSERT_NE(sub_back, nullptr);
	ASSERT_EQ(sub_back->sub_effects.size(), 1u);
	EXPECT_EQ(sub_back->sub_effects[0]->get_id(), Effect::ID); // sub-effects come back as plain effects
}

} // namespace
