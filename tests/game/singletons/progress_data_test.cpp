/*
 * Saves the player's lasting progress to a temporary folder, loads it in a new store as the next
 * program start would, and checks what survives. A test sets the save folder, changes the store
 * and saves, and may then damage or edit the file before calling restart(). The load status tells
 * a good save from one that had to be replaced by its backup. Other tests cover the saved run, the
 * counters sent to the platform, refused saves, content packs and the choice of save folder.
 */
#include "game/singletons/progress_data.h"

#include "game/dlcs/dlc_data.h"
#include "game/items/character_data.h"
#include "game/items/item_data.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/item_service.h"
#include "game/singletons/platforms/platform.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/zones/zone_data.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace game;

class ProgressDataTest : public ::testing::Test {
protected:
	// The hero is unlocked from the start and the rogue is not, so tests can tell the two apart.
	// The lists must be filled before add_unlocked_by_default() goes through them. No save folder
	// is set here; tests that write set their own.
	void SetUp() override {
		Services::reset_for_tests();
		catalogue = &ItemService::get();
		auto hero = std::make_shared<CharacterData>();
		hero->my_id = "character_hero";
		hero->unlocked_by_default = true;
		auto rogue = std::make_shared<CharacterData>();
		rogue->my_id = "character_rogue";
		catalogue->characters = {hero, rogue};
		auto acid = std::make_shared<ItemData>();
		acid->my_id = "item_acid";
		acid->unlocked_by_default = true;
		catalogue->items = {acid};
		auto zone = std::make_shared<ZoneData>();
		zone->my_id = 0;
		zone->unlocked_by_default = true;
		ZoneService::get().zones = {zone};
		store().add_unlocked_by_default();
	}

	ProgressData& store() { return ProgressData::get(); }
	// The store of the next program start, loaded from the same folder.
	ProgressData& restart() {
		// Puts a new store in place of the old one, so use the returned reference and not one
		// taken before the call.
		Services::get().set_progress_store(std::make_unique<ProgressData>());
		store().add_unlocked_by_default();
		// EXPECT because this function returns a reference, which rules out ASSERT.
		EXPECT_TRUE(store().set_save_dir(dir.path()));
		store().load_game_file();
		return store();
	}

	test::TempDir dir;
	ItemService* catalogue = nullptr;
};

TEST_F(ProgressDataTest, DefaultsAreUnlockedOnce) {
	// SetUp has already made this call once, so a second one must not add any entry again.
	store().add_unlocked_by_default();
	EXPECT_EQ(store().characters_unlocked, std::vector<std::string>{"character_hero"});
	EXPECT_EQ(store().items_unlocked, std::vector<std::string>{"item_acid"});
	EXPECT_EQ(store().zones_unlocked, std::vector<int>{0});
	// Every character has a difficulty record, the locked rogue included, with one entry for the
	// single zone.
	ASSERT_EQ(store().difficulties_unlocked.size(), 2u);
	EXPECT_EQ(store().difficulties_unlocked[1].zones_difficulty_info.size(), 1u);
	EXPECT_NE(store().get_character_difficulty_info("character_rogue", 0), nullptr);
	// There is no zone 4, and asking for it gives null instead of a new entry.
	EXPECT_EQ(store().get_character_difficulty_info("character_rogue", 4), nullptr);
}

TEST_F(ProgressDataTest, AFirstStartCreatesTheSaveAndItsLog) {
	// The capture has to exist before restart(), which writes the message looked for below.
	engine::LogCapture log;
	ProgressData& fresh = restart();
	EXPECT_EQ(fresh.load_status, LoadStatus::SAVE_OK);
	EXPECT_TRUE(log.contains("No save found, creating new save"));
	// The backup is written together with the very first save, so there is something to fall back
	// on from the start.
	for (const char* name : {"save_v2.json", "save_v2_01.json.bak", "log.txt"}) {
		EXPECT_TRUE(engine::files::exists(dir.path() / name)) << name;
	}
}

TEST_F(ProgressDataTest, SavedProgressLoadsBackTheSame) {
	ASSERT_TRUE(store().set_save_dir(dir.path()));
	store().characters_unlocked.push_back("character_rogue");
	store().challenges_completed = {"chal_a", "chal_b"};
	store().get_character_difficulty_info("character_rogue", 0)->max_selectable_difficulty = 3;
	// Both characters get 3 because loading lifts every record to the highest one stored. With a
	// lower value here, the texts compared at the end would differ.
	store().get_character_difficulty_info("character_hero", 0)->max_selectable_difficulty = 3;
	store().get_character_difficulty_info("character_rogue", 0)->max_difficulty_beaten.wave_number = 20;
	store().inactive_mods = {"a_mod"};
	store().increment_stat("trees_killed");
	store().add_lifetime_stat("steps_taken", 400);
	Services::get().settings().font_size = 1.5;
	// An option this build does not know is kept in extra and written back, so saving does not
	// lose it.
	Services::get().settings().extra.set("from_a_newer_build", "kept");
	store().save();
	// Comparing the whole save object as text also covers the fields that have no check of their
	// own below.
	const std::string before = engine::to_json(store().get_current_save_object());

	ProgressData& loaded = restart();
	EXPECT_EQ(loaded.load_status, LoadStatus::SAVE_OK);
	EXPECT_EQ(loaded.characters_unlocked, (std::vector<std::string>{"character_hero", "character_rogue"}));
	EXPECT_EQ(loaded.get_lifetime_stat("steps_taken"), 400);
	EXPECT_EQ(loaded.get_lifetime_stat("trees_killed"), 1);
	EXPECT_EQ(loaded.get_character_difficulty_info("character_hero", 0)->max_selectable_difficulty, 3);
	EXPECT_DOUBLE_EQ(Services::get().settings().font_size, 1.5);
	EXPECT_EQ(engine::to_json(loaded.get_current_save_object()), before);
}

TEST_F(ProgressDataTest, TheHighestStoredDifficultyLiftsEveryRecord) {
	ASSERT_TRUE(store().set_save_dir(dir.path()));
	// Only the rogue is raised. The hero must have the same 3 after loading.
	store().get_character_difficulty_info("character_rogue", 0)->max_selectable_difficulty = 3;
	store().save();
	ProgressData& loaded = restart();
	EXPECT_EQ(loaded.get_character_difficulty_info("character_hero", 0)->max_selectable_difficulty, 3);
}

TEST_F(ProgressDataTest, SettingsMissingFromTheFileKeepTheirDefaults) {
	ASSERT_TRUE(store().set_save_dir(dir.path()));
	store().save();
	std::string text = engine::files::read_text(dir.path() / "save_v2.json").value_or("");
	engine::VariantMap save = engine::parse_json(text).value.as_map();
	// Replaces the whole settings map. The volume map holds only the master level, so defaults
	// must be filled in inside nested maps as well as at the top.
	save.set("settings", engine::VariantMap{{"volume", engine::VariantMap{{"master", 0.1}}}, {"retry_wave", true},
								 {"unknown_option", 3.0}});
	ASSERT_TRUE(engine::files::write_text(dir.path() / "save_v2.json", engine::to_json(save, 2)).ok());

	restart();
	const Settings& settings = Services::get().settings();
	EXPECT_DOUBLE_EQ(settings.volume.master, 0.1);
	EXPECT_DOUBLE_EQ(settings.volume.music, 0.25);
	EXPECT_TRUE(settings.retry_wave);
	EXPECT_DOUBLE_EQ(settings.font_size, 1.0);
	EXPECT_TRUE(settings.fullscreen);
	// An unknown option is kept and not thrown away.
	EXPECT_TRUE(settings.extra.has("unknown_option"));
}

TEST_F(ProgressDataTest, ADamagedSaveLoadsTheBackupAndWritesNothing) {
	ASSERT_TRUE(store().set_save_dir(dir.path()));
	store().challenges_completed = {"chal_kept"};
	store().save();
	// The text breaks off in the middle of a key, so it cannot be parsed. The backup from the save
	// just before is still whole.
	ASSERT_TRUE(engine::files::write_text(dir.path() / "save_v2.json", "{\"zones").ok());
	ProgressData& loaded = restart();
	// The status reports the damage even though the backup gave the progress back.
	EXPECT_EQ(loaded.load_status, LoadStatus::CORRUPTED_SAVE);
	EXPECT_EQ(loaded.challenges_completed, std::vector<std::string>{"chal_kept"});
	// The damaged file must stay exactly as it was, as loading is not allowed to write over it.
	EXPECT_EQ(engine::files::read_text(dir.path() / "save_v2.json").value_or(""), "{\"zones");
}

TEST_F(ProgressDataTest, ALostMainFileLoadsTheBackupAndWritesNothingUntilTheNextSave) {
	ASSERT_TRUE(store().set_save_dir(dir.path()));
	store().challenges_completed = {"chal_kept"};
	store().save();
	// With only the main file gone the backup is still there, so this must not be taken for a
	// first start with an empty save.
	ASSERT_TRUE(engine::files::remove(dir.path() / "save_v2.json").ok());
	ProgressData& loaded = restart();
	EXPECT_EQ(loaded.load_status, LoadStatus::CORRUPTED_SAVE);
	EXPECT_EQ(loaded.challenges_completed, std::vector<std::string>{"chal_kept"});
	EXPECT_FALSE(engine::files::exists(dir.path() / "save_v2.json"));
	// Only this explicit save brings the main file back, now with the progress from the backup.
	loaded.save();
	EXPECT_NE(engine::files::read_text(dir.path() / "save_v2.json").value_or("").find("chal_kept"), std::string::npos);
}

TEST_F(ProgressDataTest, SavedNumbersAreClampedToWhatTheyCanHold) {
	ASSERT_TRUE(store().set_save_dir(dir.path()));
	store().save();
	std::string text = engine::files::read_text(dir.path() / "save_v2.json").value_or("");
	engine::VariantMap save = engine::parse_json(text).value.as_map();
	save.set("settings", engine::VariantMap{{"font_size", 1e10}});
	// Negative counters become 0, even one far outside the range of an integer, and the ordinary 7
	// stays as it is.
	save.set("data", engine::VariantMap{{"steps_taken", -4}, {"enemies_killed", 7}, {"trees_killed", -1e300}});
	ASSERT_TRUE(engine::files::write_text(dir.path() / "save_v2.json", engine::to_json(save, 2)).ok());

	ProgressData& loaded = restart();
	const Settings& settings = Services::get().settings();
	EXPECT_DOUBLE_EQ(settings.font_size, Settings::MAX_FONT_SIZE);
	// The smallest font size is worked out from the setting, and an unlimited one could overflow
	// into a negative size.
	EXPECT_GT(settings.smallest_font_size(), 0);
	EXPECT_EQ(loaded.get_lifetime_stat("steps_taken"), 0);
	EXPECT_EQ(loaded.get_lifetime_stat("trees_killed"), 0);
	EXPECT_EQ(loaded.get_lifetime_stat("enemies_killed"), 7);
	// Counts up from the clamped 0 to 1. From the stored -4 it would have reached only -3.
	loaded.increment_stat("steps_taken");
	loaded.sync_stats();
	EXPECT_EQ(Services::get().platform().get_stat("steps_taken"), 1);
	EXPECT_EQ(Services::get().platform().get_stat("trees_killed"), 0);
}

TEST_F(ProgressDataTest, TheSavedRunSlotAndTheLastShopSave) {
	ASSERT_TRUE(store().set_save_dir(dir.path()));
	RunData::get().reset();
	store().save_run_state();
	EXPECT_TRUE(store().saved_run_state.get("has_run_state").as_bool());
	// A new field in the run state changes this count.
	EXPECT_EQ(store().saved_run_state.size(), 30u);
	store().reset_and_save_new_run_state();
	EXPECT_EQ(store().saved_run_state, ProgressData::_get_empty_run_state());
	// Clearing the slot leaves the last saved state alone, so the run can still be found there.
	EXPECT_TRUE(store().last_saved_run_state.get("has_run_state").as_bool());
	EXPECT_EQ(Services::get().settings().version, ProgressData::VERSION);
}

TEST_F(ProgressDataTest, CountersReachThePlatformOnlyAfterAnIncrement) {
	// Adding an amount leaves stats_dirty alone; only increment_stat() sets it.
	store().add_lifetime_stat("steps_taken", 5);
	EXPECT_FALSE(store().stats_dirty);
	store().increment_stat("enemies_killed");
	EXPECT_TRUE(store().stats_dirty);
	store().sync_stats();
	EXPECT_FALSE(store().stats_dirty);
	// The sync sends the amount added earlier too, not just the counter that set the flag.
	EXPECT_EQ(Services::get().platform().get_stat("steps_taken"), 5);
	EXPECT_EQ(Services::get().platform().get_stat("enemies_killed"), 1);
}

TEST_F(ProgressDataTest, RefusedSavesWriteNothing) {
	ASSERT_TRUE(store().set_save_dir(dir.path()));
	Services::get().debug_flags().disable_saving = true;
	store().save();
	// Switched back so that the second save is refused for its load status alone. The log capture
	// starts after the first refusal for the same reason.
	Services::get().debug_flags().disable_saving = false;
	engine::LogCapture log;
	store().load_status = LoadStatus::CORRUPTED_ALL_SAVES_NO_STEAM;
	store().save();
	EXPECT_TRUE(log.contains("Aborting save due to unrecoverable corruption"));
	// Neither of the two saves may have created the file.
	EXPECT_FALSE(engine::files::exists(dir.path() / "save_v2.json"));
}

TEST_F(ProgressDataTest, PacksSwitchOnAndOffOnce) {
	auto pack = std::make_shared<DLCData>();
	pack->my_id = "pack_tide";
	store().mod_loader().packs = {pack};
	int on = 0;
	int off = 0;
	store().dlc_activated.connect([&](std::string) { ++on; });
	store().dlc_deactivated.connect([&](std::string) { ++off; });
	engine::LogCapture log;
	// Being in the loader's list already makes the pack active, so this call is refused with a
	// message.
	store().activate_dlc("pack_tide");
	EXPECT_TRUE(log.contains("pack_tide already exists"));
	store().deactivate_dlc("pack_tide");
	store().deactivate_dlc("pack_tide");
	EXPECT_TRUE(log.contains("pack_tide doesn't exist"));
	EXPECT_EQ(store().get_active_dlc_ids(), std::vector<std::string>{});
	store().activate_dlc("pack_tide");
	// Two calls were made each way and one of each was refused, so a count of 1 shows that a
	// refused call sends no signal.
	EXPECT_EQ(on, 1);
	EXPECT_EQ(off, 1);
	EXPECT_TRUE(pack->is_registered());
	EXPECT_EQ(store().get_active_dlc_ids(), std::vector<std::string>{"pack_tide"});
}

TEST_F(ProgressDataTest, TheSaveFolderFollowsTheCommandLine) {
	// A folder given as save-dir is used as it stands, with nothing added to it.
	EXPECT_EQ(ModLoader::save_folder({{"save-dir", "/tmp/arena_saves"}}), std::filesystem::path("/tmp/arena_saves"));
	// Without the option the saves go to "user" directly below the install folder.
	const std::filesystem::path usual = ModLoader::save_folder({});
	EXPECT_EQ(usual.filename(), "user");
	EXPECT_EQ(usual.parent_path(), ModLoader::install_folder());
}

} // namespace
