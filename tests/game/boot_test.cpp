/*
 * Checks a program start from the save files to the title screen: creating, loading, copying,
 * falling back on backups, and rebuilding progress from a platform's achievements. A second start
 * is played by installing a new progress store on the same folder, so the files carry state from
 * one start to the next. Platforms that answer late and a target that records settings make the
 * order of events visible. The boot scene tests then step a real tree frame by frame.
 */
#include "game/boot.h"

#include "game/dlcs/dlc_data.h"
#include "game/items/challenge_data.h"
#include "game/items/character_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/menu_data.h"
#include "game/singletons/platforms/abstract_platform.h"
#include "game/singletons/platforms/platform.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/settings_target.h"
#include "game/singletons/zone_service.h"
#include "game/zones/zone_data.h"

#include "engine/core/class_db.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/panel.h"
#include "engine/ui/register_ui_types.h"

#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;

// A store that starts late: queries wait in `when_ready` until `start()`.
class LatePlatform final : public AbstractPlatform {
public:
	// The type and the user id decide how a lost save is treated. The tests use Epic and Steam
	// with a user, and Steam with the id "0" for nobody signed in.
	LatePlatform(PlatformType type, std::string user_id) : _type(type), _user_id(std::move(user_id)) {}

	std::vector<std::string> completed;
	std::map<std::string, long long> stats;
	int questions = 0; // answers given so far

	PlatformType get_type() const override { return _type; }
	std::string get_user_id() const override { return _user_id; }
	bool is_challenge_completed(std::string_view id) override {
		// Counted before the lookup, so questions answered with no are included.
		++questions;
		return std::find(completed.begin(), completed.end(), id) != completed.end();
	}
	// Writes are dropped here and in set_stat(), so the answers stay what the test set.
	void complete_challenge(std::string_view) override {}
	std::string get_language() const override { return "fr"; }
	long long get_stat(std::string_view key) override {
		auto it = stats.find(std::string(key));
		// An unknown statistic reads as 0.
		return it == stats.end() ? 0 : it->second;
	}
	void set_stat(std::string_view, long long) override {}
	bool is_ready() const override { return _ready; }
	void when_ready(std::function<void()> call) override {
		if (_ready) {
			call();
		} else {
			_waiting.push_back(std::move(call));
		}
	}
	void start() {
		// Set before the queue is worked off. A call that asks again through when_ready() then
		// runs inside that call instead of joining the queue.
		_ready = true;
		// Each answer may ask the next question, which then runs at once.
		while (!_waiting.empty()) {
			// The call is taken out of the queue before it runs, so it may change the queue
			// without touching the function being executed.
			auto call = std::move(_waiting.front());
			_waiting.erase(_waiting.begin());
			call();
		}
	}

private:
	PlatformType _type;
	std::string _user_id;
	bool _ready = false;
	std::vector<std::function<void()>> _waiting;
};

// Records the settings calls in order, so a test can compare the whole sequence. The volume itself
// is left out and only the bus is named.
class RecordingTarget final : public SettingsTarget {
public:
	std::vector<std::string> calls;
	void set_bus_volume_db(std::string_view bus, double) override { calls.push_back("bus " + std::string(bus)); }
	void set_fullscreen(bool on) override { calls.push_back(on ? "fullscreen" : "windowed"); }
	void set_max_fps(int fps) override { calls.push_back("fps " + std::to_string(fps)); }
	void set_smallest_font_size(int pixels) override { calls.push_back("font " + std::to_string(pixels)); }
};

// Gives each test one character and one zone, both unlocked by default, and an empty temporary
// folder. A test may call start() several times to play several program starts, and should then
// use the store of the latest call.
class StartUpTest : public ::testing::Test {
protected:
	void SetUp() override {
		// Comes first, so that nothing an earlier test put into the services is carried over.
		Services::reset_for_tests();
		ItemService& catalogue = ItemService::get();
		auto hero = std::make_shared<CharacterData>();
		hero->my_id = "character_hero";
		hero->unlocked_by_default = true;
		catalogue.characters = {hero};
		auto zone = std::make_shared<ZoneData>();
		zone->my_id = 0;
		zone->unlocked_by_default = true;
		ZoneService::get().zones = {zone};
	}

	// The store of a fresh program start, with what it announced in `events`.
	ProgressData& start(const std::filesystem::path& folder) {
		Services::get().set_progress_store(std::make_unique<ProgressData>());
		ProgressData& store = ProgressData::get();
		// The signals are connected before start_up(), which can send both of them before it
		// returns.
		store.set_up_finished.connect([this] { events.push_back("set up"); });
		store.recreate_savegame_finished.connect([this] { events.push_back("recreated"); });
		store.start_up(folder);
		return store;
	}
	std::filesystem::path save() const { return dir.path() / "save"; }
	// A file that is missing or cannot be read gives an empty text.
	std::string main_text() const { return engine::files::read_text(save() / "save_v2.json").value_or(""); }

	test::TempDir dir;
	// Collects over all starts of a test, so tests clear it before the start they want to look at.
	std::vector<std::string> events;
};

TEST_F(StartUpTest, AFirstStartCreatesTheFolderTheSaveItsBackupAndTheLog) {
	engine::LogCapture log;
	ProgressData& store = start(save());
	EXPECT_EQ(store.load_status, LoadStatus::SAVE_OK);
	EXPECT_TRUE(log.contains("No save found, trying to copy from fallback"));
	EXPECT_TRUE(log.contains("No save found, creating new save"));
	for (const char* name : {"save_v2.json", "save_v2_01.json.bak", "log.txt"}) {
		EXPECT_TRUE(engine::files::exists(save() / name)) << name;
	}
	EXPECT_EQ(store.SAVE_PATH, save() / "save_v2.json");
	EXPECT_EQ(events, std::vector<std::string>{"set up"});
	EXPECT_TRUE(store.is_set_up_finished());
	// A new save has no language chosen yet, so the platform's is taken.
	EXPECT_EQ(Services::get().settings().language, Services::get().platform().get_language());
	EXPECT_EQ(store.characters_unlocked, std::vector<std::string>{"character_hero"});

	// A second call on a store that has started sends no further signal.
	store.start_up(save()); // once per program start
	EXPECT_EQ(events.size(), 1u);
}

TEST_F(StartUpTest, AGoodSaveLoadsAndWritesNothing) {
	start(save()).challenges_completed = {"chal_kept"};
	ProgressData::get().add_lifetime_stat("steps_taken", 12);
	ProgressData::get().save();
	// The exact text is kept, so the comparison after the second start would notice any rewriting
	// by the load.
	const std::string before = main_text();

	ProgressData& store = start(save());
	EXPECT_EQ(store.load_status, LoadStatus::SAVE_OK);
	EXPECT_EQ(store.challenges_completed, std::vector<std::string>{"chal_kept"});
	EXPECT_EQ(store.get_lifetime_stat("steps_taken"), 12);
	EXPECT_EQ(main_text(), before);
	// A third backup would be the trace of a save made by the load.
	EXPECT_FALSE(engine::files::exists(save() / "save_v2_03.json.bak"));
}

TEST_F(StartUpTest, ADamagedSaveFallsBackOnItsBackup) {
	start(save()).challenges_completed = {"chal_kept"};
	ProgressData::get().save();
	// The text breaks off inside a list, so it cannot be parsed.
	ASSERT_TRUE(engine::files::write_text(save() / "save_v2.json", "{\"zones_unlocked\": [").ok());
	events.clear();

	ProgressData& store = start(save());
	EXPECT_EQ(store.load_status, LoadStatus::CORRUPTED_SAVE);
	EXPECT_EQ(store.challenges_completed, std::vector<std::string>{"chal_kept"});
	// The damaged file is left as it was. Loading the backup does not write over it.
	EXPECT_EQ(main_text(), "{\"zones_unlocked\": [");
	EXPECT_EQ(events, std::vector<std::string>{"set up"});
}

TEST_F(StartUpTest, EveryFileDamagedRebuildsOnTheLocalPlatformAtOnce) {
	start(save());
	for (const char* name : {"save_v2.json", "save_v2_01.json.bak"}) {
		// "[]" is valid JSON but a list instead of a map, and counts as damaged too.
		ASSERT_TRUE(engine::files::write_text(save() / name, "[]").ok());
	}
	events.clear();
	engine::LogCapture log;
	ProgressData& store = start(save());
	EXPECT_EQ(store.load_status, LoadStatus::CORRUPTED_ALL_SAVES);
	EXPECT_TRUE(log.contains("Recreating progress data from achievements"));
	// The local platform answers at once, so the rebuild ends inside the start-up and is announced
	// before it. With a platform that answers late the order is the reverse.
	EXPECT_EQ(events, (std::vector<std::string>{"recreated", "set up"}));
	EXPECT_FALSE(store.is_recreating_savegame());
	const engine::JsonParseResult written = engine::parse_json(main_text());
	ASSERT_TRUE(written.value.is_map()); // written anew
	EXPECT_EQ(written.value.as_map().get("characters_unlocked").as_list().size(), 1u);
}

TEST_F(StartUpTest, AFolderThatCannotBeCreatedIsReportedAndNothingIsLost) {
	ASSERT_TRUE(engine::files::write_text(dir.path() / "plain_file", "").ok());
	// A folder cannot be made below a plain file, so creating it fails for certain.
	const std::filesystem::path impossible = dir.path() / "plain_file" / "save";
	engine::LogCapture log;
	ProgressData& store = start(impossible);
	EXPECT_TRUE(log.contains("Could not create the directory " + impossible.string() + ". Error code: "));
	EXPECT_NE(store.save_dir_error().find("Could not create the directory"), std::string::npos);
	// All three paths stay empty after the failure, and an empty path is what loading and saving
	// test for.
	EXPECT_TRUE(store.SAVE_DIR.empty());
	EXPECT_TRUE(store.SAVE_PATH.empty());
	EXPECT_TRUE(store.LOG_PATH.empty());
	// Having no folder is not a damaged save. The start-up still finishes, so the game can run
	// without saving.
	EXPECT_EQ(store.load_status, LoadStatus::SAVE_OK);
	EXPECT_TRUE(log.contains("Loading failed - missing save path"));
	EXPECT_EQ(events, std::vector<std::string>{"set up"});
	store.save();
	EXPECT_TRUE(log.contains("Saving failed - missing save path"));
}

TEST_F(StartUpTest, TheFallbackFolderSitsAtTheRootOfTheSaveLocation) {
	struct Case {
		std::string save_dir;
		std::string fallback;
	};
	// The path is cut at its first double slash and "//user" is added: "rel//a//b" becomes "rel"
	// and then "rel//user". Without a double slash the whole path is kept, as in the first case.
	for (const Case& c : {Case{"/opt/arena/user", "/opt/arena/user//user"}, Case{"/data//games/arena/user", "/data//user"},
				 Case{"rel//a//b", "rel//user"}}) {
		EXPECT_EQ(ProgressData::fallback_save_dir(c.save_dir).string(), c.fallback) << c.save_dir;
	}
}

TEST_F(StartUpTest, AMissingSaveIsCopiedFromTheFallbackFolderThenLoaded) {
	// An older place of the saves: "user" at the root of the location.
	const std::filesystem::path old_place = dir.path().string() + "//user";
	start(old_place).challenges_completed = {"chal_old"};
	ProgressData::get().save();
	// Only files directly in the old folder are copied, so this subfolder must not turn up in the
	// new place.
	ASSERT_TRUE(engine::files::make_dirs(old_place / "sub").ok());
	dir.write("user/sub/not_copied.txt", "x");

	// The double slash marks the root of the location, so the fallback of this folder is the old
	// place above. It is joined as text because the path operator would put in a single separator.
	const std::filesystem::path fresh = dir.path().string() + "//games/arena";
	engine::LogCapture log;
	ProgressData& store = start(fresh);
	EXPECT_TRUE(log.contains("fallback save dir found at " + old_place.string() + ". Copying files into " + fresh.string()));
	EXPECT_EQ(store.load_status, LoadStatus::SAVE_OK);
	EXPECT_EQ(store.challenges_completed, std::vector<std::string>{"chal_old"});
	EXPECT_TRUE(engine::files::exists(fresh / "save_v2_01.json.bak"));
	EXPECT_FALSE(engine::files::exists(fresh / "sub"));
	EXPECT_FALSE(log.contains("No save found, creating new save"));

	// The fallback folder itself copies nothing onto itself (its saves gone, backups too).
	for (const std::string& name : engine::files::list_dir(old_place)) {
		// The prefix covers the main save and its numbered backups and leaves the log file alone.
		if (name.starts_with("save_v2")) {
			ASSERT_TRUE(engine::files::remove_tree(old_place / name).ok()) << name;
		}
	}
	// A new capture is needed, since the first one already holds the message about the fallback
	// folder.
	engine::LogCapture again;
	start(old_place);
	EXPECT_FALSE(again.contains("fallback save dir found"));
	EXPECT_TRUE(again.contains("No save found, creating new save"));
}

TEST_F(StartUpTest, SwitchedOffPacksLoseTheirContentAfterTheLoad) {
	auto on = std::make_shared<DLCData>();
	on->my_id = "pack_on";
	auto off = std::make_shared<DLCData>();
	off->my_id = "pack_off";
	// This first start only serves to write a save that lists the pack as switched off.
	start(save());
	Services::get().settings().deactivated_dlcs = {"pack_off"};
	ProgressData::get().save();

	// start() is not used here, because the packs must be in the loader before start_up() runs.
	Services::get().set_progress_store(std::make_unique<ProgressData>());
	ProgressData& store = ProgressData::get();
	store.mod_loader().packs = {on, off};
	store.start_up(save());
	EXPECT_TRUE(on->is_registered());
	EXPECT_FALSE(off->is_registered());
	EXPECT_EQ(store.get_active_dlc_ids(), std::vector<std::string>{"pack_on"});
}

TEST_F(StartUpTest, ARebuildFromAStoreThatAnswersLateFinishesAfterTheSetUp) {
	auto difficulty = std::make_shared<ChallengeData>();
	difficulty->my_id = "chal_difficulty_2";
	difficulty->value = 2;
	auto hero = std::make_shared<ChallengeData>();
	hero->my_id = "chal_hero";
	auto other = std::make_shared<ChallengeData>();
	other->my_id = "chal_other";
	// One question is expected for each of these three, although the platform has completed only
	// two.
	ItemService::get().challenges = {difficulty, hero, other};
	// Makes the files on the platform installed by default. Both are damaged next, so no backup is
	// left to load.
	start(save());
	ASSERT_TRUE(engine::files::write_text(save() / "save_v2.json", "{").ok());
	ASSERT_TRUE(engine::files::write_text(save() / "save_v2_01.json.bak", "{").ok());

	auto late = std::make_unique<LatePlatform>(PlatformType::EPIC, "epic_user");
	// The reference is taken before the pointer is moved. The move passes on ownership and leaves
	// the object where it is.
	LatePlatform& platform = *late;
	platform.completed = {"chal_difficulty_2", "chal_hero"};
	platform.stats["enemies_killed"] = 77;
	Services::get().set_platform(std::make_unique<Platform>(std::move(late)));
	events.clear();
	ProgressData& store = start(save());
	EXPECT_EQ(store.load_status, LoadStatus::CORRUPTED_ALL_SAVES_EPIC);
	// The platform is not ready, so its questions wait in the queue while the set-up finishes
	// without them.
	EXPECT_EQ(events, std::vector<std::string>{"set up"});
	EXPECT_TRUE(store.is_recreating_savegame());

	// Runs the waiting calls before it returns, so the results can be checked without stepping
	// anything.
	platform.start();
	EXPECT_EQ(events, (std::vector<std::string>{"set up", "recreated"}));
	EXPECT_EQ(platform.questions, 3);
	EXPECT_EQ(store.challenges_completed, (std::vector<std::string>{"chal_difficulty_2", "chal_hero"}));
	const ZoneDifficultyInfo* zone = store.get_character_difficulty_info("character_hero", 0);
	ASSERT_NE(zone, nullptr);
	// The completed challenge has the value 2, which opens the next difficulty, 2 + 1 = 3. The
	// result kept as beaten is still difficulty 0, at wave 20.
	EXPECT_EQ(zone->max_selectable_difficulty, 3);
	EXPECT_EQ(zone->max_difficulty_beaten.difficulty_value, 0);
	EXPECT_EQ(zone->max_difficulty_beaten.wave_number, 20);
	EXPECT_EQ(store.get_lifetime_stat("enemies_killed"), 77);
	// The rebuilt progress has also been written to the main file.
	EXPECT_NE(main_text().find("\"chal_hero\""), std::string::npos);
}

TEST_F(StartUpTest, NoUserOnTheStoreRebuildsNothingAndRefusesToSave) {
	start(save());
	ASSERT_TRUE(engine::files::write_text(save() / "save_v2.json", "{").ok());
	ASSERT_TRUE(engine::files::write_text(save() / "save_v2_01.json.bak", "{").ok());
	// The user id "0" means that nobody is signed in, so there are no achievements to rebuild
	// from. The damaged file must then stay untouched.
	Services::get().set_platform(std::make_unique<Platform>(std::make_unique<LatePlatform>(PlatformType::STEAM, "0")));
	engine::LogCapture log;
	ProgressData& store = start(save());
	EXPECT_EQ(store.load_status, LoadStatus::CORRUPTED_ALL_SAVES_NO_STEAM);
	EXPECT_TRUE(log.contains("All saves corrupted and not on steam"));
	EXPECT_FALSE(store.is_recreating_savegame());
	EXPECT_EQ(main_text(), "{");
}

TEST(DifficultyScoreTest, OnlyABetterResultReplacesTheStoredOne) {
	// The settings are part of the services and decide how endless scores are ranked, so they must
	// start from their defaults.
	Services::reset_for_tests();
	struct Case {
		const char* what;
		int difficulty;
		double health;
		int retries;
		bool coop;
		bool replaces;
	};
	// Stored: difficulty 2, scaling 1.0 each, 1 retry, co-op.
	const Case cases[] = {
			{"higher difficulty", 3, 1.0, 5, true, true},
			{"lower difficulty", 1, 2.0, 0, false, false},
			{"same difficulty, harder enemies", 2, 1.5, 5, true, true},
			{"same difficulty, easier enemies", 2, 0.5, 0, false, false},
			{"same rank, fewer retries", 2, 1.0, 0, true, true},
			{"same rank, solo over co-op", 2, 1.0, 1, false, true},
			{"same everything", 2, 1.0, 1, true, false},
	};
	for (const Case& c : cases) {
		// A new score for each case, because an accepted result replaces the stored one and would
		// change what the next case is compared with.
		DifficultyScore score;
		ASSERT_TRUE(score.set_info(2, 20, 1.0, 1.0, 1.0, 1, true, false));
		// The ranks are compared in turn: difficulty, enemy scaling, retries, then solo over
		// co-op. A later one counts only when the earlier ones are equal, so difficulty 3 wins in
		// spite of 5 retries and difficulty 1 loses without any.
		EXPECT_EQ(score.set_info(c.difficulty, 20, c.health, 1.0, 1.0, c.retries, c.coop, false), c.replaces) << c.what;
	}
	DifficultyScore endless;
	ASSERT_TRUE(endless.set_info(2, 30, 1.0, 1.0, 1.0, 0, false, true));
	EXPECT_TRUE(endless.set_info(1, 31, 1.0, 1.0, 1.0, 0, false, true)); // highest wave first
	// The setting is read at each call, so it takes effect on the score already stored. That is
	// difficulty 1 at wave 31 by now, which difficulty 2 at wave 25 replaces and difficulty 1 at
	// wave 40 then cannot.
	Services::get().settings().endless_score_storing = 1;
	EXPECT_TRUE(endless.set_info(2, 25, 1.0, 1.0, 1.0, 0, false, true)); // highest difficulty first
	EXPECT_FALSE(endless.set_info(1, 40, 1.0, 1.0, 1.0, 0, false, true));
}

// The boot scene in a tree that loads the real title screen.
class BootSceneTest : public StartUpTest {
protected:
	void SetUp() override {
		StartUpTest::SetUp();
		// The types must be registered before a scene is loaded, because its nodes are created
		// from their type names.
		engine::register_core_types();
		engine::register_ui_types();
		tree.set_scene_loader([this](std::string_view path) -> std::unique_ptr<engine::Node> {
			auto scene = loader.load_as<engine::PackedScene>(path);
			// Gives no node when the scene cannot be loaded.
			return scene ? scene->instantiate() : nullptr;
		});
	}
	// A fresh store with the boot scene made before its start-up, as the app does.
	Boot& boot_with_store(const std::filesystem::path& folder) {
		Services::get().set_progress_store(std::make_unique<ProgressData>());
		// The target belongs to one store, so it has to be set again on each new one.
		ProgressData::get().set_settings_target(&target);
		Boot& boot = tree.root().add_child(std::make_unique<Boot>());
		tree.set_current_scene(&boot);
		ProgressData::get().start_up(folder);
		return boot;
	}
	void frames(int count) {
		for (int i = 0; i < count; ++i) {
			tree.step(1.0 / 60.0);
		}
	}
	// Gives an empty name while the tree has no current scene.
	std::string scene_name() const {
		return tree.current_scene() ? std::string(tree.current_scene()->get_name()) : std::string();
	}

	// Declared before the tree and so destroyed after it, because the tree's scene loader uses it.
	engine::ResourceLoader loader{test::content_dir()};
	engine::SceneTree tree;
	RecordingTarget target;
};

TEST_F(BootSceneTest, ReachesTheTitleScreenOnTheFourthFrame) {
	Boot& boot = boot_with_store(save());
	// The start-up finished inside boot_with_store(), so the boot scene is ready before the first
	// frame.
	EXPECT_TRUE(boot.ready_for_main_menu());
	EXPECT_EQ(boot.state(), Boot::State::READY);
	EXPECT_FALSE(boot.black_rect().is_visible());
	EXPECT_EQ(boot.black_rect().get_name(), "BlackRect");

	frames(1);
	EXPECT_EQ(boot.state(), Boot::State::READY); // not drawn yet
	frames(1);
	EXPECT_EQ(boot.state(), Boot::State::HIDE_SCENE);
	frames(1);
	EXPECT_EQ(boot.state(), Boot::State::CHANGE_SCENE);
	EXPECT_TRUE(boot.black_rect().is_visible());
	// No setting has been applied by the time the black rectangle covers the screen. The next
	// frame applies them all and changes the scene.
	EXPECT_TRUE(target.calls.empty());
	frames(1);
	EXPECT_EQ(scene_name(), "TitleScreen");
	EXPECT_EQ(MenuData::get().title_screen_scene, "scenes/ui/title_screen.json");
	// The settings were applied on the way: buses, full screen, font, frame cap.
	const std::vector<std::string> applied = {"bus Master", "bus Sound", "bus Music", "fullscreen", "font 21", "fps 0"};
	EXPECT_EQ(target.calls, applied);
}

TEST_F(BootSceneTest, KeepsItsSplashWhileAStoreRebuildIsPending) {
	// With one challenge in the catalogue the rebuild has a question to wait for.
	ItemService::get().challenges = {std::make_shared<ChallengeData>()};
	ItemService::get().challenges[0]->my_id = "chal_hero";
	start(save());
	ASSERT_TRUE(engine::files::write_text(save() / "save_v2.json", "{").ok());
	ASSERT_TRUE(engine::files::write_text(save() / "save_v2_01.json.bak", "{").ok());
	for (PlatformType type : {PlatformType::STEAM, PlatformType::EPIC}) {
		auto late = std::make_unique<LatePlatform>(type, "a_user");
		LatePlatform& platform = *late;
		Services::get().set_platform(std::make_unique<Platform>(std::move(late)));
		// On the second pass the title screen of the first is still there. queue_free() takes
		// effect only when the tree steps, hence the extra frame.
		if (tree.current_scene()) {
			tree.current_scene()->queue_free();
			frames(1);
		}
		Boot& boot = boot_with_store(save());
		EXPECT_TRUE(ProgressData::get().is_set_up_finished());
		// The end of the set-up is not enough for the main menu. The boot scene also waits for the
		// rebuild.
		EXPECT_FALSE(boot.ready_for_main_menu());
		frames(120);
		EXPECT_EQ(boot.state(), Boot::State::BOOT_SPLASH);
		// The scene goes on asking for permission while it waits, nearly once in each of the 120
		// frames.
		EXPECT_GT(boot.permission_requests(), 100);
		EXPECT_EQ(scene_name(), "Boot");

		platform.start();
		EXPECT_TRUE(boot.ready_for_main_menu());
		// Three frames are enough here instead of four, since the splash was already drawn during
		// the wait.
		frames(3);
		EXPECT_EQ(scene_name(), "TitleScreen");
		// The rebuild wrote the save anew: damage it again for the next store.
		ASSERT_TRUE(engine::files::write_text(save() / "save_v2.json", "{").ok());
		for (const std::string& name : engine::files::list_dir(save())) {
			// Goes by the ending instead of fixed names, because the rebuild may have added
			// further numbered backups, and a single good one would be loaded.
			if (name.ends_with(".bak")) {
				ASSERT_TRUE(engine::files::write_text(save() / name, "{").ok());
			}
		}
	}
}

} // namespace
