/*
 * Checks how the settings record is built, stored, read back and applied. A value can be a typed
 * field, an entry in a VariantMap or JSON text, and the tests convert between these to show how
 * missing, unknown and unusable entries are treated on reading. Applying is observed through a
 * recording target, so no real window or audio bus is needed. Applying also changes the shared
 * translations and progress store, which is why the fixture resets the services before each test.
 */
#include "game/singletons/settings.h"

#include "game/singletons/debug_service.h"
#include "game/singletons/progress_store.h"
#include "game/singletons/services.h"
#include "game/singletons/settings_target.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;
using game::Settings;

// Through the save file's own format, as the progress store keeps it.
VariantMap through_json(const VariantMap& record) {
	// The detour through text makes whole numbers lose their kind: a 3 comes back as a real, as it
	// would from a save on disk.
	engine::JsonParseResult parsed = engine::parse_json(engine::to_json(Variant(record), 2));
	// ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is recorded
	// here and the test runs on.
	EXPECT_TRUE(parsed.ok) << parsed.error;
	return parsed.value.as_map();
}

VariantMap read_json(std::string_view text) {
	engine::JsonParseResult parsed = engine::parse_json(text);
	EXPECT_TRUE(parsed.ok) << parsed.error;
	return parsed.value.as_map();
}

// Stands in for the window and the audio buses. The value fields keep the last setting received,
// while calls keeps the order, including repeats.
class RecordingTarget final : public game::SettingsTarget {
public:
	void set_bus_volume_db(std::string_view bus, double volume_db) override {
		buses[std::string(bus)] = volume_db;
		calls.push_back("bus " + std::string(bus));
	}
	void set_fullscreen(bool value) override {
		fullscreen = value;
		calls.emplace_back("fullscreen");
	}
	void set_max_fps(int value) override {
		max_fps = value;
		calls.emplace_back("fps");
	}
	void set_smallest_font_size(int pixels) override {
		font = pixels;
		calls.emplace_back("font");
	}
	std::map<std::string, double> buses;
	std::vector<std::string> calls;
	// An int rather than a bool, so that -1 (never set) can be told from 0 (set to windowed) and 1
	// (set to full screen).
	int fullscreen = -1;
	int max_fps = -1;
	int font = -1;
};

class SettingsTest : public ::testing::Test {
protected:
	void SetUp() override { game::Services::reset_for_tests(); }
};

TEST_F(SettingsTest, EachGroupBuildsItsDefaults) {
	const VariantMap run = Settings::init_run_options();
	const VariantMap general = Settings::init_general_options();
	const VariantMap gameplay = Settings::init_gameplay_options();
	// The sizes catch a key added to or dropped from a group even when the table below does not
	// list it.
	EXPECT_EQ(run.size(), 4u);
	EXPECT_EQ(general.size(), 14u);
	EXPECT_EQ(gameplay.size(), 21u);

	// Rows point at the three maps above and cover a selection of keys; the sizes account for the
	// rest.
	const std::vector<std::pair<const VariantMap*, std::pair<std::string, Variant>>> expected = {
			{&run, {"version", ""}},
			{&run, {"endless_mode_toggled", false}},
			{&run, {"zone_selected", 0}},
			{&general, {"volume", VariantMap{{"master", 0.5}, {"sound", 0.75}, {"music", 0.25}}}},
			{&general, {"fullscreen", true}},
			{&general, {"language", "en"}},
			{&general, {"pause_on_focus_lost", true}},
			{&general, {"streamer_mode_tracks", true}},
			{&general, {"legacy_tracks", false}},
			{&general, {"deactivated_dlc_tracks", VariantList{}}},
			{&gameplay, {"movement_with_gamepad", true}},
			{&gameplay, {"keep_lock", true}},
			{&gameplay, {"endless_score_storing", 0}},
			{&gameplay, {"enemy_scaling", VariantMap{{"health", 1.0}, {"damage", 1.0}, {"speed", 1.0}}}},
			{&gameplay, {"font_size", 1.0}},
			{&gameplay, {"share_coop_loot", true}},
			{&gameplay, {"retry_wave", false}},
			{&gameplay, {"deactivated_dlcs", VariantList{}}},
	};
	for (const auto& [group, entry] : expected) {
		SCOPED_TRACE(entry.first);
		// Checked first, so a missing key is reported as missing and not as a wrong value.
		ASSERT_TRUE(group->has(entry.first));
		EXPECT_EQ(group->get(entry.first), entry.second);
	}
	// The record is the union of the three groups and nothing else.
	VariantMap all = Settings::defaults().to_variant();
	// 4 + 14 + 21 gives 39. The sum matches only if no key belongs to two groups, because a map
	// holds a key once.
	EXPECT_EQ(all.size(), run.size() + general.size() + gameplay.size());
}

TEST_F(SettingsTest, RoundTripThroughTheSaveFormatKeepsEveryValue) {
	// The values are set away from the defaults, such as fullscreen false instead of true and
	// retry_wave true instead of false, so that a key lost on the way would come back as its
	// default and show.
	Settings settings = Settings::defaults("fr");
	settings.version = "1.1.5.1 HF2";
	settings.zone_selected = 3;
	settings.background = 2;
	settings.endless_score_storing = 1;
	settings.volume = {1.0, 0.0, 0.3};
	settings.fullscreen = false;
	settings.enemy_scaling = {1.5, 0.75, 2.0};
	settings.font_size = 1.25;
	settings.deactivated_dlcs = {"pack_a", "pack_b"};
	settings.deactivated_dlc_tracks = {"pack_a"};
	settings.retry_wave = true;

	const VariantMap saved = through_json(settings.to_variant());
	// Whole numbers come back as reals from the file and are read as whole numbers.
	ASSERT_TRUE(saved.get("zone_selected").is_real());
	const Settings back = Settings::from_variant(saved);
	EXPECT_EQ(back.to_variant(), settings.to_variant());
	EXPECT_EQ(back.zone_selected, 3);
	EXPECT_EQ(back.endless_score_storing, 1);
	EXPECT_EQ(back.language, "fr");
	EXPECT_DOUBLE_EQ(back.volume.music, 0.3);
	EXPECT_DOUBLE_EQ(back.enemy_scaling.health, 1.5);
	EXPECT_EQ(back.deactivated_dlcs, (std::vector<std::string>{"pack_a", "pack_b"}));
	// A key that is written but not recognised on reading would land in extra and be written back
	// from there, so the comparison of the two records could still pass. This check closes that
	// gap.
	EXPECT_TRUE(back.extra.empty());
}

// Defaults are filled in key by key, also inside a nested record: volume without music keeps
// master and sound as stored and takes 0.25 for music. A whole 1 is accepted where a real is
// wanted.
TEST_F(SettingsTest, MissingKeysKeepTheirDefaults) {
	const Settings settings =
			Settings::from_variant(read_json(R"({"volume": {"master": 1, "sound": 0.5}, "fullscreen": false})"), "de");
	EXPECT_DOUBLE_EQ(settings.volume.master, 1.0);
	EXPECT_DOUBLE_EQ(settings.volume.sound, 0.5);
	EXPECT_DOUBLE_EQ(settings.volume.music, 0.25);
	EXPECT_FALSE(settings.fullscreen);
	EXPECT_EQ(settings.language, "de"); // the platform's language, nothing stored
	EXPECT_TRUE(settings.keep_lock);
	EXPECT_DOUBLE_EQ(settings.font_size, 1.0);

	const Settings empty = Settings::from_variant({});
	EXPECT_EQ(empty.to_variant(), Settings::defaults().to_variant());

	// A stored language wins over the platform's.
	EXPECT_EQ(Settings::from_variant(read_json(R"({"language": "ja"})"), "de").language, "ja");
}

// Keys the record does not know travel through extra, so loading and saving again does not erase
// them.
TEST_F(SettingsTest, UnknownStoredKeysAreKeptAndWrittenBack) {
	const Settings settings = Settings::from_variant(read_json(R"({"future_option": [1, 2], "fullscreen": false})"));
	EXPECT_TRUE(settings.extra.has("future_option"));
	const VariantMap saved = settings.to_variant();
	EXPECT_EQ(saved.get("future_option"), (Variant(VariantList{1, 2})));
	EXPECT_EQ(saved.get("fullscreen"), Variant(false));
}

// Covers values out of range as well as values of the wrong kind. A refused value falls back to
// the default and is not clamped: a master volume of 7 becomes 0.5, not 1.0. The warned keys
// include their quotes, so a warning about "volume.master" cannot pass for one about "volume".
TEST_F(SettingsTest, ValuesOfTheWrongKindKeepTheDefaultAndSaySo) {
	struct Case {
		const char* json;
		const char* warned_key;
	};
	const std::vector<Case> cases = {
			{R"({"fullscreen": "yes"})", "\"fullscreen\""},
			{R"({"zone_selected": "3"})", "\"zone_selected\""},
			{R"({"zone_selected": 1e300})", "\"zone_selected\""},
			{R"({"volume": {"master": 7}})", "\"volume.master\""},
			{R"({"volume": 0.5})", "\"volume\""},
			{R"({"font_size": 0})", "\"font_size\""},
			{R"({"explosion_opacity": -1})", "\"explosion_opacity\""},
			{R"({"deactivated_dlcs": "pack_a"})", "\"deactivated_dlcs\""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.json);
		engine::LogCapture log;
		const Settings settings = Settings::from_variant(read_json(c.json));
		// Compares the whole record, so one bad value must not disturb any other key.
		EXPECT_EQ(settings.to_variant(), Settings::defaults().to_variant());
		EXPECT_TRUE(log.contains(c.warned_key));
	}
	// A list keeps its ids and leaves the rest out.
	engine::LogCapture log;
	// A list is filtered rather than refused: the 3 is dropped, and "a" and "b" stay in order.
	EXPECT_EQ(Settings::from_variant(read_json(R"({"deactivated_dlcs": ["a", 3, "b"]})")).deactivated_dlcs,
			(std::vector<std::string>{"a", "b"}));
	EXPECT_TRUE(log.contains("left out"));
}

// The button rebuilds the gameplay group alone. Font size 1.5 returns to 1.0, while master volume
// 0.9 and fullscreen, from the general group, and zone 2, from the run options, stay as the player
// left them.
TEST_F(SettingsTest, GameplayDefaultButtonResetsOnlyGameplayKeys) {
	Settings settings = Settings::defaults();
	settings.deactivated_dlcs = {"pack_a"};
	settings.manual_aim = true;
	settings.enemy_scaling.speed = 2.0;
	settings.font_size = 1.5;
	settings.fullscreen = false;
	settings.volume.master = 0.9;
	settings.zone_selected = 2;

	settings.reset_gameplay_options();
	EXPECT_TRUE(settings.deactivated_dlcs.empty());
	EXPECT_FALSE(settings.manual_aim);
	EXPECT_DOUBLE_EQ(settings.enemy_scaling.speed, 1.0);
	EXPECT_DOUBLE_EQ(settings.font_size, 1.0);
	EXPECT_FALSE(settings.fullscreen);
	EXPECT_DOUBLE_EQ(settings.volume.master, 0.9);
	EXPECT_EQ(settings.zone_selected, 2);
}

// The key decides the kind, not the look of the text: "2" becomes the real 2.0 for font_size,
// while "1" is refused for manual_aim, which wants true or false. Lists and records cannot be
// given this way at all.
TEST_F(SettingsTest, ReadsAValueFromTextByTheKeysKind) {
	struct Case {
		const char* key;
		const char* text;
		Variant value;     // when read
		std::string error; // fragment; empty: read
	};
	const Case cases[] = {
			{"manual_aim", "true", Variant(true), ""},
			{"darken_screen", "false", Variant(false), ""},
			{"endless_score_storing", "1", Variant(1), ""},
			{"projectile_opacity", "0.25", Variant(0.25), ""},
			{"font_size", "2", Variant(2.0), ""},
			{"language", "de", Variant("de"), ""},
			{"manual_aim", "1", Variant(), "manual_aim wants true or false, not '1'"},
			{"background", "two", Variant(), "background wants a whole number, not 'two'"},
			{"background", "99999999999", Variant(), "a whole number"},
			{"font_size", "0", Variant(), "font_size wants a positive number, not '0'"},
			{"projectile_opacity", "nan", Variant(), "a number from 0 to 1"},
			{"deactivated_dlcs", "pack_a", Variant(), "deactivated_dlcs is a list or a record"},
			{"enemy_scaling", "1", Variant(), "is a list or a record"},
			{"nope", "1", Variant(), "unknown key 'nope'"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.key) + "=" + c.text);
		Variant value;
		// Returns an error text, empty on success, and hands the value back through the last
		// argument, which is compared only when there was no error.
		const std::string error = Settings::read_value(c.key, c.text, value);
		if (c.error.empty()) {
			EXPECT_EQ(error, "");
			EXPECT_EQ(value, c.value);
		} else {
			EXPECT_NE(error.find(c.error), std::string::npos) << error;
		}
	}
}

// A held value acts during the run, but the saved record gets the player's own value for as long
// as the field still equals the held one. Here zone 1 is held at 3 and then 4: the field reads 4
// and the save says 1.
TEST_F(SettingsTest, AValueHeldForTheRunIsSavedAsThePlayersOwnUntilThePlayerChangesIt) {
	Settings settings = Settings::defaults();
	settings.zone_selected = 1;
	settings.manual_aim = true;
	settings.hold_for_run("zone_selected", Variant(3));
	settings.hold_for_run("zone_selected", Variant(4)); // the player's own value stays the first one
	settings.hold_for_run("manual_aim", Variant(false));
	settings.hold_for_run("font_size", Variant(9.0));
	EXPECT_EQ(settings.zone_selected, 4);
	EXPECT_FALSE(settings.manual_aim);
	// A held value is limited, unlike one read from a save: 9.0 is cut to the maximum instead of
	// being replaced by the default.
	EXPECT_DOUBLE_EQ(settings.font_size, Settings::MAX_FONT_SIZE);
	VariantMap saved = through_json(settings.to_variant());
	EXPECT_EQ(saved.get("zone_selected").as_int(), 1);
	EXPECT_EQ(saved.get("manual_aim"), Variant(true));
	EXPECT_DOUBLE_EQ(saved.get("font_size").as_real(), 1.0);

	// A plain assignment is enough to end the hold. The field is now 2 and no longer the held 4,
	// so 2 is saved; manual_aim still equals its held false, so the player's true is saved.
	settings.zone_selected = 2; // chosen in the options during the run
	saved = through_json(settings.to_variant());
	EXPECT_EQ(saved.get("zone_selected").as_int(), 2);
	EXPECT_EQ(saved.get("manual_aim"), Variant(true));
	// Holds last for the run only and leave no trace in the stored record.
	EXPECT_TRUE(Settings::from_variant(saved).held_for_run.empty());
}

TEST_F(SettingsTest, ApplyReachesBusesWindowFontAndFrameRateInOrder) {
	Settings settings = Settings::defaults("fr");
	settings.volume = {1.0, 0.0, 0.5};
	settings.fullscreen = false;
	settings.font_size = 1.5;
	settings.limit_fps = true;
	settings.background = 4;
	settings.enemy_scaling.damage = 2.0;
	RecordingTarget target;
	settings.apply(target);

	EXPECT_DOUBLE_EQ(target.buses["Master"], 0.0);
	EXPECT_LE(target.buses["Sound"], -80.0); // 0 silences the bus
	// Volumes are linear and buses take decibels, by 20 x log10(volume): 1.0 gives 0 dB and 0.5
	// about -6.02 dB. The logarithm of 0 has no finite value, so the check on Sound asks just for
	// a level at or below -80.
	EXPECT_NEAR(target.buses["Music"], 20.0 * std::log10(0.5), 1e-9);
	EXPECT_EQ(target.fullscreen, 0);
	EXPECT_EQ(target.font, 31); // 21 x 1.5, the fraction dropped
	EXPECT_EQ(target.max_fps, Settings::FPS_LIMIT);
	// Comparing the complete list fixes the order and also shows that each setter was called
	// exactly once.
	EXPECT_EQ(target.calls,
			(std::vector<std::string>{"bus Master", "bus Sound", "bus Music", "fullscreen", "font", "fps"}));
	EXPECT_EQ(game::services().translations().get_locale(), "fr");
	// The run state reads its options through the progress store.
	EXPECT_EQ(game::services().progress_store().settings().background, 4);
	EXPECT_DOUBLE_EQ(game::services().progress_store().settings().enemy_scaling.damage, 2.0);
}

TEST_F(SettingsTest, ApplyLeavesFullScreenAloneUnderTheDebugSwitch) {
	game::DebugService::get().flags.no_fullscreen_on_launch = true;
	RecordingTarget target;
	Settings::defaults().apply(target);
	// The recorder's starting value is still there, so the setter was not called at all, which is
	// different from being called with false.
	EXPECT_EQ(target.fullscreen, -1);
	EXPECT_EQ(target.max_fps, 0); // no cap by default
}

// Each control does both steps in one call, storing the value and passing it to the target, with
// no separate apply(). A frame rate of 0 means no cap.
TEST_F(SettingsTest, PageControlsStoreTheirValueAndApplyIt) {
	Settings settings = Settings::defaults();
	RecordingTarget target;
	settings.set_fps_limit(true, target);
	EXPECT_TRUE(settings.limit_fps);
	EXPECT_EQ(target.max_fps, 60);
	settings.set_fps_limit(false, target);
	EXPECT_FALSE(settings.limit_fps);
	EXPECT_EQ(target.max_fps, 0);

	settings.set_font_size(1.5, target);
	EXPECT_DOUBLE_EQ(settings.font_size, 1.5);
	EXPECT_EQ(target.font, 31);

	engine::LogCapture log;
	settings.set_font_size(std::nan(""), target);
	// NaN is refused with a log message and the earlier 1.5 stays, whereas a finite value that is
	// too large is accepted and limited.
	EXPECT_DOUBLE_EQ(settings.font_size, 1.5);
	EXPECT_TRUE(log.contains("font size"));

	settings.set_font_size(1e10, target); // far past what a font size in pixels holds
	EXPECT_DOUBLE_EQ(settings.font_size, Settings::MAX_FONT_SIZE);
	// 84 is 21 x 4, the base size of 21 pixels at the largest factor.
	EXPECT_EQ(target.font, 84);
}

// The fixture has just rebuilt the services and nothing has been loaded, so the record must equal
// the defaults in every key.
TEST_F(SettingsTest, ServicesStartWithDefaultsInThePlatformLanguage) {
	EXPECT_EQ(game::services().settings().to_variant(), Settings::defaults("en").to_variant());
}

} // namespace
