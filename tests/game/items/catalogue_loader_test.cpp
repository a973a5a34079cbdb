/*
 * Checks the catalogue loader from two sides. BaseContent loads the real content folder into a set
 * of services and checks what the rest of the game leans on: ids named in code, complete tiers,
 * filled waves, English texts and known effect keys. BrokenContent writes small JSON files into a
 * temporary folder, reads and links them, and compares both the reported messages and the entries
 * that remain. There the files have to be written before load() is called, and the result stays in
 * the fixture's content.
 */
#include "game/content/catalogue_loader.h"

#include "game/content/catalogue_content.h"
#include "game/content/content_errors.h"
#include "game/effects/effect.h"
#include "game/items/challenge_data.h"
#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/difficulty_data.h"
#include "game/items/item_appearance_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/stat_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/entry_texts.h"
#include "game/singletons/item_service.h"
#include "game/singletons/player_run_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/zones/wave_data.h"
#include "game/weapons/weapon_stats.h"
#include "game/zones/zone_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

#include "engine/core/log.h"
#include "engine/core/resource_loader.h"
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using game::ContentErrors;
using game::ItemService;

// Matches a fragment anywhere in a message, so a test can pin the file, the field and the start of
// the reason without depending on the rest of the wording or on the order of the messages.
bool has_message(const std::vector<std::string>& messages, const std::string& fragment) {
	return std::any_of(messages.begin(), messages.end(),
			[&](const std::string& m) { return m.find(fragment) != std::string::npos; });
}

std::string joined(const std::vector<std::string>& messages) {
	std::string text;
	for (const auto& m : messages) {
		text += m + "\n";
	}
	return text;
}

// ---- The real content folder: this is the check that content authors run.

class BaseContent : public ::testing::Test {
protected:
	// Loads the whole folder again for each test. The errors are kept rather than asserted here,
	// so that LoadsWithoutErrorsOrWarnings is the test that prints them.
	void SetUp() override { errors = game::load_base_catalogue(services, loader); }

	game::Services services;
	engine::ResourceLoader loader{test::content_dir()};
	ContentErrors errors;
	// Initialized after services, which is declared above it. The tests rely on this being the
	// same catalogue that load_base_catalogue fills.
	ItemService& catalogue = ItemService::get();
};

TEST_F(BaseContent, LoadsWithoutErrorsOrWarnings) {
	// Warnings count as failures here although the loader keeps such entries: a misspelled field
	// name is only a warning, and its value would otherwise go missing unnoticed.
	EXPECT_TRUE(errors.errors().empty() && errors.warnings().empty()) << errors.to_text();
}

TEST_F(BaseContent, HoldsWhatTheRulesName) {
	EXPECT_GE(catalogue.items.size(), 60u);
	EXPECT_GE(catalogue.characters.size(), 12u);
	for (const char* id : {"item_bone_dice", "item_fairy", "item_bait", "item_axolotl", "item_riposte",
				 "item_alien_eyes", "item_extra_stomach", "item_snowball", "item_goblet", "item_tentacle"}) {
		EXPECT_TRUE(catalogue.find_item(id)) << id;
	}
	// An id listed under a group has to exist as an item, otherwise the group names something the
	// catalogue cannot supply.
	for (const auto& [group, ids] : ItemService::item_groups()) {
		for (const std::string& id : ids) {
			EXPECT_TRUE(catalogue.find_item(id)) << group << ": " << id;
		}
	}
	for (const char* id : {"character_hiker", "character_curious", "character_king", "character_renegade",
				 "character_druid", "character_jack", "character_gangster", "character_builder", "character_lich"}) {
		EXPECT_TRUE(catalogue.find_character(id)) << id;
	}
	for (const char* id : {"consumable_fruit", "consumable_poisoned_fruit", "consumable_item_box",
				 "consumable_legendary_item_box"}) {
		EXPECT_TRUE(ItemService::get_element(catalogue.consumables, id)) << id;
	}
	for (const char* id : {"icon_elite", "icon_horde", "icon_upgrade_to_process", "icon_harvesting"}) {
		EXPECT_FALSE(catalogue.get_icon(id).is_empty()) << id;
	}
	// Stops the test on a wrong count, because the loop below indexes up to 5.
	ASSERT_EQ(catalogue.difficulties.size(), 6u);
	for (int level = 0; level <= 5; ++level) {
		// The position in the list has to equal the danger level. Other tests here index
		// difficulties[4] and difficulties[5] directly and depend on this order.
		EXPECT_EQ(catalogue.difficulties[static_cast<std::size_t>(level)]->value, level);
	}
	ASSERT_TRUE(catalogue.weapon_slot_upgrade_data);
	EXPECT_FALSE(catalogue.background_colors.empty());
	EXPECT_FALSE(catalogue.get_elites_from_zone(0).empty());
}

TEST_F(BaseContent, FillsFourTiersOfWeaponsItemsAndUpgrades) {
	// The tiers of one weapon are separate entries that share a weapon_id, so they are gathered by
	// that id. A family that lacks a tier, say {0, 1, 3}, fails with its id in the message.
	std::map<std::string, std::set<int>> weapon_tiers;
	std::set<game::WeaponType> kinds;
	for (const auto& weapon : catalogue.weapons) {
		weapon_tiers[weapon->weapon_id].insert(weapon->tier);
		kinds.insert(weapon->type);
	}
	EXPECT_GE(catalogue.weapons.size(), 16u);
	// Two distinct kinds means that both melee and ranged weapons are present.
	EXPECT_EQ(kinds.size(), 2u);
	for (const auto& [id, tiers] : weapon_tiers) {
		EXPECT_EQ(tiers, (std::set<int>{0, 1, 2, 3})) << id;
	}
	std::map<std::string, std::set<int>> upgrade_tiers;
	for (const auto& upgrade : catalogue.upgrades) {
		// An upgrade is filed under the key of its one effect, so the count is asserted before
		// that effect is read.
		ASSERT_EQ(upgrade->effects.size(), 1u) << upgrade->my_id;
		upgrade_tiers[upgrade->effects[0]->key].insert(upgrade->tier);
	}
	for (const std::string& stat : services.utils().get_primary_stat_keys()) {
		// A stat without upgrades gets an empty set from operator[], so it fails the comparison
		// under its own name.
		EXPECT_EQ(upgrade_tiers[stat], (std::set<int>{0, 1, 2, 3})) << stat;
	}
	EXPECT_EQ(services.utils().get_primary_stat_keys().size(), 16u);
	// The pools are checked apart from the flat lists above: entries could be loaded and still not
	// reach the pool of their tier and kind.
	for (int tier = 0; tier < ItemService::TIER_COUNT; ++tier) {
		SCOPED_TRACE(tier);
		EXPECT_GE(catalogue.get_pool(tier, ItemService::ITEMS).size(), 8u);
		EXPECT_FALSE(catalogue.get_pool(tier, ItemService::WEAPONS).empty());
		EXPECT_FALSE(catalogue.get_pool(tier, ItemService::UPGRADES).empty());
	}
}

TEST_F(BaseContent, EveryZoneWaveHasGroups) {
	ASSERT_FALSE(game::ZoneService::get().zones.empty());
	for (const auto& zone : game::ZoneService::get().zones) {
		ASSERT_GE(zone->waves_data.size(), 20u);
		for (std::size_t w = 0; w < zone->waves_data.size(); ++w) {
			// Waves are reported counting from 1, so index 0 prints as wave 1.
			EXPECT_FALSE(zone->waves_data[w]->groups_data.empty()) << "wave " << w + 1;
		}
		EXPECT_FALSE(zone->default_backgrounds.empty());
	}
}

TEST_F(BaseContent, EveryTextKeyHasAnEnglishText) {
	const engine::TranslationServer& translations = services.translations();
	std::set<std::string> missing;
	// translate() gives back the key itself when it has no text for it, so an unchanged result
	// means a missing one. This also means that an English text must not be identical to its key.
	// Empty keys and "[EMPTY]" stand for no text and are passed over.
	auto check = [&](const std::string& key) {
		if (!key.empty() && key != "[EMPTY]" && translations.translate(key) == key) {
			missing.insert(key);
		}
	};
	auto check_entry = [&](const game::ItemParentData& entry) {
		check(entry.name);
		if (!entry.tracking_text.empty()) {
			// Tracking and effect keys are written in lower case in the content and looked up in
			// upper case, so "stat_armor" is checked as STAT_ARMOR. Names are checked as they are
			// written.
			check(game::Text::to_upper(entry.tracking_text));
		}
		for (const auto& effect : entry.effects) {
			// An effect's own text_key wins over its key; the key serves as the text key only when
			// text_key is empty.
			check(game::Text::to_upper(effect->text_key.empty() ? effect->key : effect->text_key));
		}
	};
	auto check_all = [&](const auto& list) {
		for (const auto& entry : list) {
			check_entry(*entry);
		}
	};
	check_all(catalogue.items);
	check_all(catalogue.weapons);
	check_all(catalogue.characters);
	check_all(catalogue.upgrades);
	check_all(catalogue.consumables);
	check_all(catalogue.difficulties);
	check_all(catalogue.challenges);
	// Challenges have a description besides the fields check_entry covers, so they need this
	// second pass.
	for (const auto& challenge : catalogue.challenges) {
		check(challenge->description);
	}
	for (const auto& set : catalogue.sets) {
		check(set->name);
	}
	for (const auto& stat : catalogue.stats) {
		check(game::Text::to_upper(stat->stat_name));
	}
	for (const auto& zone : game::ZoneService::get().zones) {
		check(zone->name);
	}
	// Some entries with two tracked values show one of these lines although their tracking_text
	// names another key: the bone dice track stats_gained and also show STATS_LOST. The loops
	// above could therefore miss them.
	check("STATS_LOST");
	check("MATERIALS_GAINED");
	EXPECT_TRUE(missing.empty()) << joined(std::vector<std::string>(missing.begin(), missing.end()));
}

TEST_F(BaseContent, PlainEffectsWriteKeysOfTheEffectsDictionary) {
	const engine::VariantMap dictionary = game::PlayerRunData::init_effects();
	std::set<std::string> unknown;
	auto check = [&](const game::ItemParentData& entry) {
		for (const auto& effect : entry.effects) {
			// Only effects of the plain class are held to this rule; effects with another id are
			// skipped, whatever their key. A typing error in a plain effect's key is reported
			// together with the entry that holds it.
			if (effect->get_id() == game::Effect::ID && !dictionary.has(effect->key)) {
				unknown.insert(entry.my_id + ": " + effect->key);
			}
		}
	};
	for (const auto& e : catalogue.items) check(*e);
	for (const auto& e : catalogue.weapons) check(*e);
	for (const auto& e : catalogue.characters) check(*e);
	for (const auto& e : catalogue.upgrades) check(*e);
	for (const auto& e : catalogue.difficulties) check(*e);
	EXPECT_TRUE(unknown.empty()) << joined(std::vector<std::string>(unknown.begin(), unknown.end()));
}

TEST_F(BaseContent, EveryEffectLineShowsItsAmount) {
	std::set<std::string> silent;
	auto check = [&](const game::ItemParentData& entry) {
		for (const auto& effect : entry.effects) {
			const std::string line = effect->get_text(game::RunData::DUMMY_PLAYER_INDEX, false);
			// The sign is dropped before the search, so a value of -5 is looked for as "5" and the
			// line is free to express the direction in its own way.
			const std::string amount = std::to_string(effect->value < 0 ? -effect->value : effect->value);
			if (line.find(amount) == std::string::npos) {
				silent.insert(entry.my_id + ": \"" + line + "\"");
			}
		}
	};
	for (const auto& e : catalogue.items) check(*e);
	for (const auto& e : catalogue.characters) check(*e);
	for (const auto& e : catalogue.upgrades) check(*e);
	for (const auto& e : catalogue.consumables) check(*e);
	for (const auto& e : catalogue.difficulties) check(*e);
	EXPECT_TRUE(silent.empty()) << joined(std::vector<std::string>(silent.begin(), silent.end()));
}

TEST_F(BaseContent, RunStateReadsItsCatalogue) {
	game::RunData& run = services.run_data();
	run.set_player_count(1, true);
	run.current_difficulty = 5;
	run.reset();
	// Compares pointers: the lookup has to return the shared catalogue entry itself, not an equal
	// copy.
	EXPECT_EQ(services.catalogue().find_difficulty(5), catalogue.difficulties[5]);
	run.reset_background();
	ASSERT_TRUE(run.get_background());
	const std::string background = run.get_background()->my_id;
	// Either background is accepted, so the test does not depend on which one reset_background
	// settles on.
	EXPECT_TRUE(background == "sand" || background == "ash") << background;
	EXPECT_EQ(services.catalogue().get_stat_small_icon("stat_armor"), "art/icons/stats/stat_armor.svg");
}

TEST_F(BaseContent, ItemTextsShowSignedAmounts) {
	auto coupon = catalogue.get_item_from_id("item_coupon");
	ASSERT_TRUE(coupon);
	EXPECT_EQ(coupon->get_name_text(game::EntryTexts()), "Coupon");
	EXPECT_EQ(coupon->get_effects_text(game::RunData::DUMMY_PLAYER_INDEX, game::EntryTexts()), "[color=red]-5[/color] Items Price");
	// The number in the id counts from 1 while tiers count from 0, so weapon_knife_3 is the tier 2
	// entry and shows the numeral III.
	auto knife = ItemService::get_element(catalogue.weapons, "weapon_knife_3");
	ASSERT_TRUE(knife);
	EXPECT_EQ(knife->get_name_text(game::EntryTexts()), "Knife III");
	EXPECT_EQ(catalogue.difficulties[4]->get_name_text(game::EntryTexts()), "Danger 4");
}

// ---- Broken files: each is reported with its file and field, the rest loads.

class BrokenContent : public ::testing::Test {
protected:
	// Reads all four folders before linking, so an entry may refer to one from a file that is read
	// later, as a weapon does with the next tier it upgrades into. The reader reports into the
	// local errors, which are returned once both steps are done.
	ContentErrors load() {
		ContentErrors errors;
		engine::ResourceLoader loader(dir.path());
		game::CatalogueLoader reader(loader, errors);
		content = reader.read_folders({"sets", "items", "weapons", "characters"});
		reader.link(content);
		return errors;
	}
	bool has_item(const std::string& id) const {
		return std::any_of(content.items.begin(), content.items.end(), [&](const auto& i) { return i->my_id == id; });
	}

	// Declared first, so it is built before the other members and destroyed after them.
	engine::LogCapture quiet;
	game::Services services;
	test::TempDir dir;
	game::CatalogueContent content;
};

// The valid entry that has to survive beside the broken ones. Other files in these tests link to
// its id or repeat it on purpose.
constexpr const char* GOOD_ITEM = R"({"type": "ItemData", "my_id": "item_good", "name": "ITEM_GOOD", "tier": 1,
	"effects": [{"key": "stat_armor", "value": 2}]})";

TEST_F(BrokenContent, EachFaultNamesItsFileAndFieldAndOnlyThatEntryIsLeftOut) {
	dir.write("items/good.json", GOOD_ITEM);
	dir.write("items/bad_json.json", R"({"type": "ItemData", "my_id": )");
	dir.write("items/missing.json", R"({"type": "ItemData", "my_id": "item_missing"})");
	dir.write("items/wrong.json", R"({"type": "ItemData", "my_id": "item_wrong", "name": "X", "value": "ten"})");
	// Only the second effect is wrong. The path in the message counts from 0, hence /effects/1,
	// and one bad effect is enough to leave out the whole item.
	dir.write("items/effect.json", R"({"type": "ItemData", "my_id": "item_effect", "name": "X",
		"effects": [{"key": "stat_armor", "value": 1}, {"effect_id": "no_such_effect", "value": 1}]})");
	dir.write("items/effect_value.json", R"({"type": "ItemData", "my_id": "item_effect_value", "name": "X",
		"effects": [{"key": "stat_armor", "value": 1.5}]})");
	dir.write("items/ref.json", R"({"type": "ItemData", "my_id": "item_ref", "name": "X", "replaced_by": "item_nope"})");
	dir.write("items/tier.json", R"({"type": "ItemData", "my_id": "item_tier", "name": "X", "tier": 5})");
	// Reuses the id of good.json under another name, so the name that remains tells which of the
	// two entries was kept.
	dir.write("items/twice.json", R"({"type": "ItemData", "my_id": "item_good", "name": "ITEM_AGAIN"})");
	dir.write("items/kind.json", R"({"type": "ItemDatum", "my_id": "item_kind", "name": "X"})");
	dir.write("weapons/w.json", R"({"type": "WeaponData", "my_id": "w_1", "weapon_id": "w", "name": "W",
		"sets": ["set_nope"], "stats": {"damage": 1, "cooldown": 10}})");
	// The banned group is a valid one, which leaves the starting weapon as the only fault of this
	// character.
	dir.write("characters/c.json", R"({"type": "CharacterData", "my_id": "character_c", "name": "C",
		"starting_weapons": ["w_1"], "banned_item_groups": ["armor"]})");

	const ContentErrors errors = load();
	const auto& e = errors.errors();
	SCOPED_TRACE(errors.to_text());
	// Text that is not valid JSON has no field to point at, so the message gives a line instead of
	// a path.
	EXPECT_TRUE(has_message(e, "items/bad_json.json: line 1"));
	EXPECT_TRUE(has_message(e, "items/missing.json: /name: missing required field"));
	EXPECT_TRUE(has_message(e, "items/wrong.json: /value: expected a whole number"));
	EXPECT_TRUE(has_message(e, "items/effect.json: /effects/1/effect_id: unknown effect class \"no_such_effect\""));
	EXPECT_TRUE(has_message(e, "items/effect_value.json: /effects/0/value: expected a whole number"));
	EXPECT_TRUE(has_message(e, "items/ref.json: /replaced_by: unknown item \"item_nope\""));
	EXPECT_TRUE(has_message(e, "items/tier.json: /tier: shop entries take a tier from 0 to 3"));
	EXPECT_TRUE(has_message(e, "items/twice.json: /my_id: item id \"item_good\" is used twice"));
	EXPECT_TRUE(has_message(e, "items/kind.json: /type: unknown entry type \"ItemDatum\""));
	EXPECT_TRUE(has_message(e, "weapons/w.json: /sets/0: unknown set \"set_nope\""));
	// The character fails with the weapon it names.
	EXPECT_TRUE(has_message(e, "characters/c.json: /starting_weapons/0: unknown weapon \"w_1\""));

	// Nothing but good.json may remain. The count is asserted because the next check reads the
	// first item.
	ASSERT_EQ(content.items.size(), 1u);
	EXPECT_EQ(content.items[0]->name, "ITEM_GOOD");
	EXPECT_TRUE(content.weapons.empty());
	EXPECT_TRUE(content.characters.empty());
}

TEST_F(BrokenContent, AWholeNumberThatDoesNotFitItsFieldIsRefused) {
	// The number is held as text so that it can be put into the JSON as it stands, even when it is
	// too large for the field.
	struct Case {
		const char* field;
		const char* number;
	};
	const std::vector<Case> cases = {
			{"tier", "4294967297"},    // would wrap to tier 1
			{"value", "4294967297"},   // to price 1
			{"max_nb", "4294967295"},  // to -1, unlimited
			{"max_nb", "-2"},          // below "unlimited"
			{"value", "-9999999999"},  // below any price a field holds
	};
	int i = 0;
	for (const Case& c : cases) {
		const std::string path = "items/wrap_" + std::to_string(i++) + ".json";
		// The counter has already moved on here, so wrap_0.json holds item_wrap_1. The ids only
		// have to differ, or the duplicate check would report them too.
		dir.write(path, "{\"type\": \"ItemData\", \"name\": \"X\", \"my_id\": \"item_wrap_" + std::to_string(i) +
								"\", \"" + c.field + "\": " + c.number + "}");
	}
	const ContentErrors errors = load();
	SCOPED_TRACE(errors.to_text());
	i = 0;
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.field) + " " + c.number);
		// The fragment ends before the limits, because the permitted range differs from field to
		// field.
		const std::string where = "items/wrap_" + std::to_string(i++) + ".json: /" + c.field + ": a whole number from";
		EXPECT_TRUE(has_message(errors.errors(), where));
	}
	// A number out of range removes the entry; it is neither clamped nor replaced by a default.
	EXPECT_TRUE(content.items.empty());
}

TEST_F(BrokenContent, UnknownFieldsAreWarningsAndTheEntryStays) {
	dir.write("items/good.json", GOOD_ITEM);
	dir.write("items/extra.json", R"({"type": "ItemData", "my_id": "item_extra", "name": "X", "colour": "blue",
		"effects": [{"key": "stat_armor", "value": 1, "valeu": 2}]})");
	// No weapon_type is given, so the weapon is read as melee. That makes nb_projectiles unknown
	// here, while crit_chance is accepted for it.
	dir.write("weapons/w.json", R"({"type": "WeaponData", "my_id": "w_1", "weapon_id": "w", "name": "W",
		"stats": {"damage": 1, "cooldown": 10, "nb_projectiles": 2, "crit_chance": 0.1}})");
	const ContentErrors errors = load();
	EXPECT_TRUE(errors.errors().empty()) << errors.to_text();
	// A melee weapon has no projectiles.
	EXPECT_TRUE(has_message(errors.warnings(), "weapons/w.json: /stats/nb_projectiles: unknown field"));
	EXPECT_FALSE(has_message(errors.warnings(), "crit_chance"));
	EXPECT_TRUE(has_message(errors.warnings(), "items/extra.json: /colour: unknown field"));
	// A field inside an effect is judged against that effect's class, so the message differs from
	// the one for a field of the entry.
	EXPECT_TRUE(has_message(errors.warnings(), "items/extra.json: /effects/0/valeu: not a field of effect class"));
	EXPECT_TRUE(has_item("item_extra"));
}

TEST_F(BrokenContent, EntriesReadWithTheirLinks) {
	// The second bonus level is empty on purpose: it has to be kept as a level, which the count of
	// 2 below checks.
	dir.write("sets/blade.json", R"({"type": "SetData", "my_id": "set_blade", "name": "SET_BLADE",
		"set_bonuses": [{"effects": [{"key": "stat_armor", "value": 1}]}, {"effects": []}]})");
	dir.write("items/good.json", GOOD_ITEM);
	// Position and priority are written as words and stored as numbers: "hat" becomes 4 and "high"
	// becomes 3.
	dir.write("items/cocoon.json", R"({"type": "ItemData", "my_id": "item_cocoon", "name": "X", "max_nb": 2,
		"replaced_by": "item_good", "tags": ["stat_armor"],
		"item_appearances": [{"sprite": "a.svg", "position": "hat", "display_priority": "high", "depth": -2}]})");
	// Names w_2, which stands in another file, so this link can only be filled once both weapons
	// have been read.
	dir.write("weapons/w1.json", R"({"type": "WeaponData", "my_id": "w_1", "weapon_id": "w", "weapon_type": "ranged",
		"name": "W", "sets": ["set_blade"], "upgrades_into": "w_2", "stats": {"damage": 3, "cooldown": 10}})");
	dir.write("weapons/w2.json", R"({"type": "WeaponData", "my_id": "w_2", "weapon_id": "w", "weapon_type": "ranged",
		"name": "W", "tier": 1, "stats": {"damage": 5, "cooldown": 10}})");
	dir.write("characters/c.json", R"({"type": "CharacterData", "my_id": "character_c", "name": "C",
		"starting_weapons": ["w_1"], "banned_items": ["item_good"], "banned_item_groups": ["armor"]})");
	const ContentErrors errors = load();
	ASSERT_FALSE(errors.has_errors()) << errors.to_text();

	auto cocoon = *std::find_if(
			content.items.begin(), content.items.end(), [](const auto& i) { return i->my_id == "item_cocoon"; });
	ASSERT_TRUE(cocoon->replaced_by);
	EXPECT_EQ(cocoon->replaced_by->my_id, "item_good");
	EXPECT_EQ(cocoon->max_nb, 2);
	ASSERT_EQ(cocoon->item_appearances.size(), 1u);
	EXPECT_EQ(cocoon->item_appearances[0]->position, 4);
	EXPECT_EQ(cocoon->item_appearances[0]->display_priority, 3);
	ASSERT_EQ(content.weapons.size(), 2u);
	// Pointer equality: the link leads to the very entry in the list and not to a copy of it. The
	// same holds for the character's starting weapon below.
	EXPECT_EQ(content.weapons[0]->upgrades_into, content.weapons[1]);
	EXPECT_EQ(content.weapons[0]->type, game::WeaponType::RANGED);
	EXPECT_TRUE(content.weapons[0]->stats->is_ranged());
	ASSERT_EQ(content.weapons[0]->sets.size(), 1u);
	EXPECT_EQ(content.weapons[0]->sets[0]->set_bonuses.size(), 2u);
	ASSERT_EQ(content.characters.size(), 1u);
	EXPECT_EQ(content.characters[0]->starting_weapons[0], content.weapons[0]);
}

} // namespace
