/*
 * Covers the base effect from end to end: how each storage method changes a player's effects and
 * undoes it, how the text is built and coloured, and how records and duplicates are made. Each
 * test starts from reset services and run data with a small English catalogue, and works mostly on
 * player 0. Undoing relies on a ledger of applied effects, so several tests remove effects in a
 * different order, or through a rebuilt object that the ledger does not know. The last tests cover
 * the registry, the class tests and the signals of the consumable effects.
 */
#include "game/effects/effect.h"

#include "game/effects/consumable_damage_effect.h"
#include "game/effects/consumable_healing_effect.h"
#include "game/effects/effect_registry.h"
#include "game/effects/null_effect.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::ArgValue;
using game::CustomArg;
using game::Effect;
using game::Format;
using game::RunData;
using game::Sign;
using game::StorageMethod;

// For SUM and REPLACE, `key` names the entry that changes. For KEY_VALUE, APPEND_KEY and
// APPEND_KEY_VALUE, `custom_key` names a list and `key` is what goes into it, so those methods
// need the last argument.
std::shared_ptr<Effect> make_effect(std::string key, long long value, StorageMethod method = StorageMethod::SUM,
		std::string custom_key = "") {
	auto effect = std::make_shared<Effect>();
	effect->key = std::move(key);
	effect->value = value;
	effect->storage_method = method;
	effect->custom_key = std::move(custom_key);
	return effect;
}

// The shape of one entry in the key-value lists: the name first, then the amount.
engine::VariantList pair(const std::string& name, long long amount) { return engine::VariantList{name, amount}; }

class EffectTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
		auto english = std::make_shared<engine::Translation>("en");
		// Messages are stored in upper case while effects carry lower-case keys: `stat_armor`
		// finds STAT_ARMOR.
		english->add_message("STAT_ARMOR", "{0} Armor");
		english->add_message("TIER_I", "I");
		english->add_message("TIER_II", "II");
		english->add_message("TIER_IV", "IV");
		english->add_message("EFFECT_TWO", "{0} and {1}");
		english->add_message("EFFECT_FOUR", "{0}|{1}|{2}|{3}");
		english->add_message("WEAPON_KNIFE", "Knife");
		game::services().translations().add_translation(english);
	}

	RunData& run() { return game::run_data(); }
	const engine::Variant& effect_value(const char* key) { return run().get_player_effect(key, 0); }
	const engine::VariantList& list(const char* key) { return effect_value(key).as_list(); }
};

TEST_F(EffectTest, StorageMethodsApplyAndUnapply) {
	struct Case {
		const char* name;
		std::shared_ptr<Effect> effect;
		// Where the change lands: the effect's `key` for SUM and REPLACE, its `custom_key` for the
		// list methods.
		const char* read_key;
		engine::Variant before;
		engine::Variant applied;
	};
	const std::vector<Case> cases = {
			{"SUM", make_effect("stat_armor", 3), "stat_armor", 0, 3},
			{"KEY_VALUE", make_effect("stat_armor", 2, StorageMethod::KEY_VALUE, "stats_end_of_wave"),
					"stats_end_of_wave", engine::VariantList(), engine::VariantList{pair("stat_armor", 2)}},
			{"REPLACE", make_effect("hp_start_wave", 50, StorageMethod::REPLACE), "hp_start_wave", 100, 50},
			{"APPEND_KEY", make_effect("item_x", 0, StorageMethod::APPEND_KEY, "guaranteed_shop_items"),
					"guaranteed_shop_items", engine::VariantList(), engine::VariantList{"item_x"}},
			{"APPEND_KEY_VALUE", make_effect("stat_luck", 5, StorageMethod::APPEND_KEY_VALUE, "stats_next_wave"),
					"stats_next_wave", engine::VariantList(), engine::VariantList{pair("stat_luck", 5)}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// All rows share one run, so this checks the starting value and also that earlier rows
		// left nothing behind. In the REPLACE row the value goes 100, 50, 100.
		EXPECT_EQ(effect_value(c.read_key), c.before);
		c.effect->apply(0);
		EXPECT_EQ(effect_value(c.read_key), c.applied);
		c.effect->unapply(0);
		EXPECT_EQ(effect_value(c.read_key), c.before);
	}
}

TEST_F(EffectTest, EmptyKeyAndDummyPlayerChangeNothing) {
	const engine::VariantMap before = run().get_player_effects(0);
	// Without a key there is no entry to add 5 to, so the whole dictionary must stay equal, not
	// just one stat.
	make_effect("", 5)->apply(0);
	EXPECT_EQ(run().get_player_effects(0), before);

	make_effect("stat_armor", 5)->apply(RunData::DUMMY_PLAYER_INDEX);
	EXPECT_EQ(run().get_player_effect("stat_armor", RunData::DUMMY_PLAYER_INDEX).as_int(), 0);
}

TEST_F(EffectTest, KeyValueEffectsShareOneEntryUntilItReachesZero) {
	auto a = make_effect("stat_armor", 2, StorageMethod::KEY_VALUE, "stats_end_of_wave");
	auto b = make_effect("stat_armor", 3, StorageMethod::KEY_VALUE, "stats_end_of_wave");
	auto minus = make_effect("stat_armor", -5, StorageMethod::KEY_VALUE, "stats_end_of_wave");
	a->apply(0);
	b->apply(0);
	// 2 + 3 merge into a single pair of 5. Taking `a` away subtracts its 2 and leaves 3, so each
	// effect removes its own share and not the whole entry.
	EXPECT_EQ(list("stats_end_of_wave"), engine::VariantList{pair("stat_armor", 5)});
	a->unapply(0);
	EXPECT_EQ(list("stats_end_of_wave"), engine::VariantList{pair("stat_armor", 3)});
	a->apply(0);
	minus->apply(0); // passes through 0 while adding: stays
	EXPECT_EQ(list("stats_end_of_wave"), engine::VariantList{pair("stat_armor", 0)});
	// Removing -5 brings the entry back to 5, then `b` leaves 2 and `a` leaves 0. Reaching zero
	// during a removal erases the pair, while reaching it during an apply does not.
	minus->unapply(0);
	b->unapply(0);
	a->unapply(0);
	EXPECT_TRUE(list("stats_end_of_wave").empty());
}

TEST_F(EffectTest, AppendKeyStaysWhileAnotherHolderStillApplies) {
	auto a = make_effect("item_x", 0, StorageMethod::APPEND_KEY, "guaranteed_shop_items");
	auto b = make_effect("item_x", 0, StorageMethod::APPEND_KEY, "guaranteed_shop_items");
	a->apply(0);
	b->apply(0);
	EXPECT_EQ(list("guaranteed_shop_items"), engine::VariantList{"item_x"}); // stored once
	// The list holds the key once for two holders, so it cannot show by itself that `b` still
	// needs the key. The count of holders decides, and the key leaves with the last one.
	a->unapply(0);
	EXPECT_EQ(list("guaranteed_shop_items"), engine::VariantList{"item_x"});
	b->unapply(0);
	EXPECT_TRUE(list("guaranteed_shop_items").empty());
}

TEST_F(EffectTest, AppendKeyFoundInListWithoutLedgerCountsAsOneHolder) {
	// A resumed run holds the key already, applied by an effect the ledger never saw.
	run().get_player_effects(0)["guaranteed_shop_items"].as_list().push_back("item_x");
	auto added = make_effect("item_x", 0, StorageMethod::APPEND_KEY, "guaranteed_shop_items");
	// The key already in the list counts as one holder and `added` makes two, so the removal goes
	// back to one and the key stays. Counting from zero would drop an item that the resumed run
	// still owns.
	added->apply(0);
	added->unapply(0);
	EXPECT_EQ(list("guaranteed_shop_items"), engine::VariantList{"item_x"});
}

TEST_F(EffectTest, AppendKeyValueRemovesOneEqualEntry) {
	auto a = make_effect("stat_luck", 5, StorageMethod::APPEND_KEY_VALUE, "stats_next_wave");
	auto b = make_effect("stat_luck", 5, StorageMethod::APPEND_KEY_VALUE, "stats_next_wave");
	a->apply(0);
	b->apply(0);
	// Unlike KEY_VALUE, equal pairs are not merged: two effects of 5 give two entries of 5, and
	// each removal takes out one.
	EXPECT_EQ(list("stats_next_wave").size(), 2u);
	a->unapply(0);
	EXPECT_EQ(list("stats_next_wave"), engine::VariantList{pair("stat_luck", 5)});
	// An entry matches by name and amount together, so a 4 finds nothing to remove beside the
	// stored 5.
	make_effect("stat_luck", 4, StorageMethod::APPEND_KEY_VALUE, "stats_next_wave")->unapply(0); // no equal entry
	EXPECT_EQ(list("stats_next_wave").size(), 1u);
}

TEST_F(EffectTest, ReplacementsRemovedInAnyOrderEndWithTheOneStillApplied) {
	struct Case {
		const char* name;
		bool remove_first_applied_first;
	};
	for (const Case& c : {Case{"out of order", true}, Case{"reverse order", false}}) {
		SCOPED_TRACE(c.name);
		auto a = make_effect("hp_start_wave", 50, StorageMethod::REPLACE);
		auto b = make_effect("hp_start_wave", 70, StorageMethod::REPLACE);
		a->apply(0);
		b->apply(0);
		EXPECT_EQ(effect_value("hp_start_wave").as_int(), 70);
		auto& first = c.remove_first_applied_first ? a : b;
		auto& second = c.remove_first_applied_first ? b : a;
		// With `a` removed first, the 70 from `b` must stay, and removing `b` must then give 100.
		// Restoring the value that `b` replaced would bring back 50 from an effect that is already
		// gone. In reverse order the values go 70, 50, 100.
		first->unapply(0);
		EXPECT_EQ(effect_value("hp_start_wave").as_int(), c.remove_first_applied_first ? 70 : 50);
		second->unapply(0);
		EXPECT_EQ(effect_value("hp_start_wave").as_int(), 100);
	}
}

TEST_F(EffectTest, ReplaceUnknownToLedgerRestoresItsRememberedValue) {
	auto a = make_effect("hp_start_wave", 50, StorageMethod::REPLACE);
	a->apply(0);
	game::Effect rebuilt; // as after a resume: the record brought back base_value
	// The ledger saw `a`, not this new object, so the removal has to fall back on the `base_value`
	// of 100 that `a` stored when it was applied and wrote into its record.
	rebuilt.deserialize_and_merge(a->serialize());
	rebuilt.unapply(0);
	EXPECT_EQ(effect_value("hp_start_wave").as_int(), 100);
}

TEST_F(EffectTest, UnknownDictionaryKeyIsWarnedAndIgnored) {
	engine::LogCapture log;
	make_effect("no_such_key", 3)->apply(0);
	// The ignored effect must not create the entry either, or a misspelt key would linger in the
	// player's dictionary.
	EXPECT_FALSE(run().get_player_effects(0).has("no_such_key"));
	EXPECT_TRUE(log.contains("no_such_key"));
}

TEST_F(EffectTest, TextSignsFormatsAndCustomArguments) {
	struct Case {
		const char* name;
		const char* key;
		long long value;
		Sign effect_sign;
		// Each rule gives an argument index, a sign, the argument value, a format and a key. The
		// index may lie past the arguments the effect has: with 4 and Knife in places 0 and 1, a
		// rule for index 3 leaves place 2 empty, which gives 4|Knife||4.
		std::vector<CustomArg> rules;
		const char* colored;
		// When left empty, the text is looked up by the effect's `key` instead.
		const char* text_key = "";
	};
	// Tiers count from 0, so 3 prints IV, and 7 falls back to I. The colour follows the argument's
	// sign even when the format hides it: -5 prints as a red 5. ARG_VALUE_AS_NUMBER prints the
	// number of the ArgValue enumerator, 11 for ABS_VALUE, and not the effect's 3, so renumbering
	// that enum breaks the row. In the last row the inserted name itself contains {0}, which must
	// stay as it is instead of being replaced by 1.
	const std::vector<Case> cases = {
			{"value sign", "stat_armor", 3, Sign::FROM_VALUE, {}, "[color=#00ff00]3[/color] Armor"},
			{"negative value", "stat_armor", -2, Sign::FROM_VALUE, {}, "[color=red]-2[/color] Armor"},
			{"zero is neutral", "stat_armor", 0, Sign::FROM_VALUE, {}, "0 Armor"},
			{"override", "stat_armor", 3, Sign::OVERRIDE, {}, "[color=#ffca61ff]3[/color] Armor"},
			{"remove operator keeps the negative colour", "stat_armor", -5, Sign::FROM_VALUE,
					{{0, Sign::FROM_ARG, ArgValue::USUAL, Format::REMOVE_OPERATOR, ""}}, "[color=red]5[/color] Armor"},
			{"percent coloured from the argument", "stat_armor", 25, Sign::FROM_VALUE,
					{{0, Sign::FROM_ARG, ArgValue::USUAL, Format::PERCENT, ""}}, "[color=#00ff00]0.25[/color] Armor"},
			{"tier out of range", "stat_armor", 7, Sign::NEUTRAL,
					{{0, Sign::NEUTRAL, ArgValue::TIER, Format::USUAL, ""}}, "I Armor"},
			{"tier IV", "stat_armor", 3, Sign::NEUTRAL, {{0, Sign::NEUTRAL, ArgValue::TIER, Format::USUAL, ""}},
					"IV Armor"},
			{"arg value as number", "stat_armor", 3, Sign::NEUTRAL,
					{{0, Sign::NEUTRAL, ArgValue::ABS_VALUE, Format::ARG_VALUE_AS_NUMBER, ""}}, "11 Armor"},
			{"padding past the end", "weapon_knife", 4, Sign::NEUTRAL,
					{{3, Sign::FROM_ARG, ArgValue::VALUE, Format::USUAL, ""}}, "4|Knife||[color=#00ff00]4[/color]",
					"effect_four"},
			{"key of another text", "stat_armor", 1, Sign::NEUTRAL,
					{{1, Sign::NEUTRAL, ArgValue::KEY, Format::USUAL, "weapon_knife"}}, "1 and Knife", "effect_two"},
			{"argument holding a place is not filled again", "effect_two", 1, Sign::NEUTRAL, {},
					"1 and {0} and {1}"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		auto effect = make_effect(c.key, c.value);
		effect->effect_sign = c.effect_sign;
		effect->custom_args = c.rules;
		effect->text_key = c.text_key;
		EXPECT_EQ(effect->get_text(0), c.colored);
		// The same effect is asked again without colours, so no row may leave a colour tag in the
		// plain text.
		EXPECT_EQ(effect->get_text(0, false).find("[color"), std::string::npos);
	}
}

TEST_F(EffectTest, StartingWeaponKeyDropsItsTierSuffix) {
	auto effect = make_effect("weapon_knife_1", 1, StorageMethod::APPEND_KEY, "starting_weapon");
	effect->text_key = "effect_two";
	// The key is `weapon_knife_1`, but the catalogue only has WEAPON_KNIFE. Without dropping the
	// suffix, the second argument would not find Knife.
	EXPECT_EQ(effect->get_text(0, false), "1 and Knife");
}

TEST_F(EffectTest, WeaponCountArgumentsCountThePlayersWeapons) {
	for (auto [id, tier] : {std::pair{"knife", 0}, std::pair{"knife", 3}, std::pair{"gun", 1}}) {
		auto weapon = std::make_shared<game::RunEntry>();
		weapon->weapon_id = id;
		weapon->tier = tier;
		run().add_weapon(weapon, 0);
	}
	struct Case {
		ArgValue arg;
		const char* expected;
	};
	for (const Case& c : {Case{ArgValue::UNIQUE_WEAPONS, "4"}, Case{ArgValue::ADDITIONAL_WEAPONS, "6"},
				 Case{ArgValue::TIER_IV_WEAPONS, "2"}, Case{ArgValue::TIER_I_WEAPONS, "2"},
				 Case{ArgValue::MAX_NB_OF_WAVES, "20"}}) {
		SCOPED_TRACE(static_cast<int>(c.arg));
		auto effect = make_effect("weapon_knife", 2);
		effect->text_key = "effect_two";
		effect->custom_args = {{0, Sign::NEUTRAL, c.arg, Format::USUAL, ""}};
		EXPECT_EQ(effect->get_text(0, false), std::string(c.expected) + " and Knife");
		// The placeholder player holds no weapons.
		if (c.arg != ArgValue::MAX_NB_OF_WAVES) {
			// With no weapons the count is zero, and 0 x 2 prints 0. The wave count is left out of
			// this check because it does not depend on a player's weapons.
			EXPECT_EQ(effect->get_text(RunData::DUMMY_PLAYER_INDEX, false), "0 and Knife");
		}
	}
}

TEST_F(EffectTest, UnknownArgValueAndFormatKeepTheText) {
	engine::LogCapture log;
	auto effect = make_effect("stat_armor", 3);
	// Casts get numbers past the compiler's type check that no enumerator has. Each one is logged
	// separately, and the argument keeps its usual value, 3.
	effect->custom_args = {{0, Sign::NEUTRAL, static_cast<ArgValue>(42), static_cast<Format>(9), ""}};
	EXPECT_EQ(effect->get_text(0), "3 Armor");
	EXPECT_TRUE(log.contains("wrong value"));
	EXPECT_TRUE(log.contains("wrong format"));
}

// A class with a built-in rule, as the burn effects have.
class BuiltInRuleEffect final : public Effect {
	ENGINE_OBJECT(BuiltInRuleEffect, Effect)
public:
	// The identifier is written into the record, and the registry uses it to find this class
	// again.
	GAME_EFFECT_ID("test_built_in")

protected:
	// The neutral rule for argument 0 overrides the colour that a positive value would get. Rules
	// added here are the class's own: they stay out of the record, and a duplicate does not carry
	// them over.
	void _add_custom_args() override { custom_args.push_back({0, Sign::NEUTRAL, ArgValue::USUAL, Format::USUAL, ""}); }
};

// Writes the record as JSON text and parses it back, so a test works with what a save file would
// return and not with the original in-memory types.
engine::VariantMap through_json(const engine::VariantMap& record) {
	const engine::JsonParseResult parsed = engine::parse_json(engine::to_json(record));
	// Parsing failures report the parser's message, but the test goes on with whatever value was
	// returned.
	EXPECT_TRUE(parsed.ok) << parsed.error;
	return parsed.value.as_map();
}

TEST_F(EffectTest, RecordSurvivesJsonWithWholeNumbers) {
	auto effect = make_effect("hp_start_wave", 50, StorageMethod::REPLACE, "custom");
	effect->text_key = "effect_two";
	effect->effect_sign = Sign::NEGATIVE;
	effect->curse_factor = 0.4;
	effect->custom_args = {{3, Sign::OVERRIDE, ArgValue::TIER, Format::PERCENT, "key_x"}};
	// Applied before the record is written so that `base_value` holds the replaced 100, which is
	// checked after rebuilding.
	effect->apply(0);

	const engine::VariantMap record = through_json(effect->serialize());
	EXPECT_EQ(record.get("effect_id"), engine::Variant("effect"));
	// The whole number is written as the text "50", so the way JSON reads numbers cannot change
	// it. The rebuilt effect has the integer 50 again.
	EXPECT_EQ(record.get("value"), engine::Variant("50"));

	auto rebuilt = game::effect_registry().instantiate(record);
	ASSERT_TRUE(rebuilt);
	EXPECT_EQ(rebuilt->key, "hp_start_wave");
	EXPECT_EQ(rebuilt->custom_key, "custom");
	EXPECT_EQ(rebuilt->text_key, "effect_two");
	EXPECT_EQ(rebuilt->value, 50);
	EXPECT_EQ(rebuilt->storage_method, StorageMethod::REPLACE);
	EXPECT_EQ(rebuilt->effect_sign, Sign::NEGATIVE);
	EXPECT_DOUBLE_EQ(rebuilt->curse_factor, 0.4);
	EXPECT_EQ(rebuilt->base_value.as_int(), 100);
	EXPECT_EQ(rebuilt->custom_args, effect->custom_args);
}

TEST_F(EffectTest, BuiltInRulesAreNotSavedNorAddedAgain) {
	// The registry can only rebuild classes it knows, so the test class has to be added before its
	// first record is read.
	game::effect_registry().add_class<BuiltInRuleEffect>();
	auto effect = std::make_shared<BuiltInRuleEffect>();
	effect->key = "stat_armor";
	effect->value = 3;
	const std::string first_text = effect->get_text(0);
	EXPECT_EQ(first_text, "3 Armor"); // the built-in rule makes it neutral

	std::shared_ptr<Effect> current = effect;
	// Several rounds are needed to show growth: if the built-in rule were saved, each load would
	// add another beside it and the count would climb past 1.
	for (int save = 0; save < 3; ++save) {
		const engine::VariantMap record = through_json(current->serialize());
		EXPECT_TRUE(record.get("custom_args").as_list().empty());
		current = game::effect_registry().instantiate(record);
		ASSERT_TRUE(current);
		EXPECT_TRUE(current->is_class("BuiltInRuleEffect"));
		EXPECT_EQ(current->get_text(0), first_text);
		EXPECT_EQ(current->custom_args.size(), 1u);
	}
}

TEST_F(EffectTest, RegistryRebuildsTheFirstListedClassAndLeavesUnknownOut) {
	auto healing = std::make_shared<game::ConsumableHealingEffect>();
	auto damage = std::make_shared<game::ConsumableDamageEffect>();
	auto inert = std::make_shared<game::NullEffect>();
	// The unknown record stands in the middle on purpose: the others must keep their order around
	// the gap, so the fourth record ends up at index 2.
	engine::VariantList records = {through_json(healing->serialize()), through_json(damage->serialize()),
			engine::VariantMap{{"effect_id", "not_a_class"}, {"key", "x"}}, through_json(inert->serialize())};

	engine::LogCapture log;
	auto rebuilt = game::effect_registry().instantiate_all(records);
	ASSERT_EQ(rebuilt.size(), 3u);
	EXPECT_EQ(rebuilt[0]->get_class(), "ConsumableHealingEffect");
	EXPECT_EQ(rebuilt[1]->get_class(), "ConsumableDamageEffect");
	EXPECT_EQ(rebuilt[2]->get_class(), "NullEffect");
	EXPECT_TRUE(log.contains("not_a_class"));
	// A record without an identifier gives null, not a plain Effect, so callers have to check the
	// pointer.
	EXPECT_EQ(game::effect_registry().instantiate(engine::VariantMap{{"key", "x"}}), nullptr);
}

TEST_F(EffectTest, KindTestsIncludeSubclasses) {
	game::ConsumableHealingEffect healing;
	EXPECT_TRUE(healing.is_class("ConsumableHealingEffect"));
	EXPECT_TRUE(healing.is_class("NullEffect"));
	EXPECT_TRUE(healing.is_class("Effect"));
	// The test climbs from a class to its bases only, so two classes that share a base do not
	// match each other.
	EXPECT_FALSE(healing.is_class("ConsumableDamageEffect"));
	EXPECT_EQ(healing.get_id(), "consumable_healing");
	EXPECT_EQ(game::NullEffect().get_id(), "weapon_null");
}

TEST_F(EffectTest, DuplicateCopiesContentButNotRunTimeState) {
	auto effect = std::make_shared<BuiltInRuleEffect>();
	effect->key = "hp_start_wave";
	effect->value = 5;
	effect->storage_method = StorageMethod::REPLACE;
	effect->custom_args = {{1, Sign::POSITIVE, ArgValue::VALUE, Format::USUAL, ""}};
	effect->curse_factor = 0.5;
	(void)effect->get_text(0);
	// Applying a REPLACE effect makes it remember the value it replaced. The copy has not been
	// applied and has nothing to restore, so its `base_value` must start empty and read as 0.
	effect->apply(0);

	auto copy = effect->duplicate();
	EXPECT_TRUE(copy->is_class("BuiltInRuleEffect"));
	EXPECT_EQ(copy->key, "hp_start_wave");
	EXPECT_EQ(copy->value, 5);
	EXPECT_EQ(copy->custom_args.size(), 1u); // configured rule only
	EXPECT_DOUBLE_EQ(copy->curse_factor, 0.0);
	EXPECT_EQ(copy->base_value.as_int(), 0);
}

TEST_F(EffectTest, ConsumableEffectsAskTheRunStateToHealOrHurt) {
	std::vector<std::string> events;
	run().healing_effect.connect([&](int value, int player, std::string key) {
		// The key is joined on without a space, so the expected "heal 5 0" also requires the
		// emitted key to be empty.
		events.push_back("heal " + std::to_string(value) + " " + std::to_string(player) + key);
	});
	run().heal_over_time_effect.connect([&](int total, int duration, int) {
		events.push_back("over " + std::to_string(total) + "/" + std::to_string(duration));
	});
	run().damage_effect.connect([&](int value, int, bool armor, bool dodgeable) {
		// Either flag would add " soft", so the plain "hurt 7" shows that both are false.
		events.push_back("hurt " + std::to_string(value) + (armor || dodgeable ? " soft" : ""));
	});
	engine::VariantMap& effects = run().get_player_effects(0);
	game::ConsumableHealingEffect heal;
	heal.value = 3;
	game::ConsumableDamageEffect hurt;

	effects["consumable_heal"] = -5;
	// 3 - 5 = -2 heals nothing.
	heal.apply(0);
	hurt.value = 5;
	hurt.apply(0); // 5 - 5 = 0: nothing
	effects["consumable_heal"] = 2;
	heal.apply(0);
	effects["consumable_heal_over_time"] = 2;
	heal.apply(0);
	// 5 + 2 = 7, dealt at once: the over-time setting splits up healing but not harm. The
	// `unapply` after it must add no event.
	hurt.apply(0);
	heal.unapply(0);
	EXPECT_EQ(events, (std::vector<std::string>{"heal 5 0", "over 5/2", "hurt 7"}));
}

} // namespace
