/*
 * Checks that a pack of extra content can be registered with the game's shared services and taken
 * out again without leaving a trace. The fixture loads the base catalogue, and make_pack builds a
 * pack in memory that partly overlaps it. The tests call add_resources and remove_resources on the
 * pack and compare the services through Snapshot values taken before and after. The last test
 * reads a pack from files and sends it through the same cycle. Since packs write into singletons,
 * the base catalogue has to be loaded before the first snapshot.
 */
#include "game/dlcs/dlc_data.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/effects/effect.h"
#include "game/items/character_data.h"
#include "game/items/effect_behavior_data.h"
#include "game/items/enemy_data.h"
#include "game/items/icon_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/stat_data.h"
#include "game/items/title_screen_background_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/effect_behavior_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/zones/backgrounds/background_data.h"
#include "game/zones/zone_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/resource_loader.h"
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::DLCData;
using game::ItemService;

// Everything a pack can touch, compared by identity.
struct Snapshot {
	// Raw addresses in list order, so a replaced object and a changed order both make two
	// snapshots differ. They own nothing: a pack has to stay alive until its snapshots are
	// compared, or a freed address could turn up again for another object.
	std::vector<const void*> entries;
	// One list per character. A character keeps its address when a weapon is added to it, so the
	// entries alone would miss that change.
	std::vector<std::vector<const void*>> starting_weapons;
	game::Text::KeyTable operators;
	game::Text::KeyTable percents;
	std::string tracked;
	std::vector<const void*> translations;
	std::vector<std::vector<const void*>> pools;
	std::vector<std::string> primary_stats;

	static Snapshot take(game::Services& services) {
		ItemService& c = ItemService::get();
		Snapshot s;
		auto add = [&](const auto& list) {
			// Without the null, an entry that moved from the end of one list to the start of the
			// next would leave the sequence equal; with it, {a, b}, {c} and {a}, {b, c} differ.
			s.entries.push_back(nullptr); // list separator
			for (const auto& e : list) {
				s.entries.push_back(e.get());
			}
		};
		add(game::ZoneService::get().zones);
		add(c.characters);
		add(c.items);
		add(c.weapons);
		add(c.elites);
		add(c.bosses);
		add(c.stats);
		add(c.sets);
		add(c.icons);
		add(c.title_screen_backgrounds);
		add(c.backgrounds);
		add(c.challenges);
		game::EffectBehaviorService& behaviors = game::EffectBehaviorService::get();
		add(behaviors.scene_effect_behaviors);
		add(behaviors.enemy_effect_behaviors);
		add(behaviors.player_effect_behaviors);
		for (const auto& character : c.characters) {
			std::vector<const void*> held;
			for (const auto& w : character->starting_weapons) {
				held.push_back(w.get());
			}
			s.starting_weapons.push_back(held);
		}
		s.operators = game::Text::get().keys_needing_operator;
		s.percents = game::Text::get().keys_needing_percent;
		// Kept as JSON text, so a changed value shows as well as an added or missing key.
		s.tracked = engine::to_json(c.init_tracked_items);
		for (const auto& t : services.translations().get_translations()) {
			s.translations.push_back(t.get());
		}
		// Four tiers by five pools give twenty separate lists, so an entry that lands in the wrong
		// tier or pool is noticed.
		for (int tier = 0; tier < 4; ++tier) {
			for (int pool = 0; pool < 5; ++pool) {
				std::vector<const void*> entries;
				for (const auto& e : c.get_pool(tier, pool)) {
					entries.push_back(e.get());
				}
				s.pools.push_back(entries);
			}
		}
		s.primary_stats = services.utils().get_primary_stat_keys();
		return s;
	}
	bool operator==(const Snapshot&) const = default;
};

class DLCDataTest : public ::testing::Test {
protected:
	void SetUp() override {
		errors = game::load_base_catalogue(services, loader);
		// A fatal failure in SetUp keeps the test body from running, so no test goes on with a
		// half-loaded catalogue.
		ASSERT_FALSE(errors.has_errors()) << errors.to_text();
		// The pack tracks the same key with the plain number 5. Starting from a list makes an
		// overwrite visible as a change of both value and kind.
		catalogue.init_tracked_items.set("item_bone_dice", engine::VariantList{0, 0});
	}

	// A pack built in code: one of everything, a weapon for a base character,
	// and keys that overlap the base game's.
	std::shared_ptr<DLCData> make_pack() {
		auto pack = std::make_shared<DLCData>();
		pack->my_id = "tidewrack";
		auto item = std::make_shared<game::ItemData>();
		item->my_id = "item_shell";
		item->unlocked_by_default = true;
		pack->items = {item};
		auto weapon = std::make_shared<game::WeaponData>();
		weapon->my_id = "weapon_harpoon_1";
		weapon->weapon_id = "weapon_harpoon";
		// The tests look up the first character in the catalogue; the second id stands for a
		// character that is absent, which registration has to get past.
		weapon->add_to_chars_as_starting = {"character_hiker", "character_not_here"};
		pack->weapons = {weapon};
		auto character = std::make_shared<game::CharacterData>();
		character->my_id = "character_diver";
		pack->characters = {character};
		auto stat = std::make_shared<game::StatData>();
		stat->stat_name = "stat_curse";
		stat->is_primary_stat = true;
		stat->is_dlc_stat = true;
		pack->stats = {stat};
		// From here on most entries are default-constructed. That is enough, because the snapshot
		// tells objects apart by address and not by content.
		pack->sets = {std::make_shared<game::SetData>()};
		pack->icons = {std::make_shared<game::IconData>()};
		pack->elites = {std::make_shared<game::EnemyData>()};
		pack->bosses = {std::make_shared<game::EnemyData>()};
		pack->zones = {std::make_shared<game::ZoneData>()};
		pack->backgrounds = {std::make_shared<game::BackgroundData>()};
		pack->title_screen_backgrounds = {std::make_shared<game::TitleScreenBackgroundData>()};
		pack->scene_effect_behaviors = {std::make_shared<game::EffectBehaviorData>()};
		pack->enemy_effect_behaviors = {std::make_shared<game::EffectBehaviorData>()};
		pack->player_effect_behaviors = {std::make_shared<game::EffectBehaviorData>()};
		auto words = std::make_shared<engine::Translation>("en");
		words->add_message("ITEM_SHELL", "Shell");
		pack->translations = {words};
		// The armor key clashes with a base entry that holds position 0, while the curse key is
		// new. The tests ask for both in the opposite letter case, so the tables have to match
		// keys regardless of case.
		pack->translation_keys_needing_operator = {{"stat_armor", {1}}, {"EFFECT_CURSE", {0}}};
		pack->translation_keys_needing_percent = {{"effect_curse", {0}}};
		pack->tracked_items.set("item_bone_dice", 5);
		pack->tracked_items.set("item_shell", 0);
		return pack;
	}

	game::Services services;
	engine::ResourceLoader loader{test::content_dir()};
	game::ContentErrors errors;
	ItemService& catalogue = ItemService::get();
};

TEST_F(DLCDataTest, AddedThenRemovedLeavesEverythingAsBefore) {
	const Snapshot before = Snapshot::take(services);
	auto pack = make_pack();
	pack->add_resources();
	// Guards the final check: if add_resources did nothing, the state after removal would
	// trivially equal the state before.
	EXPECT_FALSE(Snapshot::take(services) == before);
	pack->remove_resources();
	EXPECT_TRUE(Snapshot::take(services) == before);
}

TEST_F(DLCDataTest, RegistersWhatItBrings) {
	auto pack = make_pack();
	pack->add_resources();
	EXPECT_TRUE(catalogue.find_item("item_shell"));
	EXPECT_EQ(services.translations().translate("ITEM_SHELL"), "Shell");
	// The pack's unlocked entries are in the pools once it is registered.
	catalogue.unlocked.items.insert("item_shell");
	// The unlock was inserted after the first registration, so the pack goes out and in again for
	// the pools to be filled with the item now unlocked.
	pack->remove_resources();
	pack->add_resources();
	const auto pool = catalogue.get_pool(0, ItemService::ITEMS);
	// Shared pointers compare by address, so this finds the pack's own object and not merely an
	// item with the same id.
	EXPECT_NE(std::find(pool.begin(), pool.end(), pack->items[0]), pool.end());
	// A pack stat joins the stat keys and the primary stats.
	const auto primaries = services.utils().get_primary_stat_keys();
	EXPECT_NE(std::find(primaries.begin(), primaries.end(), "stat_curse"), primaries.end());

	auto hiker = catalogue.find_character("character_hiker");
	ASSERT_TRUE(hiker);
	// A pack weapon is appended, which leaves the positions of the weapons the character already
	// had unchanged.
	EXPECT_EQ(hiker->starting_weapons.back(), pack->weapons[0]);
	// Base keys keep the base game's positions; new ones arrive.
	EXPECT_EQ(game::Text::get().get_args_needing_operator("STAT_ARMOR"), (std::vector<int>{0}));
	EXPECT_EQ(game::Text::get().get_args_needing_operator("effect_curse"), (std::vector<int>{0}));
	EXPECT_EQ(catalogue.init_tracked_items.get("item_bone_dice"), engine::Variant(engine::VariantList{0, 0}));
	EXPECT_EQ(catalogue.init_tracked_items.get("item_shell"), engine::Variant(0));

	// The pack also names the armor key and the bone dice, but its values for them were not taken.
	// Removal must therefore undo what was really added; erasing every key the pack lists would
	// delete base entries.
	pack->remove_resources();
	EXPECT_FALSE(catalogue.find_item("item_shell"));
	EXPECT_EQ(game::Text::get().get_args_needing_operator("STAT_ARMOR"), (std::vector<int>{0}));
	EXPECT_TRUE(game::Text::get().get_args_needing_operator("effect_curse").empty());
	EXPECT_TRUE(catalogue.init_tracked_items.has("item_bone_dice"));
	EXPECT_FALSE(catalogue.init_tracked_items.has("item_shell"));
	EXPECT_EQ(services.translations().translate("ITEM_SHELL"), "ITEM_SHELL");
}

TEST_F(DLCDataTest, IsRegisteredAtMostOnce) {
	const Snapshot before = Snapshot::take(services);
	auto pack = make_pack();
	pack->add_resources();
	const Snapshot once = Snapshot::take(services);
	// The capture starts after the first registration, so the message it finds must come from the
	// second call.
	engine::LogCapture log;
	pack->add_resources();
	EXPECT_TRUE(log.contains("registered already"));
	EXPECT_TRUE(Snapshot::take(services) == once);
	pack->remove_resources();
	// The extra call finds nothing left to undo; the comparison below shows that it takes no base
	// content with it.
	pack->remove_resources();
	EXPECT_TRUE(Snapshot::take(services) == before);
}

TEST_F(DLCDataTest, RemovingAPackNeverRegisteredChangesNothing) {
	const Snapshot before = Snapshot::take(services);
	auto pack = make_pack();
	pack->remove_resources();
	EXPECT_TRUE(Snapshot::take(services) == before);
}

TEST_F(DLCDataTest, AStartingWeaponTheCharacterHasIsNotAddedTwice) {
	auto hiker = catalogue.find_character("character_hiker");
	ASSERT_TRUE(hiker);
	const std::size_t held = hiker->starting_weapons.size();
	auto pack = make_pack();
	// Gives the pack's weapon the id of one already held, though it is a different object, so the
	// duplicate check has to go by id. On removal the character must keep its own weapon, which an
	// erase by id alone would drop.
	pack->weapons[0]->my_id = hiker->starting_weapons[0]->my_id;
	pack->add_resources();
	EXPECT_EQ(hiker->starting_weapons.size(), held);
	pack->remove_resources();
	EXPECT_EQ(hiker->starting_weapons.size(), held);
}

TEST_F(DLCDataTest, HooksOfTheBaseChangeNothing) {
	DLCData pack;
	auto item = std::make_shared<game::ItemData>();
	// Equality of shared pointers means the hook hands back the same object, not a copy; the next
	// check passes null straight through.
	EXPECT_EQ(pack.update_item_effects(item, 0), item);
	EXPECT_EQ(pack.update_consumable_to_get(nullptr), nullptr);
}

TEST_F(DLCDataTest, LoadsAPackFromDataFiles) {
	test::TempDir dir;
	dir.write("packs/reef/pack.json", R"({"type": "DLCData", "my_id": "reef",
		"translation_keys_needing_operator": {"EFFECT_REEF": [0, 2]},
		"tracked_items": {"item_coral_crown": 0}})");
	dir.write("packs/reef/items/coral_crown.json", R"({"type": "ItemData", "my_id": "item_coral_crown",
		"name": "ITEM_CORAL_CROWN", "tier": 2, "effects": [{"key": "stat_armor", "value": 3}]})");
	dir.write("packs/reef/weapons/trident_1.json", R"({"type": "WeaponData", "my_id": "weapon_trident_1",
		"weapon_id": "weapon_trident", "name": "WEAPON_TRIDENT", "sets": ["set_blade"],
		"add_to_chars_as_starting": ["character_hiker"], "stats": {"damage": 9, "cooldown": 40}})");
	// This item refers to an id that does not exist. It is reported and left out while the rest of
	// the pack still loads, hence one item and one error below.
	dir.write("packs/reef/items/broken.json", R"({"type": "ItemData", "my_id": "item_broken", "name": "X",
		"replaced_by": "item_not_anywhere"})");
	dir.write("packs/reef/translations/reef.csv", "keys,en\nITEM_CORAL_CROWN,Coral Crown\n");
	// This loader is rooted in the temporary folder, so the link to the blade set has to come from
	// the catalogue already in memory.
	engine::ResourceLoader pack_files(dir.path());
	game::ContentErrors pack_errors;
	engine::LogCapture quiet;
	auto pack = DLCData::load_from_folder(pack_files, "packs/reef", pack_errors);
	ASSERT_TRUE(pack);
	EXPECT_EQ(pack->my_id, "reef");
	ASSERT_EQ(pack->items.size(), 1u);
	ASSERT_EQ(pack->weapons.size(), 1u);
	ASSERT_EQ(pack->weapons[0]->sets.size(), 1u);
	EXPECT_EQ(pack->weapons[0]->sets[0], catalogue.find_set("set_blade")); // linked to the base game's set
	ASSERT_EQ(pack_errors.errors().size(), 1u) << pack_errors.to_text();
	EXPECT_NE(pack_errors.errors()[0].find("packs/reef/items/broken.json: /replaced_by"), std::string::npos);
	// The file spells this key in capitals; loading stores it in lower case.
	EXPECT_EQ(pack->translation_keys_needing_operator.at("effect_reef"), (std::vector<int>{0, 2}));

	// Taken after loading, so the comparison at the end covers registration and removal only.
	const Snapshot before = Snapshot::take(services);
	pack->add_resources();
	EXPECT_EQ(services.translations().translate("ITEM_CORAL_CROWN"), "Coral Crown");
	EXPECT_EQ(catalogue.find_character("character_hiker")->starting_weapons.back(), pack->weapons[0]);
	pack->remove_resources();
	EXPECT_TRUE(Snapshot::take(services) == before);
}

} // namespace
