/*
 * Follows the crash reporter through its whole cycle in a temporary directory. A living reporter
 * writes log lines to engine.log, its destructor adds a clean-exit line, and the next reporter
 * sets that log aside under a dated name and judges it. A log that is not blank and lacks the
 * clean-exit line counts as a crash, and its message and mod are taken from the text. For a crash
 * that names a mod, the tests also expect mods to be switched off in the profiles file. Braced
 * blocks in the tests stand for single runs, since leaving one ends its reporter.
 */
#include "game/singletons/crash_reporter.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using game::CrashReporter;

// A file that cannot be read gives an empty string, just like an empty file, so tests check
// existence separately where it matters.
std::string read(const std::filesystem::path& path) { return engine::files::read_text(path).value_or(""); }

engine::VariantMap profiles_in(const std::filesystem::path& path) {
	const engine::JsonParseResult parsed = engine::parse_json(read(path));
	return parsed.value.as_map();
}

class CrashReporterTest : public ::testing::Test {
protected:
	// The log lies in a subfolder that the fixture does not create.
	CrashReporter::Config config() const {
		return {dir.path() / "logs" / "engine.log", dir.path() / "mod_profiles.json"};
	}
	// Everything in the folder except the current log is returned, including files the reporter
	// did not name.
	std::vector<std::string> earlier_log_names() const {
		std::vector<std::string> names;
		for (const std::string& name : engine::files::list_dir(dir.path() / "logs")) {
			if (name != "engine.log") {
				names.push_back(name);
			}
		}
		return names;
	}

	test::TempDir dir;
	engine::LogCapture capture;
};

TEST(CrashReporterReadCrash, RecognisesCrashesFromTheLogText) {
	struct Case {
		const char* log;
		bool crashed;
		const char* message;
		const char* mod;
	};
	// A blank log or a clean exit means no crash, even after errors. Otherwise a CRASH line wins
	// over ERROR lines, then the last ERROR counts, and with neither a general sentence is used.
	// The mod is the name after a folder called exactly mods, so othermods does not match, nor
	// does mods/ with no name behind it.
	const Case cases[] = {
			{"", false, "", ""},
			{"\n  \n", false, "", ""},
			{"Zanquil v1\nERROR: bad thing\nCrashReporter: clean exit\n", false, "", ""},
			{"Zanquil v1\nERROR: first\nWARNING: w\nERROR: second\n", true, "second", ""},
			{"ERROR: an error\nCRASH: Segmentation fault\nERROR: after\n", true, "Segmentation fault", ""},
			{"Zanquil v1\r\nstarted\r\n", true, "The game stopped unexpectedly.", ""},
			{"CRASH: null access in /game/mods/cool_mod-2/main.script:4\n", true,
					"null access in /game/mods/cool_mod-2/main.script:4", "cool_mod-2"},
			{"ERROR: failed in res://mods/big.pack/init\n", true, "failed in res://mods/big.pack/init", "big.pack"},
			{"ERROR: failed in /srv/othermods/x/init\n", true, "failed in /srv/othermods/x/init", ""},
			{"ERROR: folder mods/ alone\n", true, "folder mods/ alone", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.log);
		const CrashReporter::CrashInfo info = CrashReporter::read_crash(c.log);
		EXPECT_EQ(info.crashed, c.crashed);
		EXPECT_EQ(info.message, c.message);
		EXPECT_EQ(info.mod, c.mod);
	}
}

TEST(CrashReporterReadCrash, LongMessagesAreCut) {
	const std::string log = "CRASH: " + std::string(5000, 'x') + "\n";
	// The length must equal the limit exactly, so nothing such as an ellipsis is added after the
	// cut.
	EXPECT_EQ(CrashReporter::read_crash(log).message.size(), CrashReporter::MAX_MESSAGE_LENGTH);
}

TEST_F(CrashReporterTest, FirstStartFindsNoEarlierLogAndPrintsTheBannerOnce) {
	{
		CrashReporter reporter(config());
		EXPECT_TRUE(reporter.previous_crash_message.empty());
		EXPECT_TRUE(reporter.previous_crashed_mod.empty());
		EXPECT_FALSE(reporter.mods_switched_off());
	}
	EXPECT_EQ(std::count(capture.lines().begin(), capture.lines().end(), "Zanquil v1.1.5.1 HF2"), 1);
	// No earlier log is what a first start finds: nothing to complain about.
	for (const std::string& line : capture.lines()) {
		// The reporter is already gone, and its clean-exit line contains this word, so that line
		// must go to the file alone and not through the engine log.
		EXPECT_EQ(line.find("CrashReporter"), std::string::npos) << line;
	}
	EXPECT_FALSE(read(config().log_path).find("ERROR") != std::string::npos);
	// Without a crash no profiles file is created.
	EXPECT_FALSE(engine::files::exists(dir.path() / "mod_profiles.json"));
}

TEST_F(CrashReporterTest, WritesTheRunsLinesAndACleanExitSoTheNextStartSeesNoCrash) {
	{
		CrashReporter first(config());
		engine::log_error("Something: went wrong");
		engine::log_info("later line");
		// Read while the reporter is still alive: each line has to reach the disk at once, or a
		// crash would lose the lines that explain it.
		const std::string text = read(config().log_path);
		EXPECT_NE(text.find("Zanquil v1.1.5.1 HF2\n"), std::string::npos);
		EXPECT_NE(text.find("ERROR: Something: went wrong\nlater line\n"), std::string::npos);
	}
	EXPECT_NE(read(config().log_path).find("CrashReporter: clean exit"), std::string::npos);
	engine::log_info("not written: the reporter is gone");

	// Starting again moves the first run's log to a dated name, so the folder then holds one
	// earlier log.
	CrashReporter second(config());
	EXPECT_TRUE(second.previous_crash_message.empty());
	const std::vector<std::string> earlier = earlier_log_names();
	ASSERT_EQ(earlier.size(), 1u);
	// Searching from position 0 only makes this a test for the start of the name.
	EXPECT_EQ(earlier[0].rfind("engine_", 0), 0u);
	EXPECT_NE(read(dir.path() / "logs" / earlier[0]).find("later line"), std::string::npos);
	EXPECT_EQ(read(dir.path() / "logs" / earlier[0]).find("not written"), std::string::npos);
}

TEST_F(CrashReporterTest, CrashOfThePreviousRunIsReportedAndSwitchesModsOff) {
	dir.write("logs/engine.log", "Zanquil v1.1.5.1 HF2\nERROR: Segfault in /x/mods/bad_mod/init.script\n");
	// The steam entry carries an extra field that must survive, the epic entry is absent and has
	// to be added, and the other entry must stay as it is.
	dir.write("mod_profiles.json", R"({"steam": {"enable_mods": true, "locked": [1]}, "other": {"enable_mods": true}})");

	CrashReporter reporter(config());

	EXPECT_EQ(reporter.previous_crash_message, "Segfault in /x/mods/bad_mod/init.script");
	EXPECT_EQ(reporter.previous_crashed_mod, "bad_mod");
	EXPECT_TRUE(reporter.mods_switched_off());
	const engine::VariantMap profiles = profiles_in(dir.path() / "mod_profiles.json");
	EXPECT_FALSE(profiles.get("steam").as_map().get("enable_mods", true).as_bool());
	// The default of true makes a missing entry fail here; only a written false passes.
	EXPECT_FALSE(profiles.get("epic").as_map().get("enable_mods", true).as_bool());
	EXPECT_EQ(profiles.get("steam").as_map().get("locked").as_list().size(), 1u);
	EXPECT_TRUE(profiles.get("other").as_map().get("enable_mods").as_bool());
	// No temporary file may be left beside the finished one.
	EXPECT_FALSE(engine::files::exists(dir.path() / "mod_profiles.json.tmp"));
}

TEST_F(CrashReporterTest, TheEarlierLogThatSortsLastIsRead) {
	struct Case {
		const char* older;
		const char* newer;
		bool crashed;
	};
	const Case cases[] = {
			{"ERROR: old crash\n", "fine\nCrashReporter: clean exit\n", false},
			{"fine\nCrashReporter: clean exit\n", "ERROR: new crash\n", true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.newer);
		// Each case gets its own directory, so logs moved or written by one case cannot be taken
		// for earlier ones in the next.
		test::TempDir case_dir;
		case_dir.write("logs/engine_2026-01-01_10.00.00.log", c.older);
		case_dir.write("logs/engine_2026-01-02_09.00.00.log", c.newer);
		// There is no engine.log to set aside, so the dated files decide; their names sort by
		// date. The empty second path means no profiles file, so mods stay untouched even after a
		// crash.
		CrashReporter reporter({case_dir.path() / "logs" / "engine.log", {}});
		EXPECT_EQ(!reporter.previous_crash_message.empty(), c.crashed);
		EXPECT_FALSE(reporter.mods_switched_off()); // no profiles file configured
	}
}

TEST_F(CrashReporterTest, OnlyTheNewestEarlierLogsAreKept) {
	for (int day = 1; day <= 8; ++day) {
		dir.write("logs/engine_2026-01-0" + std::to_string(day) + "_00.00.00.log", "CrashReporter: clean exit\n");
	}
	// Two logs can share a second, and the one with the suffix counts as the later. That makes
	// nine logs of the reporter's own, of which five stay: days 5 to 8 and this one.
	dir.write("logs/engine_2026-01-08_00.00.00_2.log", "CrashReporter: clean exit\n");
	// Names the reporter never gives: kept whatever their age looks like.
	const std::vector<std::string> foreign = {"other.log", "engine_notes.txt", "engine_backup.log", "engineering.log",
			"engine_2026-01-01_00.00.00.txt", "engine_2026-01-01_00.00.00_x.log", "engine_2026-01-01.log",
			"engine.log.old"};
	// All of these hold an error and no clean exit, and some, such as engine_backup.log, sort
	// after every dated name. Reading one of them as the newest log would therefore show up as a
	// crash message.
	for (const std::string& name : foreign) {
		dir.write("logs/" + name, "ERROR: not an engine log of ours\n");
	}
	CrashReporter reporter(config());
	EXPECT_TRUE(reporter.previous_crash_message.empty()); // the newest is engine_2026-01-08_00.00.00_2.log
	const std::vector<std::string> earlier = earlier_log_names();
	// The foreign files are counted on top of the limit and take no place from the reporter's own
	// logs.
	EXPECT_EQ(earlier.size(), static_cast<std::size_t>(CrashReporter::KEPT_EARLIER_LOGS) + foreign.size());
	for (const std::string& name : foreign) {
		SCOPED_TRACE(name);
		EXPECT_TRUE(engine::files::exists(dir.path() / "logs" / name));
	}
	EXPECT_FALSE(engine::files::exists(dir.path() / "logs" / "engine_2026-01-04_00.00.00.log"));
	EXPECT_TRUE(engine::files::exists(dir.path() / "logs" / "engine_2026-01-05_00.00.00.log"));
	EXPECT_FALSE(engine::files::exists(dir.path() / "logs" / "engine_2026-01-01_00.00.00.log"));
	EXPECT_TRUE(engine::files::exists(dir.path() / "logs" / "engine_2026-01-08_00.00.00.log"));
}

// Broken profiles do not stop the switch: the old text is kept under a .bad name, a new file is
// written with mods off, and the call succeeds.
TEST_F(CrashReporterTest, UnreadableProfilesAreKeptAsideAndReplaced) {
	dir.write("mod_profiles.json", "{ not json");
	ASSERT_TRUE(CrashReporter::switch_mods_off(dir.path() / "mod_profiles.json"));
	EXPECT_EQ(read(dir.path() / "mod_profiles.json.bad"), "{ not json");
	const engine::VariantMap profiles = profiles_in(dir.path() / "mod_profiles.json");
	EXPECT_FALSE(profiles.get("epic").as_map().get("enable_mods", true).as_bool());
	EXPECT_TRUE(capture.contains("CrashReporter: Unreadable mod profiles"));
}

TEST_F(CrashReporterTest, ProfilesThatCannotBeWrittenAreReported) {
	dir.write("blocker", "a file where a folder should be");
	// The parent of this path is a plain file, so no folder can be made there. The failure comes
	// back as false with a log line.
	EXPECT_FALSE(CrashReporter::switch_mods_off(dir.path() / "blocker" / "mod_profiles.json"));
	EXPECT_TRUE(capture.contains("CrashReporter: Failed to write"));
}

TEST_F(CrashReporterTest, DirectoryListingHasFilesOnlyHiddenIncluded) {
	dir.write("a.log", "a");
	dir.write(".hidden", "h");
	dir.write("sub/inner.log", "i");
	std::vector<std::filesystem::path> paths = CrashReporter::get_directory_file_paths(dir.path());
	// The order of a directory listing is not fixed, so the paths are sorted before comparing. The
	// file inside sub is missing because the listing does not go into folders.
	std::sort(paths.begin(), paths.end());
	EXPECT_EQ(paths, (std::vector<std::filesystem::path>{dir.path() / ".hidden", dir.path() / "a.log"}));
	EXPECT_TRUE(CrashReporter::get_directory_file_paths(dir.path() / "missing").empty());
}

TEST_F(CrashReporterTest, IdleReporterTouchesNoFile) {
	{
		// Built without a configuration, the reporter has no log path and stays silent, even when
		// it is destroyed.
		CrashReporter idle;
		EXPECT_TRUE(idle.log_path().empty());
	}
	EXPECT_TRUE(capture.lines().empty());
}

} // namespace
