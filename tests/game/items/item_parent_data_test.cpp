/*
 * Checks how catalogue entries turn into display text and how they survive being saved. The text
 * tests build entries by hand and read them through the fixture's small English translation and
 * its table of tracked values. The record tests serialize an entry, pass the record through JSON
 * text and merge it into a copy or a blank entry, with the catalogue at hand to resolve links.
 * Restored entries must own their effects, sets and replacements, so that changes made to them
 * never reach the catalogue.
 */
#include "game/items/item_parent_data.h"

#include "game/effects/effect.h"
#include "game/items/challenge_data.h"
#include "game/items/difficulty_data.h"
#include "game/items/item_appearance_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/entry_texts.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using game::Effect;
using game::ItemData;
using game::ItemService;
using game::WeaponData;

// Makes a new effect on each call, so entries in these tests share one only where the code under
// test makes them. With no text_key the line takes its text from the key.
std::shared_ptr<Effect> stat_effect(std::string key, long long value, std::string text_key = "") {
	auto effect = std::make_shared<Effect>();
	effect->key = std::move(key);
	effect->value = value;
	effect->text_key = std::move(text_key);
	return effect;
}

// A fresh set of services with a few English texts and a catalogue whose
// tracked values a test can set.
class EntryTest : public ::testing::Test {
protected:
	void SetUp() override {
		auto english = std::make_shared<engine::Translation>("en");
		for (const auto& [key, text] : std::map<std::string, std::string>{{"STAT_MAX_HP", "Max HP"},
					 {"STAT_ARMOR", "Armor"}, {"EFFECT_PICKUP_RANGE", "{0} pickup range"}, {"ITEM_DICE", "Dice"},
					 {"WEAPON_KNIFE", "Knife"}, {"STATS_GAINED", "Stats gained: {0}"},
					 {"STATS_LOST", "Stats lost: {0}"}, {"MATERIALS_GAINED", "Materials: {0}"},
					 {"DIFFICULTY_NAME", "Danger {0}"}, {"KILLS", "Kills: {0}"}, {"CHAL_NAME", "Win {0} runs"},
					 {"CHAL_DESC", "Reach {0} {1}"}}) {
			english->add_message(key, text);
		}
		services.translations().add_translation(english);
		game::Text::get();
		// Stands in for a run's tracked values and answers for player 0 only; null means there is
		// no value and therefore no line. The pointer leads into the map, whose elements stay in
		// place when others are added.
		catalogue.tracked_values = [this](std::string_view id, int player) -> const engine::Variant* {
			auto it = tracked.find(std::string(id));
			return player == 0 && it != tracked.end() ? &it->second : nullptr;
		};
	}

	game::Services services;
	ItemService& catalogue = ItemService::get();
	std::map<std::string, engine::Variant> tracked;
};

// Starts with a line break of its own, so a tracked line begins on a new line even when no effect
// text comes before it.
const std::string TRACK_OPEN = "\n[color=#ffeae2b0]";

TEST_F(EntryTest, EffectLinesAreJoinedByLineBreaks) {
	ItemData item;
	item.effects = {stat_effect("stat_max_hp", 3), stat_effect("stat_armor", -2)};
	EXPECT_EQ(item.get_effects_text(0, game::EntryTexts()), "[color=#00ff00]+3[/color] Max HP\n[color=red]-2[/color] Armor");

	// An effect marked "[EMPTY]" adds no words but still takes part in the joining, which leaves
	// the trailing line break. Alone it has nothing to be joined to and the text is empty.
	item.effects = {stat_effect("stat_max_hp", 3), stat_effect("", 0, "[EMPTY]")};
	EXPECT_EQ(item.get_effects_text(0, game::EntryTexts()), "[color=#00ff00]+3[/color] Max HP\n");

	item.effects = {stat_effect("", 0, "[EMPTY]")};
	EXPECT_EQ(item.get_effects_text(0, game::EntryTexts()), "");

	// The plus sign and the percent sign are not in the translated text, which holds just "{0}
	// pickup range"; they come with the formatted amount.
	item.effects = {stat_effect("pickup_range", 25, "effect_pickup_range")};
	EXPECT_EQ(item.get_effects_text(0, game::EntryTexts()), "[color=#00ff00]+25%[/color] pickup range");
}

TEST_F(EntryTest, TrackedValuesAddLinesWithThousandsSeparators) {
	ItemData item;
	item.my_id = "item_magnet";
	item.tracking_text = "materials_gained";
	item.effects = {stat_effect("stat_armor", 1)};
	tracked["item_magnet"] = 1234567;
	EXPECT_EQ(item.get_effects_text(0, game::EntryTexts()),
			"[color=#00ff00]+1[/color] Armor" + TRACK_OPEN + "Materials: 1,234,567[/color]");
	// The same item shown for the dummy player has no tracked value to read, so only the effect
	// line is left.
	EXPECT_EQ(item.get_effects_text(game::RunData::DUMMY_PLAYER_INDEX, game::EntryTexts()), "[color=#00ff00]+1[/color] Armor");
	// The value is still in the table; "[EMPTY]" alone is enough to suppress the line.
	item.tracking_text = "[EMPTY]";
	EXPECT_EQ(item.get_effects_text(0, game::EntryTexts()), "[color=#00ff00]+1[/color] Armor");
}

TEST_F(EntryTest, PairedTrackedValuesUseTheirOwnKeys) {
	ItemData dice;
	dice.my_id = "item_bone_dice";
	dice.tracking_text = "stats_gained";
	tracked["item_bone_dice"] = engine::VariantList{12, 3400};
	EXPECT_EQ(dice.get_effects_text(0, game::EntryTexts()),
			TRACK_OPEN + "Stats gained: 12[/color]" + TRACK_OPEN + "Stats lost: 3,400[/color]");

	// Both items have the tracking_text stats_gained, so it is the id that decides the pair of
	// lines. The dice show gained 12 and lost 3,400, while the hiker shows 5,000 materials first
	// and the 7 stats second.
	ItemData hiker;
	hiker.my_id = "character_hiker";
	hiker.tracking_text = "stats_gained";
	tracked["character_hiker"] = engine::VariantList{5000, 7};
	EXPECT_EQ(hiker.get_effects_text(0, game::EntryTexts()),
			TRACK_OPEN + "Materials: 5,000[/color]" + TRACK_OPEN + "Stats gained: 7[/color]");
}

TEST_F(EntryTest, WeaponsAddTheirOwnCounterUnformatted) {
	WeaponData weapon;
	weapon.name = "WEAPON_KNIFE";
	weapon.tracking_text = "kills";
	// This counter sits on the weapon itself and not in the tracked values table, and it is
	// printed as 1500 without a separator. Passing false as the last argument leaves the line out.
	weapon.tracked_value = 1500;
	EXPECT_EQ(weapon.get_effects_text(0, game::EntryTexts()), TRACK_OPEN + "Kills: 1500[/color]");
	EXPECT_EQ(weapon.get_effects_text(0, game::EntryTexts(), false), "");
	// One call adds one to the total and one to the count for the current wave.
	weapon.on_tracked_value_updated();
	EXPECT_EQ(weapon.tracked_value, 1501);
	EXPECT_EQ(weapon.tracked_value_added_this_wave, 1);
}

TEST_F(EntryTest, NamesShowTierNumeralsAndLevels) {
	WeaponData weapon;
	weapon.name = "WEAPON_KNIFE";
	// Tier 0 shows no numeral, and a tier above 3 is held at IV, as the case of 5 checks.
	for (const auto& [tier, expected] : std::map<int, std::string>{
				 {0, "Knife"}, {1, "Knife II"}, {2, "Knife III"}, {3, "Knife IV"}, {5, "Knife IV"}}) {
		weapon.tier = tier;
		EXPECT_EQ(weapon.get_name_text(game::EntryTexts()), expected) << tier;
	}
	game::UpgradeData upgrade;
	upgrade.name = "STAT_ARMOR";
	upgrade.tier = 2;
	EXPECT_EQ(upgrade.get_name_text(game::EntryTexts()), "Armor III");
	// Items show no numeral at any tier, unlike weapons and upgrades; tier 3 would otherwise give
	// "Dice IV".
	ItemData item;
	item.name = "ITEM_DICE";
	item.tier = 3;
	EXPECT_EQ(item.get_name_text(game::EntryTexts()), "Dice");

	game::DifficultyData difficulty;
	difficulty.name = "DIFFICULTY_NAME";
	difficulty.value = 4;
	EXPECT_EQ(difficulty.get_name_text(game::EntryTexts()), "Danger 4");
	EXPECT_EQ(difficulty.get_category(), game::Category::NONE);

	// The name is filled from number and the description from value and stat, so 10 and 50 differ
	// to show which goes where. The stat key appears as its translated name, Armor.
	game::ChallengeData challenge;
	challenge.name = "CHAL_NAME";
	challenge.number = 10;
	challenge.description = "CHAL_DESC";
	challenge.value = 50;
	challenge.stat = "stat_armor";
	EXPECT_EQ(challenge.get_name_text(game::EntryTexts()), "Win 10 runs");
	EXPECT_EQ(challenge.get_description_text(game::EntryTexts()), "Reach 50 Armor");
	challenge.reward_type = game::RewardType::STARTING_WEAPON;
	EXPECT_EQ(challenge.get_reward_type_string(), "STARTING_WEAPON");
}

// ---- Saved records.

std::string printed(const engine::VariantMap& record) { return engine::to_json(record, -1, false); }

TEST_F(EntryTest, ItemRecordsRoundTripAndLeaveTheCatalogueAlone) {
	auto butterfly = std::make_shared<ItemData>();
	butterfly->my_id = "item_butterfly";
	butterfly->name = "ITEM_BUTTERFLY";
	butterfly->effects = {stat_effect("stat_lifesteal", 2)};
	auto cocoon = std::make_shared<ItemData>();
	cocoon->my_id = "item_cocoon";
	cocoon->name = "ITEM_COCOON";
	cocoon->tier = 2;
	cocoon->value = 55;
	cocoon->max_nb = 3;
	cocoon->tags = {"stat_max_hp"};
	cocoon->effects = {stat_effect("stat_max_hp", 4), stat_effect("stat_armor", -1)};
	auto appearance = std::make_shared<game::ItemAppearanceData>();
	appearance->sprite = engine::TextureRef("art/icons/items/item_cocoon.svg");
	appearance->position = game::ItemAppearanceData::BACK;
	appearance->depth = -2.5;
	cocoon->item_appearances = {appearance};
	cocoon->replaced_by = butterfly;
	catalogue.items = {butterfly, cocoon};

	// A run's copy whose replacement changed.
	auto held = std::static_pointer_cast<ItemData>(cocoon->duplicate_entry());
	// The held copy now differs from its catalogue entry in its curse and in the price of its
	// replacement, 99 against 1. The record has to carry both.
	held->is_cursed = true;
	held->curse_factor = 0.25;
	held->replaced_by = std::static_pointer_cast<ItemData>(butterfly->duplicate_entry());
	held->replaced_by->value = 99;
	const engine::VariantMap record = held->serialize();
	EXPECT_EQ(record.get("tier").as_string(), "2");
	EXPECT_EQ(record.get("max_nb").as_string(), "3");

	// Read back through JSON, as the save file does (numbers come back as reals).
	const engine::VariantMap reread = engine::parse_json(engine::to_json(record)).value.as_map();
	auto restored = std::static_pointer_cast<ItemData>(cocoon->duplicate_entry());
	restored->deserialize_and_merge(reread, &catalogue);
	// The restored record makes the same trip through JSON as reread did, so that numbers have the
	// same type on both sides before the texts are compared.
	EXPECT_EQ(printed(engine::parse_json(engine::to_json(restored->serialize())).value.as_map()), printed(reread));
	EXPECT_TRUE(ItemService::is_same_item(*restored, *held));
	ASSERT_TRUE(restored->replaced_by);
	// The replacement is a separate object, so the saved price of 99 lands on it and the
	// catalogue's butterfly keeps its price of 1.
	EXPECT_NE(restored->replaced_by, butterfly);
	EXPECT_EQ(restored->replaced_by->value, 99);
	EXPECT_EQ(butterfly->value, 1);
	EXPECT_NE(restored->effects[0], cocoon->effects[0]);
	EXPECT_EQ(restored->item_appearances[0]->sprite.path(), "art/icons/items/item_cocoon.svg");
	EXPECT_EQ(restored->item_appearances[0]->depth, -2.5);
}

TEST_F(EntryTest, OlderRecordsTakeDefaultsAndUnknownEffectsVanish) {
	auto item = std::make_shared<ItemData>();
	item->my_id = "item_x";
	// Both fields are set to something other than their defaults, so the checks below can tell a
	// default from a value that was carried over.
	item->is_lockable = false;
	item->curse_factor = 0.5;
	engine::VariantMap record = item->serialize();
	record.erase("is_lockable");
	record.erase("curse_factor");
	// The first effect is known and the second has an id without a class, so exactly one effect
	// comes back. The unknown one is dropped without making the rest of the record fail.
	engine::VariantList effects = {stat_effect("stat_armor", 1)->serialize(),
			engine::VariantMap{{"effect_id", "removed_in_a_later_version"}, {"value", "3"}}};
	record.set("effects", effects);
	record.set("replaced_by", ItemData().serialize()); // an id the catalogue no longer holds
	engine::LogCapture quiet;
	ItemData restored;
	restored.deserialize_and_merge(record, &catalogue);
	EXPECT_TRUE(restored.is_lockable);
	EXPECT_EQ(restored.curse_factor, 0.0);
	ASSERT_EQ(restored.effects.size(), 1u);
	EXPECT_EQ(restored.effects[0]->key, "stat_armor");
	EXPECT_FALSE(restored.replaced_by);
}

TEST_F(EntryTest, WeaponRecordsRoundTripWithTheirSets) {
	auto blade = std::make_shared<game::SetData>();
	blade->my_id = "set_blade";
	blade->name = "SET_BLADE";
	// The middle level is empty and has to keep its place: if it were skipped on saving, the bonus
	// of 3 would move from index 2 to index 1.
	blade->set_bonuses = {{stat_effect("stat_melee_damage", 1)}, {}, {stat_effect("stat_melee_damage", 3)}};
	catalogue.sets = {blade};

	WeaponData knife;
	knife.my_id = "weapon_knife_2";
	knife.weapon_id = "weapon_knife";
	knife.tier = 1;
	knife.type = game::WeaponType::RANGED;
	knife.sets = {blade};
	auto numbers = std::make_shared<game::RangedWeaponStats>();
	numbers->damage = 12;
	numbers->cooldown = 30;
	knife.stats = numbers;
	knife.dmg_dealt_last_wave = 340;
	knife.tracked_value = 7;
	knife.add_to_chars_as_starting = {"character_king"};
	const engine::VariantMap record = engine::parse_json(engine::to_json(knife.serialize())).value.as_map();

	WeaponData restored;
	restored.deserialize_and_merge(record, &catalogue);
	EXPECT_EQ(printed(engine::parse_json(engine::to_json(restored.serialize())).value.as_map()), printed(record));
	EXPECT_EQ(restored.type, game::WeaponType::RANGED);
	ASSERT_TRUE(restored.stats && restored.stats->is_ranged());
	EXPECT_EQ(restored.stats->cooldown, 30);
	ASSERT_EQ(restored.sets.size(), 1u);
	// The set is restored as the weapon's own copy, not as a pointer to the catalogue's set.
	EXPECT_NE(restored.sets[0], blade);
	ASSERT_EQ(restored.sets[0]->set_bonuses.size(), 3u);
	EXPECT_TRUE(restored.sets[0]->set_bonuses[1].empty());
	EXPECT_EQ(restored.sets[0]->set_bonuses[2][0]->value, 3);

	engine::VariantMap stale = record;
	// An id the catalogue does not know leaves no set behind, so the list ends up empty and holds
	// no null entry.
	stale.set("sets", engine::VariantList{engine::VariantMap{{"my_id", "set_gone"}}});
	stale.erase("tracked_value_added_this_wave");
	engine::LogCapture quiet;
	WeaponData without;
	without.deserialize_and_merge(stale, &catalogue);
	EXPECT_TRUE(without.sets.empty());
	EXPECT_EQ(without.tracked_value_added_this_wave, 0);

	// Stats saved as a plain record without their class: the weapon's kind decides.
	engine::VariantMap untyped = record;
	// The record still says that the weapon is ranged, and this is what selects the ranged stats
	// that can hold nb_projectiles.
	untyped.set("stats", engine::VariantMap{{"damage", 9}, {"nb_projectiles", 2}});
	WeaponData plain;
	plain.deserialize_and_merge(untyped, &catalogue);
	ASSERT_TRUE(plain.stats->is_ranged());
	EXPECT_EQ(plain.stats->damage, 9);
	// The cast is valid only because is_ranged() has been asserted above.
	EXPECT_EQ(static_cast<const game::RangedWeaponStats&>(*plain.stats).nb_projectiles, 2);
}

TEST_F(EntryTest, MergingASavedRecordLeavesTheCatalogueEntryAndItsEffectsAlone) {
	auto blade = std::make_shared<game::SetData>();
	blade->my_id = "set_blade";
	blade->name = "SET_BLADE";
	blade->set_bonuses = {{stat_effect("stat_melee_damage", 1)}};
	catalogue.sets = {blade};
	auto knife = std::make_shared<WeaponData>();
	knife->my_id = "weapon_knife_1";
	knife->weapon_id = "weapon_knife";
	knife->effects = {stat_effect("stat_armor", 2)};
	knife->sets = {blade};
	auto helmet = std::make_shared<ItemData>();
	helmet->my_id = "item_helmet";
	helmet->effects = {stat_effect("stat_armor", 1)};
	catalogue.items = {helmet};
	catalogue.weapons = {knife};
	// The entries are compared as JSON text taken before and after, which catches a change in any
	// field that is saved.
	const std::string knife_before = engine::to_json(knife->serialize());
	const std::string helmet_before = engine::to_json(helmet->serialize());
	const std::string blade_before = engine::to_json(blade->serialize());

	struct Case {
		const char* name;
		std::shared_ptr<game::ItemParentData> original;
		bool with_effects;
	};
	// Records with and without effects are both tried, because without them the copy's effects
	// cannot come from the record and must still not be shared with the original.
	for (const Case& c : {Case{"weapon with effects", knife, true}, Case{"weapon without effects", knife, false},
				 Case{"item with effects", helmet, true}, Case{"item without effects", helmet, false}}) {
		SCOPED_TRACE(c.name);
		engine::VariantMap record = c.original->serialize();
		if (!c.with_effects) {
			record.erase("effects"); // an older record
		}
		auto copy = c.original->duplicate_entry();
		copy->deserialize_and_merge(engine::parse_json(engine::to_json(record)).value.as_map(), &catalogue);
		// What a run does to its copies: curse them and change their numbers.
		for (const auto& effect : copy->effects) {
			// Comparing with the first effect is enough, since each original here has exactly one.
			EXPECT_NE(effect, c.original->effects[0]);
			effect->value += 10;
			effect->curse_factor = 0.5;
		}
		// Only weapons have sets, so the item cases skip this step. The bonus goes from 1 to 11 on
		// the copy, while the catalogue's blade has to stay at 1.
		if (auto* weapon = dynamic_cast<WeaponData*>(copy.get())) {
			ASSERT_EQ(weapon->sets.size(), 1u);
			EXPECT_NE(weapon->sets[0], blade);
			weapon->sets[0]->set_bonuses[0][0]->value += 10;
		}
	}
	// Checked after all four cases, so a change that any of the copies let through to a shared
	// object shows up here.
	EXPECT_EQ(engine::to_json(knife->serialize()), knife_before);
	EXPECT_EQ(engine::to_json(helmet->serialize()), helmet_before);
	EXPECT_EQ(engine::to_json(blade->serialize()), blade_before);
}

} // namespace
