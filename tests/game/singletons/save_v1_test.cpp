/*
 * Checks how a version-1 save, a text file with one JSON value per line, is read, replaced by a
 * backup when damaged, and carried over into the version-2 file. Some tests use the version-1
 * loader directly to look at one step, others go through start(), which sets up a new progress
 * store as a program start does. Ids in the old file are looked up in the catalogue that the
 * fixture fills, so it has to be filled before a file is read. The largest change is to a saved
 * run, where the values of a single player become a player record and lists with four slots.
 */
#include "game/singletons/progress_data_loader_v1.h"

#include "game/items/challenge_data.h"
#include "game/items/character_data.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/player_run_data.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/zone_service.h"
#include "game/zones/backgrounds/background_data.h"
#include "game/zones/zone_data.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace game;

// Gives null both for a value that is no object and for an object of another type. The shared
// pointer also lets a test check whether two places hold the very same object.
template <class T>
std::shared_ptr<T> object_of(const engine::Variant& value) {
	return value.is_object() ? std::dynamic_pointer_cast<T>(value.as_object_ref().owned()) : nullptr;
}

// The catalogue covers the cases a lookup can meet: an entry unlocked by default, one unlocked
// only by the file, and the id "twin", which names both an item and a weapon. Ids such as
// "weapon_gone" in the test data are left out of it on purpose.
class SaveV1Test : public ::testing::Test {
protected:
	void SetUp() override {
		Services::reset_for_tests();
		ItemService& catalogue = ItemService::get();
		auto hero = std::make_shared<CharacterData>();
		hero->my_id = "character_hero";
		hero->unlocked_by_default = true;
		auto rogue = std::make_shared<CharacterData>();
		rogue->my_id = "character_rogue";
		catalogue.characters = {hero, rogue};
		auto acid = std::make_shared<ItemData>();
		acid->my_id = "item_acid";
		acid->unlocked_by_default = true;
		auto twin = std::make_shared<ItemData>(); // shares its id with a weapon
		twin->my_id = "twin";
		catalogue.items = {acid, twin};
		auto sword = std::make_shared<WeaponData>();
		sword->my_id = "weapon_sword_1";
		sword->weapon_id = "weapon_sword";
		auto twin_weapon = std::make_shared<WeaponData>();
		twin_weapon->my_id = "twin";
		twin_weapon->weapon_id = "weapon_twin";
		catalogue.weapons = {sword, twin_weapon};
		auto challenge = std::make_shared<ChallengeData>();
		challenge->my_id = "chal_a";
		catalogue.challenges = {challenge};
		auto desert = std::make_shared<BackgroundData>();
		desert->my_id = "desert";
		desert->name = "Desert";
		catalogue.backgrounds = {desert};
		auto zone = std::make_shared<ZoneData>();
		// Matches the zone_id of the difficulty record in v1_file() and the current_zone of
		// old_run().
		zone->my_id = 0;
		zone->unlocked_by_default = true;
		ZoneService::get().zones = {zone};
		RunData::get().reset(); // as at start-up: the reroll price reads player 0
	}

	// One version-1 file: lines 1 to 8, then whatever optional lines are given.
	static std::string v1_file(const std::string& challenge, const std::vector<std::string>& optional = {},
			int selected_difficulty = 0) {
		// The selected difficulty is a parameter because a saved run of version 1 has none of its
		// own. With 2 passed here, a run of the rogue in zone 0 is expected to come back with
		// difficulty 2.
		const engine::VariantMap zone{{"zone_id", 0}, {"difficulty_selected_value", selected_difficulty},
				{"max_selectable_difficulty", 3},
				{"max_difficulty_beaten", engine::VariantMap{{"difficulty_value", 2}, {"wave_number", 20}}},
				{"max_endless_wave_beaten", engine::VariantMap{{"difficulty_value", -1}, {"wave_number", -1}}}};
		const engine::VariantList difficulties{engine::VariantMap{
				{"character_id", "character_rogue"}, {"zones_difficulty_info", engine::VariantList{zone}}}};
		std::string text = "[0]\n[\"character_rogue\"]\n[]\n[]\n[\"weapon_sword_1\"]\n[\"item_acid\"]\n[\"" + challenge +
				"\"]\n" + engine::to_json(difficulties) + "\n";
		for (const std::string& line : optional) {
			text += line + "\n";
		}
		return text;
	}

	static std::string line(const engine::Variant& value) { return engine::to_json(value); }

	// An old saved run of the rogue in wave 3.
	static engine::VariantMap old_run() {
		// Several lists mix known ids with ids the catalogue lacks, and the weapons also hold the
		// number 7, so entries must be dropped one at a time. The effects are in their old form,
		// often a plain number or flag where the current form is a list.
		return {
				{"has_run_state", true},
				{"current_character", "character_rogue"},
				{"current_level", 4},
				{"current_xp", 12.5},
				{"gold", 30},
				{"starting_weapon", "weapon_sword_1"},
				{"max_weapons", 6},
				{"weapons", engine::VariantList{"weapon_sword_1", "weapon_gone", 7}},
				{"items", engine::VariantList{"item_acid", "character_rogue", "item_gone"}},
				{"effects", engine::VariantMap{{"hp_cap", 999999.0}, {"gold_drops", 100.0},
									{"extra_enemies_next_wave", 2.0},
									{"temp_stats_stacking", engine::VariantList{engine::VariantList{"stat_armor", 2.0}}},
									{"giant_crit_damage", 25.0}, {"remove_speed", engine::VariantList{1.0}},
									{"double_hp_regen", true}, {"double_hp_regen_below_half_health", false},
									{"danger_enemy_health", 30.0}}},
				{"nb_of_waves", 20},
				{"current_zone", 0},
				{"current_wave", 3},
				{"bonus_gold", 0},
				{"current_background", "desert"},
				{"max_endless_wave_record_beaten", -1},
				{"is_endless_run", false},
				{"challenges_completed_this_run", engine::VariantList{"chal_a", "chal_gone"}},
				{"locked_shop_items", engine::VariantList{engine::VariantList{"twin", 2}, engine::VariantList{"nothing", 2}}},
				{"shop_items", engine::VariantList{engine::VariantList{"item_acid", 3}}},
				{"tracked_item_effects", engine::VariantMap{{"item_acid", 4}}},
				{"last_reroll_price", 0},
				{"free_rerolls", 2},
		};
	}

	// The store of a program start on the test folder.
	ProgressData& start() {
		// Replaces the store of an earlier call, so a reference returned by that call must not be
		// used any more.
		Services::get().set_progress_store(std::make_unique<ProgressData>());
		ProgressData& store = ProgressData::get();
		// The defaults go in before the file is read, so the file's unlocks are added to them: the
		// hero comes first, then the rogue.
		store.add_unlocked_by_default();
		RunData::get().reset();
		// The folder has to be known before loading; without one the version-1 loader reads
		// nothing.
		EXPECT_TRUE(store.set_save_dir(dir.path()));
		store.load_game_file();
		return store;
	}

	// A file that cannot be read gives an empty text, so a missing file shows up as a failed
	// comparison.
	std::string text(std::string_view name) const { return engine::files::read_text(dir.path() / name).value_or(""); }

	test::TempDir dir;
};

TEST_F(SaveV1Test, AGoodSaveIsMigratedAndWrittenAsVersionTwo) {
	// The four optional lines in their order: settings, counters, a record without a run, and
	// inactive mods. The counter is written as 7.0 and must be read as the whole number 7.
	const std::string old = v1_file("chal_a",
			{line(engine::VariantMap{{"font_size", 1.5}}), line(engine::VariantMap{{"trees_killed", 7.0}}),
					line(engine::VariantMap{{"has_run_state", false}}), line(engine::VariantList{"a_mod"})});
	dir.write("save.json", old);
	engine::LogCapture log;
	ProgressData& store = start();

	EXPECT_EQ(store.load_status, LoadStatus::SAVE_OK);
	EXPECT_TRUE(log.contains("ProgressDataLoaderV1: Save path: " + (dir.path() / "save.json").string()));
	EXPECT_TRUE(log.contains("Migrating v1 save to v2"));
	// The file names only the rogue. The hero is there because start() adds what is unlocked by
	// default.
	EXPECT_EQ(store.characters_unlocked, (std::vector<std::string>{"character_hero", "character_rogue"}));
	EXPECT_EQ(store.challenges_completed, std::vector<std::string>{"chal_a"});
	// The file has a difficulty record for the rogue alone, yet the hero must have the maximum of
	// 3 in zone 0 as well.
	EXPECT_EQ(store.get_character_difficulty_info("character_hero", 0)->max_selectable_difficulty, 3);
	EXPECT_EQ(store.get_lifetime_stat("trees_killed"), 7);
	EXPECT_DOUBLE_EQ(Services::get().settings().font_size, 1.5);
	EXPECT_EQ(store.inactive_mods, engine::VariantList{"a_mod"});

	// Written as version 2; the old file is left as it was and never read again.
	ASSERT_TRUE(engine::files::exists(dir.path() / "save_v2.json"));
	// The whole text is compared, so even a rewrite with the same meaning would fail.
	EXPECT_EQ(text("save.json"), old);
	EXPECT_FALSE(engine::files::exists(dir.path() / "save_latest.json"));
	// A new capture, since the first one already holds the migration message. Its absence here,
	// with the values still present, shows that the second start read the version-2 file.
	engine::LogCapture second_log;
	ProgressData& again = start();
	EXPECT_EQ(again.load_status, LoadStatus::SAVE_OK);
	EXPECT_FALSE(second_log.contains("Migrating"));
	EXPECT_EQ(again.get_lifetime_stat("trees_killed"), 7);
	EXPECT_EQ(again.challenges_completed, std::vector<std::string>{"chal_a"});
}

TEST_F(SaveV1Test, DamagedFilesHandOverToTheNextOne) {
	const std::string damaged_kinds[] = {"{", "[0]\n[]\n[]\n", "[0]\nnull\n[]\n[]\n[]\n[]\n[]\n[]\n",
			"[0]\n7\n[]\n[]\n[]\n[]\n[]\n[]\n"};
	struct Case {
		const char* name;
		const char* save;
		const char* latest; // null: no such file
		const char* stable;
		LoadStatus status;
		const char* progress; // the challenge of the file that was read; empty when none
	};
	// The files are tried in the order main, latest, stable, and the status tells how far the
	// loader had to go. CORRUPTED_SAVE means latest was used, even when the main file is only
	// absent; CORRUPTED_SAVE_LATEST means stable was used. SAVE_MISSING is kept for a folder with
	// none of the three, so one damaged file alone already gives CORRUPTED_ALL_SAVES.
	const Case cases[] = {
			{"good main", "good", "good_latest", nullptr, LoadStatus::SAVE_OK, "chal_main"},
			{"damaged main", "damaged", "good", "good", LoadStatus::CORRUPTED_SAVE, "chal_latest"},
			{"damaged main and latest", "damaged", "damaged", "good", LoadStatus::CORRUPTED_SAVE_LATEST, "chal_stable"},
			{"damaged main, no latest", "damaged", nullptr, "good", LoadStatus::CORRUPTED_SAVE_LATEST, "chal_stable"},
			{"damaged main alone", "damaged", nullptr, nullptr, LoadStatus::CORRUPTED_ALL_SAVES, ""},
			{"damaged main and latest, no stable", "damaged", "damaged", nullptr, LoadStatus::CORRUPTED_ALL_SAVES, ""},
			{"damaged latest alone", nullptr, "damaged", nullptr, LoadStatus::CORRUPTED_ALL_SAVES, ""},
			{"no main, good latest", nullptr, "good", nullptr, LoadStatus::CORRUPTED_SAVE, "chal_latest"},
			{"everything damaged", "damaged", "damaged", "damaged", LoadStatus::CORRUPTED_ALL_SAVES, ""},
			{"no file", nullptr, nullptr, nullptr, LoadStatus::SAVE_MISSING, ""},
	};
	int variant = 0;
	for (const Case& c : cases) {
		// The cases take the damaged texts in turn, so the fifth case starts again with the first
		// text. Within one case, all damaged files have the same text.
		const std::string& damaged = damaged_kinds[variant++ % std::size(damaged_kinds)];
		// Each case needs an empty folder, or a backup from the case before would be found.
		test::TempDir folder;
		// Null writes no file and "damaged" writes the damaged text of this case. Any other word
		// writes a good file, so "good_latest" does the same as "good".
		const auto write = [&](const char* name, const char* kind, const char* challenge) {
			if (kind) {
				folder.write(name, std::string(kind) == "damaged" ? damaged : v1_file(challenge));
			}
		};
		write("save.json", c.save, "chal_main");
		write("save_latest.json", c.latest, "chal_latest");
		write("save_stable.json", c.stable, "chal_stable");

		engine::LogCapture log;
		ProgressDataLoaderV1 loader(folder.path());
		loader.load_game_file();
		EXPECT_EQ(loader.load_status, c.status) << c.name;
		// Each file carries its own challenge id, so the one found tells which file was read. When
		// none could be read, no challenge may be left over from a damaged one.
		EXPECT_EQ(loader.challenges_completed,
				std::string(c.progress).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.progress})
				<< c.name;
		if (c.save && std::string(c.save) == "damaged") {
			EXPECT_TRUE(log.contains("ProgressDataLoaderV1: " + (folder.path() / "save.json").string() + " is corrupted"))
					<< c.name;
		}
	}
}

TEST_F(SaveV1Test, TheStoreWritesWhatABackupGaveAndLeavesTheDamagedFiles) {
	dir.write("save.json", "not json");
	// Valid JSON, but only one of the eight lines that are needed, so it counts as damaged too.
	dir.write("save_latest.json", "[0]\n");
	dir.write("save_stable.json", v1_file("chal_a"));
	engine::LogCapture log;
	ProgressData& store = start();
	EXPECT_EQ(store.load_status, LoadStatus::CORRUPTED_SAVE_LATEST);
	EXPECT_TRUE(log.contains("Migrating corrupted v1 save to v2"));
	EXPECT_EQ(store.challenges_completed, std::vector<std::string>{"chal_a"});
	// The version-2 file must hold what the stable backup gave, so the next start no longer
	// depends on the old files.
	EXPECT_NE(text("save_v2.json").find("chal_a"), std::string::npos);
	EXPECT_EQ(text("save.json"), "not json");

	// Damaged old files and no good one: every damaged file is reported, none
	// is taken for a missing save, and every old file stays as it was.
	struct Case {
		const char* name;
		std::vector<std::pair<const char*, const char*>> files;
	};
	const std::vector<Case> cases = {
			{"damaged main alone", {{"save.json", "{"}}},
			{"damaged main and latest", {{"save.json", "{"}, {"save_latest.json", "[0]\n"}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		test::TempDir other;
		for (const auto& [name, content] : c.files) {
			other.write(name, content);
		}
		// Done by hand here because start() always uses the fixture's own folder, which by now
		// holds a version-2 save.
		Services::get().set_progress_store(std::make_unique<ProgressData>());
		ProgressData& damaged = ProgressData::get();
		ASSERT_TRUE(damaged.set_save_dir(other.path()));
		engine::LogCapture damaged_log;
		damaged.load_game_file();
		EXPECT_EQ(damaged.load_status, LoadStatus::CORRUPTED_ALL_SAVES);
		// This message belongs to a first start. Seeing it here would mean that a damaged save was
		// treated as if there had never been one.
		EXPECT_FALSE(damaged_log.contains("No save found, creating new save"));
		for (const auto& [name, content] : c.files) {
			EXPECT_EQ(engine::files::read_text(other.path() / name).value_or(""), content) << name;
		}
	}
}

// Only the first eight lines decide whether a file is damaged. A bad optional line is left out on
// its own, and the status stays SAVE_OK.
TEST_F(SaveV1Test, OptionalLinesMayBeMissingOrOfAnotherKind) {
	struct Case {
		const char* name;
		std::vector<std::string> optional;
		bool settings;
		bool counters;
		bool run;
		bool mods;
	};
	const std::string run = line(old_run());
	// In "wrong kinds" each line is valid JSON of a kind that does not fit its place: a number, a
	// list and a text where maps belong, and a map where the list of mods belongs.
	const Case cases[] = {
			{"eight lines", {}, false, false, false, false},
			{"settings only", {"{\"font_size\": 2}"}, true, false, false, false},
			{"wrong kinds", {"3", "[1]", "\"run\"", "{}"}, false, false, false, false},
			{"damaged optional lines", {"{", "{", "{", "{"}, false, false, false, false},
			{"everything", {"{\"font_size\": 2}", "{\"steps_taken\": 3}", run, "[\"mod\"]"}, true, true, true, true},
	};
	for (const Case& c : cases) {
		test::TempDir folder;
		folder.write("save.json", v1_file("chal_a", c.optional));
		ProgressDataLoaderV1 loader(folder.path());
		loader.load_game_file();
		EXPECT_EQ(loader.load_status, LoadStatus::SAVE_OK) << c.name;
		EXPECT_EQ(!loader.settings.empty(), c.settings) << c.name;
		EXPECT_EQ(!loader.data.empty(), c.counters) << c.name;
		EXPECT_EQ(loader.run_state_deserialized.get("has_run_state", false).as_bool(), c.run) << c.name;
		EXPECT_EQ(!loader.inactive_mods.empty(), c.mods) << c.name;
	}

	// Through the store, the defaults stay where the file has nothing.
	dir.write("save.json", v1_file("chal_a"));
	ProgressData& store = start();
	EXPECT_EQ(store.load_status, LoadStatus::SAVE_OK);
	// With no settings or counters in the file, the font size must stay at its default of 1.0 and
	// the counter at 0, and must not be overwritten by something empty.
	EXPECT_DOUBLE_EQ(Services::get().settings().font_size, 1.0);
	EXPECT_EQ(store.get_lifetime_stat("enemies_killed"), 0);
	EXPECT_FALSE(store.saved_run_state.get("has_run_state", false).as_bool());
}

TEST_F(SaveV1Test, AnOldRunTakesTheCurrentShape) {
	engine::VariantMap old = old_run();
	// The difficulty comes from the character's stored record.
	ProgressDataLoaderV1 loader(dir.path());
	// The record holds just what the lookup needs: the character and the zone of the old run, and
	// the value 3. The old run has no difficulty of its own, so the 3 expected below can come only
	// from here.
	loader.difficulties_unlocked_serialized = engine::parse_json(
			"[{\"character_id\": \"character_rogue\", \"zones_difficulty_info\": [{\"zone_id\": 0, "
			"\"difficulty_selected_value\": 3}]}]")
													  .value.as_list();
	const engine::VariantMap state = loader.deserialize_run_state(old);
	ASSERT_TRUE(state.get("has_run_state", false).as_bool());

	// These keys belonged to the only player. Their values are now found in the player record or
	// not at all, so none may stay at the top level.
	for (const char* key : {"current_character", "gold", "weapons", "items", "effects", "starting_weapon", "max_weapons"}) {
		EXPECT_FALSE(state.has(key)) << key;
	}
	EXPECT_EQ(state.get("current_difficulty").as_int(), 3);
	// From here on come keys the old run did not have. They get a default, or the current settings
	// in the case of enemy_scaling.
	EXPECT_EQ(state.get("enabled_dlcs"), engine::VariantList());
	EXPECT_EQ(state.get("is_coop_run"), false);
	EXPECT_EQ(state.get("enemy_scaling"), Services::get().settings().to_variant().get("enemy_scaling"));
	EXPECT_TRUE(state.get("elites_spawn").is_list());
	// The old price was reached with no reroll: none was paid, and the next
	// reroll costs what a fresh shop's does.
	EXPECT_EQ(state.get("reroll_count"), (engine::VariantList{0, 0, 0, 0}));
	EXPECT_EQ(state.get("paid_reroll_count"), (engine::VariantList{0, 0, 0, 0}));
	// A single old number goes to slot 0 and the other three slots start at 0, so 2 becomes {2, 0,
	// 0, 0}.
	EXPECT_EQ(state.get("free_rerolls"), (engine::VariantList{2, 0, 0, 0}));
	EXPECT_EQ(state.get("item_steals"), (engine::VariantList{0, 0, 0, 0}));
	// The same object as in the catalogue is expected, not a copy. For the locked item further
	// down it is the other way round.
	EXPECT_EQ(object_of<BackgroundData>(state.get("current_background")), ItemService::get().backgrounds[0]);
	// Two ids were stored, and "chal_gone" is dropped because the catalogue has no such challenge.
	ASSERT_EQ(state.get("challenges_completed_this_run").as_list().size(), 1u);
	const engine::VariantList tracked = state.get("tracked_item_effects").as_list();
	// The one old map of counters becomes slot 0 of four.
	ASSERT_EQ(tracked.size(), 4u);
	EXPECT_EQ(tracked[0].as_map().get("item_acid").as_int(), 4);

	// The twin id names an item and a weapon: two locked copies for player 0.
	const engine::VariantList locked = state.get("locked_shop_items").as_list();
	ASSERT_EQ(locked.size(), 4u);
	// Two ids were locked, but these two entries both come from "twin"; the id "nothing" gives
	// none.
	ASSERT_EQ(locked[0].as_list().size(), 2u);
	EXPECT_NE(object_of<ItemData>(locked[0].as_list()[0].as_list()[0]), nullptr);
	EXPECT_NE(object_of<WeaponData>(locked[0].as_list()[1].as_list()[0]), nullptr);
	// The locked item must be an object of its own, so that a change to it cannot reach the twin
	// in the catalogue.
	EXPECT_NE(object_of<ItemData>(locked[0].as_list()[0].as_list()[0]), ItemService::get().items[1]);
	EXPECT_TRUE(locked[1].as_list().empty());
	EXPECT_EQ(state.get("shop_items").as_list()[0].as_list().size(), 1u);

	const auto holder = object_of<PlayerRunDataObject>(state.get("players_data").as_list().at(0));
	ASSERT_NE(holder, nullptr);
	const PlayerRunData& player = holder->record;
	EXPECT_EQ(player.current_character->my_id, "character_rogue");
	// The old run stores no current health, so the player starts with the default maximum.
	EXPECT_EQ(player.current_health, PlayerRunData::DEFAULT_MAX_HP);
	EXPECT_EQ(player.current_level, 4);
	EXPECT_DOUBLE_EQ(player.current_xp, 12.5);
	EXPECT_EQ(player.gold, 30);
	ASSERT_EQ(player.weapons.size(), 1u); // unknown and non-text ids dropped
	// Three ids were stored and "item_gone" is dropped. The character's own id is found as well
	// and stays in the list of items.
	ASSERT_EQ(player.items.size(), 2u);
	EXPECT_EQ(player.items[1]->my_id, "character_rogue");
	ASSERT_NE(player.selected_weapon, nullptr);

	const engine::VariantMap& effects = player.effects;
	// The next checks cover values that are replaced in the conversion: the old cap of 999999
	// becomes 99999999, and an old gold_drops of 100 becomes 0.
	EXPECT_DOUBLE_EQ(effects.get("hp_cap").as_real(), 99999999.0);
	EXPECT_DOUBLE_EQ(effects.get("gold_drops").as_real(), 0.0);
	// The old value was only a count, 2.0. It becomes one pair of the bait group's path and that
	// count.
	EXPECT_EQ(effects.get("extra_enemies_next_wave"),
			(engine::VariantList{engine::VariantList{std::string(ProgressDataLoaderV1::BAIT_GROUP_PATH), 2.0}}));
	// The entry moves here from temp_stats_stacking, and the pair of stat and amount gains an
	// interval of 5.0 and a false flag.
	EXPECT_EQ(effects.get("temp_stats_per_interval"),
			(engine::VariantList{engine::VariantList{"stat_armor", 2, 5.0, false}}));
	EXPECT_EQ(effects.get("giant_crit_damage"), (engine::VariantList{engine::VariantList{25, 2.5}}));
	EXPECT_EQ(effects.get("remove_speed"), (engine::VariantList{engine::VariantList{10, 30}}));
	// The flag double_hp_regen was true and gives the entry {1, 100}. The flag for below half
	// health was false and adds none, and both old keys disappear.
	EXPECT_EQ(effects.get("hp_regen_bonus"), (engine::VariantList{engine::VariantList{1, 100}}));
	EXPECT_FALSE(effects.has("double_hp_regen"));
	EXPECT_FALSE(effects.has("double_hp_regen_below_half_health"));
	EXPECT_EQ(effects.get("danger_enemy_health").as_int(), 0);
	EXPECT_TRUE(effects.has("stat_armor")); // keys the old run lacked have their defaults
}

TEST_F(SaveV1Test, RerollCountAndUnreadableRuns) {
	const std::pair<int, int> price_at_two = ItemService::get().get_reroll_price(3, 2, 0);
	// The price has to rise between one and two rerolls. If it did not, the cases below could not
	// tell the counts apart.
	ASSERT_GT(price_at_two.first, ItemService::get().get_reroll_price(3, 1, 0).first);
	struct Case {
		engine::VariantMap state;
		int count;
	};
	// With P as the price at two rerolls in wave 3, both P - 0.5 and P give a count of 1, while a
	// price of 0 or no price gives 0. A price of 1e12 is beyond reach and gives the upper limit.
	// The wave may be stored as 3 or as 3.0.
	const Case cases[] = {
			{{}, 0},
			{{{"current_wave", 3}, {"last_reroll_price", 0}}, 0},
			{{{"current_wave", 3}, {"last_reroll_price", static_cast<double>(price_at_two.first) - 0.5}}, 1},
			{{{"current_wave", 3.0}, {"last_reroll_price", static_cast<double>(price_at_two.first)}}, 1},
			{{{"current_wave", 3}, {"last_reroll_price", 1e12}}, ProgressDataLoaderV1::MAX_REROLL_COUNT},
			{{{"current_wave", 3}}, 0},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(ProgressDataLoaderV1::get_reroll_count(c.state), c.count) << engine::to_json(c.state);
	}

	// Without a save folder nothing is read and the status stays.
	engine::LogCapture log;
	ProgressDataLoaderV1 nowhere("");
	nowhere.load_game_file();
	// SAVE_OK is what a new loader begins with, so here the log is the only sign that nothing was
	// read.
	EXPECT_EQ(nowhere.load_status, LoadStatus::SAVE_OK);
	EXPECT_TRUE(log.contains("ProgressDataLoaderV1: Loading failed - missing save path"));

	// A run still lacking what a run needs is no run; a run without one keeps its record.
	engine::VariantMap broken = old_run();
	// Unlike the keys that get a default, the number of waves cannot be filled in, so without it
	// the old run is given up.
	broken.erase("nb_of_waves");
	EXPECT_FALSE(nowhere.deserialize_run_state(broken).get("has_run_state", false).as_bool());
	const engine::VariantMap none{{"has_run_state", false}, {"kept", 1}};
	EXPECT_EQ(nowhere.deserialize_run_state(none), none);
}

TEST_F(SaveV1Test, PathsOutsideTheContentFolderAreDropped) {
	engine::VariantMap old = old_run();
	engine::VariantMap effects = old.get("effects").as_map();
	// Here the effect already has the form of a list of pairs, so the entries are not built from a
	// count. The pair whose path climbs out of the folder goes, and the other stays as it was.
	effects.set("extra_enemies_next_wave", engine::VariantList{engine::VariantList{"../../../etc/passwd", 1.0},
												   engine::VariantList{"zones/crater/groups/inside.json", 1.0}});
	old.set("effects", effects);
	engine::LogCapture log;
	ProgressDataLoaderV1 loader(dir.path());
	const engine::VariantMap state = loader.deserialize_run_state(old);
	const auto holder = object_of<PlayerRunDataObject>(state.get("players_data").as_list().at(0));
	ASSERT_NE(holder, nullptr);
	EXPECT_EQ(holder->record.effects.get("extra_enemies_next_wave"),
			(engine::VariantList{engine::VariantList{"zones/crater/groups/inside.json", 1.0}}));
	EXPECT_TRUE(log.contains("leaves the content folder"));
}

// Two starts are needed: the first turns the old run into the current shape and writes it, the
// second must be able to continue from that version-2 file alone.
TEST_F(SaveV1Test, AnOldRunIsContinuedAfterTheMigration) {
	engine::VariantMap old = old_run();
	// Replaces the locked ids of old_run() with one that names a single entry, so exactly one
	// locked item is expected at the end.
	old.set("locked_shop_items", engine::VariantList{engine::VariantList{"item_acid", 2}});
	dir.write("save.json", v1_file("chal_a", {"{}", "{}", line(old)}, 2));
	ProgressData& store = start();
	ASSERT_EQ(store.load_status, LoadStatus::SAVE_OK);
	ASSERT_TRUE(store.saved_run_state.get("has_run_state", false).as_bool());
	EXPECT_EQ(store.saved_run_state.get("current_difficulty").as_int(), 2);

	// The next start reads the run back from the version-2 file and continues it.
	ProgressData& again = start();
	ASSERT_TRUE(again.saved_run_state.get("has_run_state", false).as_bool());
	RunData& run = RunData::get();
	ASSERT_TRUE(run.continue_current_run_in_shop());
	EXPECT_EQ(run.current_wave, 3);
	EXPECT_EQ(run.current_difficulty, 2);
	// Version 1 stored a single player, so the continued run has one player record although the
	// shop lists have four slots.
	ASSERT_EQ(run.players_data.size(), 1u);
	EXPECT_EQ(run.players_data[0].gold, 30);
	ASSERT_EQ(run.players_data[0].weapons.size(), 1u);
	EXPECT_EQ(run.players_data[0].weapons[0]->my_id, "weapon_sword_1");
	ASSERT_EQ(run.locked_shop_items[0].size(), 1u);
	EXPECT_EQ(run.locked_shop_items[0][0].wave_value, 2);
	// After going through the file, the background must again be the catalogue's own object.
	EXPECT_EQ(run.current_background, ItemService::get().backgrounds[0]);
	// The converted value must survive the second start unchanged.
	EXPECT_DOUBLE_EQ(run.players_data[0].effects.get("hp_cap").as_real(), 99999999.0);
}

} // namespace
