/*
 * Exercises the version 2 save loader on a temporary directory, checking both the files it leaves
 * behind and the state it reads back. The fixture's writer builds a loader with a small fixed
 * profile, and the challenge name in it is the marker that tells one save from another. Tests of
 * the backup chain save through such writers, damage or remove files, then load through a second
 * loader on the same directory, so no state can pass over in memory. The load status and the
 * challenge list together show which file the data came from.
 */
#include "game/singletons/progress_data_loader_v2.h"

#include "game/singletons/services.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::LoadStatus;
using game::ProgressDataLoaderV2;

class SaveV2Test : public ::testing::Test {
protected:
	// Services are shared by the whole process, so state left by an earlier test would otherwise
	// reach this one.
	void SetUp() override { game::Services::reset_for_tests(); }

	// Fills in a loader but writes nothing until save() is called on it. Two writers with the same
	// challenge hold the same content, which the rotation test relies on; a different challenge is
	// enough to change the saved text.
	ProgressDataLoaderV2 writer(std::string challenge = "chal_a") const {
		ProgressDataLoaderV2 loader(dir.path());
		loader.zones_unlocked = {0};
		loader.characters_unlocked = {"character_well_rounded"};
		loader.challenges_completed = {std::move(challenge)};
		loader.settings = {{"volume", engine::VariantMap{{"master", 0.5}}}};
		loader.data = {{"enemies_killed", 12}};
		return loader;
	}

	// Picks up whatever ends in .bak, strays included, in the order list_dir gives. The tests
	// compare with lists sorted by name, and the two-digit numbers make that the numeric order
	// too: 02 comes before 10.
	std::vector<std::string> backups() const {
		std::vector<std::string> names;
		for (const std::string& name : engine::files::list_dir(dir.path())) {
			if (name.ends_with(".bak")) {
				names.push_back(name);
			}
		}
		return names;
	}

	// A file that yields no text reads as an empty string, so a missing file and an empty one look
	// alike here. Tests that care about the difference check existence or the backup names as
	// well.
	std::string text(std::string_view name) const { return engine::files::read_text(dir.path() / name).value_or(""); }

	// GoogleTest builds a new fixture object for each test, so files from one test are not seen by
	// the next.
	test::TempDir dir;
};

TEST_F(SaveV2Test, FirstSaveLeavesTheMainFileAndOneBackupAndNoTemporaryFile) {
	ASSERT_TRUE(writer().save());
	EXPECT_EQ(backups(), std::vector<std::string>{"save_v2_01.json.bak"});
	EXPECT_FALSE(engine::files::exists(dir.path() / "save_v2.json.tmp"));
	// The newest backup is a copy of the text just saved, not of the one before it. That is why a
	// damaged main file can be recovered without losing the last save.
	EXPECT_EQ(text("save_v2.json"), text("save_v2_01.json.bak"));

	const engine::JsonParseResult parsed = engine::parse_json(text("save_v2.json"));
	ASSERT_TRUE(parsed.ok);
	const engine::VariantMap& save = parsed.value.as_map();
	// Pins the whole record: the twelve content keys plus version. A key added or dropped fails
	// here even if no other check names it.
	EXPECT_EQ(save.size(), 13u);
	EXPECT_EQ(save.get("version").as_int(), 2);
	EXPECT_EQ(save.get("current_run_state").as_map(), (engine::VariantMap{{"has_run_state", false}}));
	// Whole numbers are written without a fraction, keys sorted.
	EXPECT_NE(text("save_v2.json").find("\"enemies_killed\": 12"), std::string::npos);
	EXPECT_LT(text("save_v2.json").find("\"challenges_completed\""), text("save_v2.json").find("\"zones_unlocked\""));
}

// A save with unchanged text must succeed without rotating; otherwise repeated saves would push
// older, different states out of the limited backup slots.
TEST_F(SaveV2Test, BackupsRotateOnlyWhenTheTextChanges) {
	ASSERT_TRUE(writer("chal_a").save());
	ASSERT_TRUE(writer("chal_a").save());
	EXPECT_EQ(backups().size(), 1u);

	ASSERT_TRUE(writer("chal_b").save());
	// Number 01 is the newest. The third save moves chal_a from 01 to 02 and puts chal_b in 01.
	EXPECT_EQ(backups(), (std::vector<std::string>{"save_v2_01.json.bak", "save_v2_02.json.bak"}));
	EXPECT_NE(text("save_v2_01.json.bak").find("chal_b"), std::string::npos);
	EXPECT_NE(text("save_v2_02.json.bak").find("chal_a"), std::string::npos);

	// Saving what was loaded (numbers come back as reals) writes the same text.
	ProgressDataLoaderV2 reader(dir.path());
	reader.load_game_file();
	ASSERT_EQ(reader.load_status, LoadStatus::SAVE_OK);
	ASSERT_TRUE(reader.save());
	// Had the reloaded numbers been written differently, say 12.0 in place of 12, the text would
	// have changed and a third backup would have appeared.
	EXPECT_EQ(backups().size(), 2u);
}

TEST_F(SaveV2Test, KeepsTwentyBackupsAndDropsTheOldest) {
	// Saves chal_0 to chal_21 into 20 slots, so chal_0 and chal_1 fall out. Slot n then holds
	// chal_(22 - n): slot 01 has chal_21 and slot 20 has chal_2.
	for (int i = 0; i < 22; ++i) {
		ASSERT_TRUE(writer("chal_" + std::to_string(i)).save());
	}
	const std::vector<std::string> names = backups();
	ASSERT_EQ(names.size(), 20u);
	EXPECT_EQ(names.front(), "save_v2_01.json.bak");
	EXPECT_EQ(names.back(), "save_v2_20.json.bak");
	EXPECT_NE(text("save_v2_01.json.bak").find("chal_21"), std::string::npos);
	// The closing quote matters: plain chal_2 would also match chal_20 and chal_21.
	EXPECT_NE(text("save_v2_20.json.bak").find("chal_2\""), std::string::npos);
}

// Each stray differs from a rotation name in one respect: no digits, one digit instead of two, a
// doubled or changed extension, or another prefix. None may be renamed, overwritten, counted as a
// backup or allowed to stop the rotation.
TEST_F(SaveV2Test, AStrayBackupNameIsSkippedAndTheRotationGoesOn) {
	// Names close to the rotation's own but not exactly its own.
	const std::vector<std::string> strays = {"save_v2_old.json.bak", "save_v2_7.json.bak", "save_v2_0.json.bak",
			"save_v2_1.json.bak", "save_v2_03.json.bak.bak", "save_v2_03.txt.bak", "save_v2x_03.json.bak"};
	for (const std::string& name : strays) {
		// The junk text carries the file's own name, so the comparison further down also notices a
		// stray that was moved onto another.
		dir.write(name, "junk " + name);
	}
	// Five different challenges, so that each save changes the text and rotates, filling 01 to 05.
	for (const char* challenge : {"chal_0", "chal_1", "chal_2", "chal_a", "chal_b"}) {
		SCOPED_TRACE(challenge);
		ASSERT_TRUE(writer(challenge).save());
	}
	for (int number = 1; number <= 5; ++number) {
		EXPECT_TRUE(engine::files::exists(dir.path() / ("save_v2_0" + std::to_string(number) + ".json.bak"))) << number;
	}
	// Numbering starts at 01; save_v2_0.json.bak must not lead to a padded 00 in the rotation.
	EXPECT_FALSE(engine::files::exists(dir.path() / "save_v2_00.json.bak"));
	EXPECT_NE(text("save_v2_01.json.bak").find("chal_b"), std::string::npos);
	for (const std::string& name : strays) {
		EXPECT_EQ(text(name), "junk " + name);
	}

	// The chain still finds the good backup after the damaged main file.
	dir.write("save_v2.json", "{");
	ProgressDataLoaderV2 reader(dir.path());
	reader.load_game_file();
	EXPECT_EQ(reader.load_status, LoadStatus::CORRUPTED_SAVE);
	EXPECT_EQ(reader.challenges_completed, std::vector<std::string>{"chal_b"});
}

// CORRUPTED_SAVE stands for a recovery that worked: the main file was unusable, but the fields
// were filled from a backup. The damage covers text that does not parse, JSON whose root is not an
// object, and an object that lacks a required key; each has its own log message.
TEST_F(SaveV2Test, ADamagedMainFileFallsBackToTheNewestGoodBackup) {
	ASSERT_TRUE(writer("chal_old").save());
	ASSERT_TRUE(writer("chal_new").save());
	// Read before the loop overwrites the main file. The first half of it ends before the closing
	// brace, so it cannot parse.
	const std::string good = text("save_v2.json");
	struct Case {
		const char* name;
		std::string main;
		std::string message;
	};
	const std::vector<Case> cases = {
			{"truncated", good.substr(0, good.size() / 2), "Error parsing save file"},
			{"empty", "", "Error parsing save file"},
			{"not json", "save me", "Error parsing save file"},
			{"a list", "[]", "Save file is not a dictionary"},
			{"no data", R"({"zones_unlocked":[],"characters_unlocked":[],"upgrades_unlocked":[],
				"consumables_unlocked":[],"weapons_unlocked":[],"items_unlocked":[],"challenges_completed":[],
				"difficulties_unlocked":[],"inactive_mods":[],"current_run_state":{},"settings":{}})",
					"Save file is missing property: data"},
	};
	// Every round uses a new loader and a new log capture, so neither fields nor messages from an
	// earlier case can satisfy the checks. The rounds share the backups, so a load that altered
	// them would make later rounds fail.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		dir.write("save_v2.json", c.main);
		engine::LogCapture log;
		ProgressDataLoaderV2 reader(dir.path());
		reader.load_game_file();
		EXPECT_EQ(reader.load_status, LoadStatus::CORRUPTED_SAVE);
		EXPECT_EQ(reader.challenges_completed, std::vector<std::string>{"chal_new"});
		EXPECT_TRUE(log.contains(c.message));
	}

	// The newest backup damaged too: the next one.
	dir.write("save_v2_01.json.bak", "{]");
	// The main file still holds the last case from the loop, so both it and 01 are unusable and
	// the search has to go on to 02.
	ProgressDataLoaderV2 reader(dir.path());
	reader.load_game_file();
	EXPECT_EQ(reader.load_status, LoadStatus::CORRUPTED_SAVE);
	EXPECT_EQ(reader.challenges_completed, std::vector<std::string>{"chal_old"});

	dir.write("save_v2_02.json.bak", "");
	ProgressDataLoaderV2 hopeless(dir.path());
	hopeless.load_game_file();
	// Files exist but none can be used. This is kept apart from SAVE_MISSING, which the next test
	// expects when there is no file at all.
	EXPECT_EQ(hopeless.load_status, LoadStatus::CORRUPTED_ALL_SAVES);
}

// A missing main file with backups present counts as damage, not as a first start; otherwise a
// player whose progress can be recovered would be treated as new.
TEST_F(SaveV2Test, ALostMainFileLoadsTheNewestGoodBackupAndWritesNothing) {
	ASSERT_TRUE(writer("chal_old").save());
	ASSERT_TRUE(writer("chal_new").save());
	ASSERT_TRUE(engine::files::remove(dir.path() / "save_v2.json").ok());
	dir.write("save_v2_01.json.bak", "{");
	const std::vector<std::string> before = backups();
	ProgressDataLoaderV2 reader(dir.path());
	reader.load_game_file();
	EXPECT_EQ(reader.load_status, LoadStatus::CORRUPTED_SAVE);
	EXPECT_EQ(reader.challenges_completed, std::vector<std::string>{"chal_old"});
	// Loading does not recreate the main file: the recovered state is in the loader's fields, and
	// the directory keeps the same names as before.
	EXPECT_FALSE(engine::files::exists(dir.path() / "save_v2.json"));
	EXPECT_EQ(backups(), before);

	// No backup either: a new player.
	for (const std::string& name : before) {
		ASSERT_TRUE(engine::files::remove(dir.path() / name).ok());
	}
	ProgressDataLoaderV2 fresh(dir.path());
	fresh.load_game_file();
	EXPECT_EQ(fresh.load_status, LoadStatus::SAVE_MISSING);
	EXPECT_TRUE(fresh.challenges_completed.empty());
}

// The status stays SAVE_OK although nothing was read, so that value alone does not prove a file
// was loaded. Here the false result of save() and the two log messages carry the failure.
TEST_F(SaveV2Test, WithoutAFolderNothingIsReadOrWritten) {
	engine::LogCapture log;
	ProgressDataLoaderV2 loader(dir.path() / "missing");
	EXPECT_FALSE(loader.save());
	loader.load_game_file();
	EXPECT_EQ(loader.load_status, LoadStatus::SAVE_OK);
	EXPECT_TRUE(log.contains("Saving failed - missing save path"));
	EXPECT_TRUE(log.contains("Loading failed - missing save path"));
}

// The text is written by hand rather than by the writer, so renaming a key in both the saving and
// the loading code would still fail here. Its numbers are reals, as they come back from a file:
// 77.0 must read as 77 and the zone 0.0 as the whole number 0.
TEST_F(SaveV2Test, ReadsASaveWrittenWithTheDocumentedKeys) {
	dir.write("save_v2.json", R"({
		"challenges_completed": ["chal_survivor"], "characters_unlocked": ["character_well_rounded"],
		"consumables_unlocked": ["consumable_fruit"], "current_run_state": {"has_run_state": false},
		"data": {"enemies_killed": 30.0, "materials_collected": 4.0, "trees_killed": 0.0, "steps_taken": 77.0,
			"enemies_killed_far_away": 1.0},
		"difficulties_unlocked": [{"character_id": "character_well_rounded", "zones_difficulty_info": [
			{"zone_id": 0.0, "difficulty_selected_value": 2.0, "max_selectable_difficulty": 3.0,
			 "max_difficulty_beaten": {"difficulty_value": 2.0, "wave_number": 20.0, "enemy_health": 1.0,
				"enemy_damage": 1.0, "enemy_speed": 1.0},
			 "max_endless_wave_beaten": {"difficulty_value": -1.0, "wave_number": -1.0, "enemy_health": 1.0,
				"enemy_damage": 1.0, "enemy_speed": 1.0, "retries": 0.0, "is_coop": false}}]}],
		"inactive_mods": ["some_mod"], "items_unlocked": ["item_acid"], "settings": {"font_size": 1.5},
		"upgrades_unlocked": ["upgrade_armor"], "version": 2.0, "weapons_unlocked": ["weapon_knife"],
		"zones_unlocked": [0.0]})");
	ProgressDataLoaderV2 reader(dir.path());
	reader.load_game_file();
	ASSERT_EQ(reader.load_status, LoadStatus::SAVE_OK);
	EXPECT_EQ(reader.zones_unlocked, std::vector<int>{0});
	EXPECT_EQ(reader.items_unlocked, std::vector<std::string>{"item_acid"});
	EXPECT_EQ(reader.difficulties_unlocked_serialized.size(), 1u);
	EXPECT_EQ(reader.inactive_mods, (engine::VariantList{"some_mod"}));
	EXPECT_DOUBLE_EQ(reader.settings.get("font_size").as_real(), 1.5);
	EXPECT_EQ(reader.data.get("steps_taken").as_int(), 77);
	EXPECT_FALSE(reader.run_state_deserialized.get("has_run_state").as_bool());
}

// A full path and a bare name are both accepted. The result -1 means no number could be read,
// while 0 is a number that was read, so the two must not be treated alike.
TEST_F(SaveV2Test, BackupNumbersAreReadFromTheName) {
	engine::LogCapture log;
	EXPECT_EQ(ProgressDataLoaderV2::BackupFilenameSorter::parse_backup_number("/x/save_v2_07.json.bak"), 7);
	EXPECT_EQ(ProgressDataLoaderV2::BackupFilenameSorter::parse_backup_number("save_v2_00.json.bak"), 0);
	EXPECT_EQ(ProgressDataLoaderV2::BackupFilenameSorter::parse_backup_number("save_v2_ab.json.bak"), -1);
	EXPECT_EQ(ProgressDataLoaderV2::BackupFilenameSorter::parse_backup_number("save.json.bak"), -1);
	EXPECT_TRUE(log.contains("Could not parse number from backup filename: save_v2_ab.json.bak"));
}

} // namespace
