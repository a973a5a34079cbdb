/*
 * Checks that the record of a run can be taken, saved, read back and applied again with nothing
 * lost and nothing shared with the live run. The run singleton is changed through its add and
 * remove calls, the progress store saves it, and a second loader on the same temporary folder
 * reads the file as a new program start would. The fixture resets the services, fills a small
 * catalogue, gives the store its folder and then resets the run, in that order. Later tests alter
 * the stored record by hand to see what is refused, or retry a wave to see what is restored.
 */
#include "game/singletons/run_data.h"

#include "game/dlcs/dlc_data.h"
#include "game/effects/effect.h"
#include "game/effects/items/extra_enemy_effect.h"
#include "game/effects/items/structure_effect.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/json.h"
#include "engine/core/log.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace game;

// The catalogue is kept small on purpose: a weapon without effects, a weapon whose structure
// effect ends up in a list of the player's effects, and an item that raises a plain stat.
class RunStateRecordTest : public ::testing::Test {
protected:
	void SetUp() override {
		// Comes before the get() calls, so that the pointers kept in the fixture refer to the
		// services the test will use.
		Services::reset_for_tests();
		catalogue = &ItemService::get();
		auto turret = std::make_shared<StructureEffect>();
		turret->key = "structure";
		turret->value = 1;
		sword = weapon("weapon_sword_1", "weapon_sword", {});
		drill = weapon("weapon_drill_1", "weapon_drill", {turret});
		auto armor = std::make_shared<Effect>();
		armor->key = "stat_armor";
		armor->value = 2;
		helmet = std::make_shared<ItemData>();
		helmet->my_id = "item_helmet";
		helmet->effects = {armor};
		catalogue->weapons = {sword, drill};
		catalogue->items = {helmet};
		store = &ProgressData::get();
		// A fatal failure here makes GoogleTest skip the test body, so no test goes on with a
		// store that has no folder.
		ASSERT_TRUE(store->set_save_dir(dir.path()));
		run().reset();
	}

	// The effects are shared with the caller, not copied: the drill and the local pointer in
	// SetUp() hold the same structure effect.
	static std::shared_ptr<WeaponData> weapon(std::string id, std::string family, std::vector<std::shared_ptr<Effect>> effects) {
		auto entry = std::make_shared<WeaponData>();
		entry->my_id = std::move(id);
		entry->weapon_id = std::move(family);
		entry->effects = std::move(effects);
		return entry;
	}
	RunData& run() { return RunData::get(); }
	// Turns one player's whole record into text, so that two moments can be compared in one check.
	// The index must be below the player count.
	std::string player_text(int index = 0) {
		return PlayerRunData::canonical_key(run().players_data[static_cast<std::size_t>(index)].serialize());
	}
	// The saved run as the next start of the program reads it from the file.
	engine::VariantMap saved_run_from_file() {
		// A separate loader is used, so that nothing the store still holds in memory can stand in
		// for what the file lacks.
		ProgressDataLoaderV2 reader(dir.path());
		reader.load_game_file();
		// This is EXPECT because a fatal assertion cannot be used in a function that returns a
		// value.
		EXPECT_EQ(reader.load_status, LoadStatus::SAVE_OK);
		return reader.run_state_deserialized;
	}

	// GoogleTest builds a new fixture object for each test, so every test has its own folder.
	test::TempDir dir;
	// Borrowed from the services; the fixture does not own the catalogue or the store.
	ItemService* catalogue = nullptr;
	ProgressData* store = nullptr;
	std::shared_ptr<WeaponData> sword;
	std::shared_ptr<WeaponData> drill;
	std::shared_ptr<ItemData> helmet;
};

TEST_F(RunStateRecordTest, TheRecordHasItsKeysAndSharesNothingWithTheRun) {
	run().add_weapon(sword, 0);
	const engine::VariantMap state = run().get_state();
	// The exact count fails when a key is added or lost, the loop below when a required one is
	// renamed.
	EXPECT_EQ(state.size(), 23u);
	for (const std::string& key : RunData::required_state_keys()) {
		EXPECT_TRUE(state.has(key)) << key;
	}
	// Both changes are made after get_state(). The run then holds 9 and 5, and the record must
	// still hold 0 and 0, which works only if the weapon and the counters were copied deeply.
	std::dynamic_pointer_cast<WeaponData>(run().players_data[0].weapons[0])->tracked_value = 9;
	run().tracked_item_effects[0].set("item_bag", 5);
	const auto* held = state.get("players_data").as_list()[0].as<PlayerRunDataObject>();
	// Fatal, because the next line dereferences the pointer.
	ASSERT_NE(held, nullptr);
	EXPECT_EQ(std::dynamic_pointer_cast<WeaponData>(held->record.weapons[0])->tracked_value, 0);
	EXPECT_EQ(state.get("tracked_item_effects").as_list()[0].as_map().get("item_bag").as_int(), 0);
}

TEST_F(RunStateRecordTest, ARunSavedInTheShopContinuesWithEqualRecords) {
	run().set_player_count(2);
	run().is_coop_run = true;
	for (int i = 0; i < 2; ++i) {
		run().add_weapon(drill, i);
		run().add_item(helmet, i);
		// Player 0 gets 10 and player 1 gets 11, so a mix-up of the two records shows in the text.
		run().add_gold(10 + i, i);
	}
	run().current_wave = 6;
	run().bonus_gold = 14;
	run().lock_player_shop_item(helmet, 5, 1);
	const std::string first = player_text(0);
	const std::string second = player_text(1);
	// One list for each of four player slots. Slot 0 offers the sword as a pair of entry and
	// number, the other three offer nothing.
	const engine::VariantList shop_items = {engine::VariantList{engine::VariantList{sword, 6}}, engine::VariantList{},
			engine::VariantList{}, engine::VariantList{}};
	store->save_run_state(shop_items, {2, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});

	// Clears the live run first, and the store's record is replaced by the one from the file, so
	// whatever is found afterwards has been through the file.
	run().reset();
	store->saved_run_state = saved_run_from_file();
	ASSERT_TRUE(run().continue_current_run_in_shop());
	EXPECT_TRUE(run().resumed_from_state_in_shop);
	ASSERT_EQ(run().get_player_count(), 2);
	EXPECT_EQ(player_text(0), first);
	EXPECT_EQ(player_text(1), second);
	EXPECT_TRUE(run().is_coop_run);
	EXPECT_EQ(run().current_wave, 6);
	EXPECT_EQ(run().bonus_gold, 14);
	ASSERT_EQ(run().get_player_locked_shop_items(1).size(), 1u);
	EXPECT_EQ(run().get_player_locked_shop_items(1)[0].entry->my_id, "item_helmet");
	EXPECT_EQ(run().get_player_locked_shop_items(1)[0].wave_value, 5);

	const engine::VariantList restored_shop = store->saved_run_state.get("shop_items").as_list()[0].as_list();
	ASSERT_EQ(restored_shop.size(), 1u);
	EXPECT_EQ(restored_shop[0].as_list()[0].as<WeaponData>()->my_id, "weapon_sword_1");
	// JSON does not tell whole numbers from reals, so the reading side has to give integers back
	// as integers.
	EXPECT_TRUE(restored_shop[0].as_list()[1].is_int());
	EXPECT_TRUE(store->saved_run_state.get("reroll_count").as_list()[0].is_int());

	// Selling the structure weapon after the continue takes its structure out.
	run().remove_weapon(*run().players_data[0].weapons[0], 0);
	// The list held one structure, from the one drill of player 0. It becomes empty only if the
	// restored weapon's effect still matches the restored entry in the list.
	EXPECT_TRUE(run().get_player_effect("structures", 0).as_list().empty());
}

// Two attempts are needed: if the first retry handed out the kept state itself instead of a copy,
// the changes of the second attempt would spoil it.
TEST_F(RunStateRecordTest, RetryRestoresTheStartOfTheWaveEachTime) {
	run().add_weapon(sword, 0);
	run().add_weapon(drill, 0);
	auto& weapons = run().players_data[0].weapons;
	std::dynamic_pointer_cast<WeaponData>(weapons[1])->tracked_value = 3;
	run().add_gold(20, 0);
	// Taken before on_wave_start(), so the state kept for the retry must equal the player as he
	// stood just before the wave.
	const std::string at_start = player_text();
	const int gold_at_start = run().get_player_gold(0);
	run().on_wave_start();

	for (int attempt = 0; attempt < 2; ++attempt) {
		SCOPED_TRACE(attempt);
		// The shared pointer keeps the weapon alive while remove_weapon() takes it out of the run.
		// Index 1 exists in the second attempt only because the first retry put the drill back.
		auto drill_copy = std::dynamic_pointer_cast<WeaponData>(run().players_data[0].weapons[1]);
		for (int i = 0; i < 5; ++i) {
			drill_copy->on_tracked_value_updated();
		}
		run().remove_weapon(*drill_copy, 0); // broken during the wave
		run().add_gold(50, 0);
		run().add_item(helmet, 0);
		run().add_tracked_value(0, "item_bag", 4);

		run().reset_to_start_wave_state();
		EXPECT_EQ(player_text(), at_start);
		ASSERT_EQ(run().players_data[0].weapons.size(), 2u);
		EXPECT_EQ(std::dynamic_pointer_cast<WeaponData>(run().players_data[0].weapons[1])->tracked_value, 3);
		EXPECT_EQ(run().get_player_gold(0), gold_at_start);
		EXPECT_EQ(run().get_tracked_value("item_bag", 0)->as_int(), 0);
		EXPECT_EQ(run().get_player_effect("structures", 0).as_list().size(), 1u);
	}
	// No shop save yet: the continue option stays off.
	EXPECT_FALSE(store->saved_run_state.get("has_run_state").as_bool());
}

// Both the record in memory and the one in the file are checked, since the next program start sees
// only the file.
TEST_F(RunStateRecordTest, RetryGivesBackTheLastShopSave) {
	run().current_wave = 3;
	store->save_run_state();
	// Must follow the shop save, so that the save already exists when the state of the wave start
	// is kept.
	run().on_wave_start();
	store->reset_and_save_new_run_state(); // the wave was lost
	run().reset_to_start_wave_state();
	EXPECT_TRUE(store->saved_run_state.get("has_run_state").as_bool());
	EXPECT_TRUE(saved_run_from_file().get("has_run_state").as_bool());
}

// A record is taken whole or not at all: a missing key makes it count as no run, and the log names
// that key.
TEST_F(RunStateRecordTest, ARecordMissingAKeyIsNoRun) {
	store->save_run_state();
	engine::VariantMap stored = ProgressDataLoaderV2::serialize_run_state(store->saved_run_state);
	stored.erase("bosses_spawn");
	engine::LogCapture log;
	EXPECT_FALSE(ProgressDataLoaderV2::deserialize_run_state(stored).get("has_run_state").as_bool());
	EXPECT_TRUE(log.contains("bosses_spawn"));

	engine::VariantMap state = run().get_state();
	state.erase("current_wave");
	run().current_wave = 8;
	EXPECT_FALSE(run().resume_from_state(state));
	// The 8 was set after the record was taken. It survives only if the refused record leaves the
	// current wave alone.
	EXPECT_EQ(run().current_wave, 8);

	stored = ProgressDataLoaderV2::serialize_run_state(store->saved_run_state);
	// Here the key is present but holds a text in place of a player's record, so presence alone is
	// not enough.
	stored.set("players_data", engine::VariantList{"character_old"});
	EXPECT_FALSE(ProgressDataLoaderV2::deserialize_run_state(stored).get("has_run_state").as_bool());
}

// One bad path does not cost the player the run: the path is dropped and logged, and the rest is
// kept.
TEST_F(RunStateRecordTest, PathsOutsideTheContentFolderAreDropped) {
	store->save_run_state();
	engine::VariantMap stored = ProgressDataLoaderV2::serialize_run_state(store->saved_run_state);
	engine::VariantMap player = stored.get("players_data").as_list()[0].as_map();
	engine::VariantMap effects = player.get("effects").as_map();
	effects.set("extra_enemies_next_wave", engine::VariantList{engine::VariantList{"../../outside.json", 2},
			engine::VariantList{"zones/groups/bait.json", 1}});
	auto structure = std::make_shared<StructureEffect>();
	structure->scene = "/etc/passwd";
	effects.set("structures", engine::VariantList{structure->serialize()});
	// The player and effects maps are local copies, so the changes are put back from the inside
	// out.
	player.set("effects", effects);
	player.set("appearances", engine::VariantList{engine::VariantMap{{"sprite", "../secret.png"}}});
	stored.set("players_data", engine::VariantList{player});

	engine::LogCapture log;
	const engine::VariantMap restored = ProgressDataLoaderV2::deserialize_run_state(stored);
	ASSERT_TRUE(restored.get("has_run_state").as_bool());
	const auto* held = restored.get("players_data").as_list()[0].as<PlayerRunDataObject>();
	ASSERT_NE(held, nullptr);
	const engine::VariantList extra = held->record.effects.get("extra_enemies_next_wave").as_list();
	// An enemy group without its path is dropped as a whole, so two entries become one. A
	// structure stays in its list and loses only its scene.
	ASSERT_EQ(extra.size(), 1u);
	EXPECT_EQ(extra[0].as_list()[0].as_string(), "zones/groups/bait.json");
	ASSERT_EQ(held->record.effects.get("structures").as_list().size(), 1u);
	EXPECT_TRUE(held->record.effects.get("structures").as_list()[0].as<StructureEffect>()->scene.empty());
	EXPECT_TRUE(log.contains("../secret.png"));
	EXPECT_TRUE(log.contains("/etc/passwd"));
}

TEST_F(RunStateRecordTest, EveryPathCarryingFieldIsFilteredOwnedOrOffered) {
	auto hostile_group = std::make_shared<ExtraEnemyEffect>();
	hostile_group->key = "extra_enemies_next_wave";
	hostile_group->value = 1;
	hostile_group->extra_group_path = "../../hostile_group.json";
	auto hostile_explosion = std::make_shared<ExplodingEffect>();
	hostile_explosion->key = "explode_on_hit";
	hostile_explosion->explosion_scene = "/tmp/hostile_explosion.json";
	auto baited = std::make_shared<ItemData>();
	baited->my_id = "item_helmet";
	baited->effects = {hostile_group, hostile_explosion};
	// Pushed straight into the list without add_item(), so the paths sit in the owned item alone
	// and not in the player's effect map.
	run().players_data[0].items.push_back(baited);
	const engine::VariantList shop_items = {
			engine::VariantList{engine::VariantList{baited, 3}}, engine::VariantList{}, engine::VariantList{},
			engine::VariantList{}};
	store->save_run_state(shop_items);
	const engine::VariantMap stored = ProgressDataLoaderV2::serialize_run_state(store->saved_run_state);
	ASSERT_NE(engine::to_json(stored).find("hostile_group"), std::string::npos); // the fault is in the record

	engine::LogCapture log;
	const engine::VariantMap restored = ProgressDataLoaderV2::deserialize_run_state(stored);
	ASSERT_TRUE(restored.get("has_run_state").as_bool());
	// Searching the rewritten text finds a leftover path wherever it sits in the record, in the
	// owned item or in the shop offer.
	const std::string written = engine::to_json(ProgressDataLoaderV2::serialize_run_state(restored));
	EXPECT_EQ(written.find("hostile_group"), std::string::npos);
	EXPECT_EQ(written.find("hostile_explosion"), std::string::npos);
	EXPECT_TRUE(log.contains("../../hostile_group.json"));
	EXPECT_TRUE(log.contains("/tmp/hostile_explosion.json"));
}

TEST_F(RunStateRecordTest, AfterAContinueSellingTakesOutExactlyWhatTheItemPutIn) {
	const auto item_with = [](std::string id, std::shared_ptr<Effect> effect) {
		auto entry = std::make_shared<ItemData>();
		entry->my_id = std::move(id);
		entry->effects = {std::move(effect)};
		return entry;
	};
	const auto effect = [](std::string key, long long value, StorageMethod method, std::string custom_key = "") {
		auto made = std::make_shared<Effect>();
		made->key = std::move(key);
		made->value = value;
		made->storage_method = method;
		made->custom_key = std::move(custom_key);
		return made;
	};
	// Both tickets add the same text to the same list, which shows it once. It may leave the list
	// only with the last ticket.
	auto ticket_a = item_with("item_ticket_a", effect("item_x", 0, StorageMethod::APPEND_KEY, "guaranteed_shop_items"));
	auto ticket_b = item_with("item_ticket_b", effect("item_x", 0, StorageMethod::APPEND_KEY, "guaranteed_shop_items"));
	auto fifty = item_with("item_fifty", effect("hp_start_wave", 50, StorageMethod::REPLACE));
	auto seventy = item_with("item_seventy", effect("hp_start_wave", 70, StorageMethod::REPLACE));
	catalogue->items = {helmet, ticket_a, ticket_b, fifty, seventy};
	// Read before any item is added, as the value to return to once both replacing items are gone.
	const long long original = run().get_player_effect("hp_start_wave", 0).as_int();
	// The order counts: fifty is added before seventy, so 70 is the value in force.
	for (const auto& entry : {ticket_a, ticket_b, fifty, seventy}) {
		run().add_item(entry, 0);
	}
	store->save_run_state();

	struct Resume {
		const char* name;
		bool from_file;
	};
	for (const Resume& resume : {Resume{"from the save file", true}, Resume{"from the record in memory", false}}) {
		SCOPED_TRACE(resume.name);
		run().reset();
		ASSERT_TRUE(run().resume_from_state(resume.from_file ? saved_run_from_file() : store->saved_run_state));
		const auto shop_list = [&] { return run().get_player_effect("guaranteed_shop_items", 0).as_list(); };
		EXPECT_EQ(shop_list(), engine::VariantList{"item_x"});
		EXPECT_EQ(run().get_player_effect("hp_start_wave", 0).as_int(), 70);

		run().remove_item(ticket_a, 0, true);
		EXPECT_EQ(shop_list(), engine::VariantList{"item_x"}); // ticket b still holds it
		run().remove_item(fifty, 0, true);
		EXPECT_EQ(run().get_player_effect("hp_start_wave", 0).as_int(), 70); // the one still applied
		// Removing fifty first must leave 70, and removing seventy must then give the original
		// value and not the 50 of an item already gone.
		run().remove_item(seventy, 0, true);
		EXPECT_EQ(run().get_player_effect("hp_start_wave", 0).as_int(), original);
		run().remove_item(ticket_b, 0, true);
		EXPECT_TRUE(shop_list().empty());
	}
}

TEST_F(RunStateRecordTest, AContentPackIsNeverRegisteredTwice) {
	auto pack = std::make_shared<DLCData>();
	pack->my_id = "pack_tide";
	auto shell = std::make_shared<ItemData>();
	shell->my_id = "item_shell";
	pack->items = {shell};
	store->mod_loader().packs = {pack};
	// The settings switch the pack off while the run lists it as enabled; after the retries it
	// must be registered all the same.
	Services::get().settings().deactivated_dlcs = {"pack_tide"};
	run().reset();
	run().enabled_dlcs = {"pack_tide"};
	run().on_wave_start();

	run().reset_to_start_wave_state();
	run().reset_to_start_wave_state();
	EXPECT_TRUE(pack->is_registered());
	// The comparison is by pointer. A count of 0 would mean the pack's item is gone from the
	// catalogue, 2 that a retry added it again.
	EXPECT_EQ(std::count(catalogue->items.begin(), catalogue->items.end(), shell), 1);
}

} // namespace
