/*
 * Exercises the debug service in two stages, each against freshly reset services and a temporary
 * save folder. The first group of tests checks flag ranges, the per-run guards, and the log file
 * that is started once and then appended to, either directly, as a run block, or through a sink on
 * the engine log. The second group hands the service a recording catalogue and simulates player
 * spawns, then compares the recorded calls, order included. Guards live in the service's flags, so
 * what a spawn gives depends on the spawns before it and on whether a new run was announced in
 * between.
 */
#include "game/singletons/debug_service.h"

#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::DebugFlags;
using game::DebugService;

// An unreadable file counts as empty text here, so a missing log and an empty one both give no
// lines. Tests that care about the difference must ask for the file itself.
std::vector<std::string> lines_of(const std::filesystem::path& path) {
	std::vector<std::string> lines;
	std::istringstream in(engine::files::read_text(path).value_or(""));
	for (std::string line; std::getline(in, line);) {
		lines.push_back(line);
	}
	return lines;
}

std::shared_ptr<game::RunEntry> entry(std::string id) {
	auto made = std::make_shared<game::RunEntry>();
	made->my_id = std::move(id);
	return made;
}

class DebugServiceTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		// Set after the reset, so that the reset cannot undo it and log writes land in the
		// temporary folder.
		debug().set_save_folder(dir.path() / "save");
	}
	DebugService& debug() { return DebugService::get(); }

	// GoogleTest builds a new fixture for each test, so no log file is carried from one test to
	// the next.
	test::TempDir dir;
};

TEST_F(DebugServiceTest, AFreshRunWithTheDefaultFlagsPlaysNormally) {
	game::RunData& run = game::run_data();
	run.reset();
	EXPECT_EQ(run.current_wave, 1);
	EXPECT_EQ(run.get_player_gold(0), 30);
	// The flags the run reads are the debug service's own: a change there reaches the next run.
	DebugFlags flags;
	flags.starting_gold = 75;
	flags.starting_wave = 4;
	debug().set_flags(flags);
	// The flags take effect when the run is reset, so setting them alone would leave the wave and
	// gold of the run already prepared.
	run.reset();
	EXPECT_EQ(run.current_wave, 4);
	EXPECT_EQ(run.get_player_gold(0), 75);
}

TEST_F(DebugServiceTest, RangedFlagsAreKeptInTheirRange) {
	DebugFlags flags;
	flags.starting_wave = 5000;
	flags.nb_enemies_mult = -3.0;
	debug().set_flags(flags);
	// set_flags clamps on the way in: 5000 comes down to the upper bound 1000, and -3.0 comes up
	// to 0.0.
	EXPECT_EQ(debug().flags.starting_wave, 1000);
	EXPECT_DOUBLE_EQ(debug().flags.nb_enemies_mult, 0.0);
	// The lower bound of the wave is 1, not 0, while a multiplier of 2.5 is inside its range and
	// passes unchanged.
	flags.starting_wave = 0;
	flags.nb_enemies_mult = 2.5;
	debug().set_flags(flags);
	EXPECT_EQ(debug().flags.starting_wave, 1);
	EXPECT_DOUBLE_EQ(debug().flags.nb_enemies_mult, 2.5);
}

TEST_F(DebugServiceTest, GuardsAreClearedForANewRun) {
	// A different player slot is marked in each array, so a reset that handled just one player or
	// one array would fail below.
	debug().flags.debug_items_added[2] = true;
	debug().flags.debug_weapons_added[0] = true;
	debug().flags.starting_weapons_removed[3] = true;
	debug().reset_for_new_run();
	for (int p = 0; p < 4; ++p) {
		EXPECT_FALSE(debug().flags.debug_items_added[static_cast<std::size_t>(p)]);
		EXPECT_FALSE(debug().flags.debug_weapons_added[static_cast<std::size_t>(p)]);
		EXPECT_FALSE(debug().flags.starting_weapons_removed[static_cast<std::size_t>(p)]);
	}
}

TEST_F(DebugServiceTest, TheLogLivesInTheSaveFolder) {
	EXPECT_EQ(debug().log_path(), dir.path() / "save" / "log.txt");
	// A service the fixture has not touched shows the default folder; debug() already points at
	// the temporary one.
	DebugService fresh;
	EXPECT_EQ(fresh.save_folder(), engine::files::user_data_dir("arena"));
	EXPECT_EQ(fresh.log_path().filename(), "log.txt");
}

TEST_F(DebugServiceTest, LogLinesAreAppended) {
	ASSERT_TRUE(debug().start_log().ok());
	// Read directly instead of through lines_of, because this must prove that start_log created
	// the file and left it empty.
	EXPECT_EQ(engine::files::read_text(debug().log_path()), "");
	EXPECT_TRUE(debug().log_data("wave 1 ended"));
	EXPECT_TRUE(debug().log_data("pack tidewrack loaded"));
	EXPECT_EQ(lines_of(debug().log_path()), (std::vector<std::string>{"wave 1 ended", "pack tidewrack loaded"}));

	// A new program start begins an empty log.
	ASSERT_TRUE(debug().start_log().ok());
	EXPECT_TRUE(lines_of(debug().log_path()).empty());
}

TEST_F(DebugServiceTest, AMissingLogCostsAMessageNotTheGame) {
	engine::LogCapture log;
	// start_log has not run in this test, so there is no file to append to. Both writers report
	// that with false and leave the caller running.
	EXPECT_FALSE(debug().log_data("lost"));
	EXPECT_FALSE(debug().log_run_info());
	EXPECT_TRUE(log.contains(
			"Could not open the file " + debug().log_path().string() + ". Aborting save operation. Error code: 2"));
	EXPECT_FALSE(engine::files::exists(debug().log_path())); // not made anew behind the progress store's back

	ASSERT_TRUE(debug().start_log().ok());
	// Removing the file after a good start shows that the file is looked for at the time of
	// writing; an earlier successful start_log does not make later writes succeed.
	ASSERT_TRUE(engine::files::remove(debug().log_path()).ok());
	EXPECT_FALSE(debug().log_data("after removal"));
}

TEST_F(DebugServiceTest, RunBlockDescribesEveryPlayer) {
	ASSERT_TRUE(debug().start_log().ok());
	game::RunData& run = game::run_data();
	run.reset();
	run.set_player_count(2);
	run.current_wave = 7;
	run.current_difficulty = 3;
	run.bonus_gold = 12;
	run.add_character(entry("character_brawler"), 0);
	run.add_weapon(entry("weapon_knife_1"), 0);
	run.add_weapon(entry("weapon_wand_2"), 0);
	// Gold is set for the second player alone, so the block must read it per player: 30 for player
	// 0 and 55 for player 1.
	run.players_data[1].gold = 55;

	ASSERT_TRUE(debug().log_run_info());
	const std::vector<std::string> lines = lines_of(debug().log_path());
	// One header, two blocks of ten lines and one footer make 22. Player 0 fills indexes 1 to 10
	// and player 1 fills 11 to 20, so player 1's gold, the seventh line of a block, is at 11 + 6 =
	// 17.
	ASSERT_EQ(lines.size(), 22u);
	EXPECT_EQ(lines.front(), "--Run Data--");
	EXPECT_EQ(lines.back(), "--Run Data end--");
	// The character is listed among the items as well. Every listed id is followed by a comma and
	// a space, the last one too, so an empty list leaves just the label.
	const std::vector<std::string> first = {"** Player 0", "Character: character_brawler", "Wave: 7", "Danger: 3",
			"Level ups: 0", "Consumables: 0", "Gold: 30", "Bonus Gold: 12", "Items: character_brawler, ",
			"Weapons: weapon_knife_1, weapon_wand_2, "};
	EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 11), first);
	EXPECT_EQ(lines[11], "** Player 1");
	EXPECT_EQ(lines[12], "Character: ");
	EXPECT_EQ(lines[17], "Gold: 55");
	EXPECT_EQ(lines[19], "Items: ");
	EXPECT_EQ(lines[20], "Weapons: ");
}

TEST_F(DebugServiceTest, RunBlockCountsLevelUpsAndConsumablesPerPlayer) {
	ASSERT_TRUE(debug().start_log().ok());
	game::run_data().reset();
	game::run_data().set_player_count(2);
	ASSERT_TRUE(debug().log_data("before"));
	// Lists shorter than the player count count 0 for the rest.
	ASSERT_TRUE(
			debug().log_run_info({engine::VariantList{1, 2, 3}}, {engine::VariantList{}, engine::VariantList{"a"}}));
	const std::vector<std::string> lines = lines_of(debug().log_path());
	// The line "before" moves the block down by one: 1 + 22 = 23 lines, with player 0's title at
	// index 2 and player 1's at 12. Level ups stand four lines below a title and consumables five.
	ASSERT_EQ(lines.size(), 23u);
	EXPECT_EQ(lines[0], "before");
	// The number is the length of the player's list, not the sum of its values: {1, 2, 3} gives 3.
	// Player 1 has no level-up list at all and gets 0.
	EXPECT_EQ(lines[6], "Level ups: 3");
	EXPECT_EQ(lines[7], "Consumables: 0");
	EXPECT_EQ(lines[16], "Level ups: 0");
	EXPECT_EQ(lines[17], "Consumables: 1");
}

TEST_F(DebugServiceTest, EngineLogLinesReachTheFileWhileTheSinkIsInstalled) {
	ASSERT_TRUE(debug().start_log().ok());
	engine::LogCapture quiet;
	debug().install_log_sink();
	// A second installation that took effect would write the warning twice, and the single removal
	// below would leave one sink behind.
	debug().install_log_sink(); // once only
	engine::log_warning("Spawner: no free spot");
	debug().remove_log_sink();
	engine::log_warning("Spawner: after removal");
	EXPECT_EQ(lines_of(debug().log_path()), (std::vector<std::string>{"WARNING: Spawner: no free spot"}));

	// With the file gone, the sink stays quiet instead of feeding on its own errors.
	ASSERT_TRUE(engine::files::remove(debug().log_path()).ok());
	debug().install_log_sink();
	// Clears the warnings captured so far, so the count below covers nothing but the error and
	// whatever the sink might add to it.
	quiet.clear();
	engine::log_error("Spawner: broken");
	// A sink that reported its failed write through the engine log would add a second line here
	// and be called again by its own message.
	EXPECT_EQ(quiet.lines().size(), 1u);
	debug().remove_log_sink();
	EXPECT_FALSE(debug().has_log_sink());
}

// A catalogue of two weapons, two items and one upgrade that records what it is asked to give.
class RecordingEquipment final : public DebugService::Equipment {
public:
	// The vector belongs to the fixture, so a test can still read the record after ownership of
	// this object has passed to the service.
	explicit RecordingEquipment(std::vector<std::string>& given) : _given(given) {}
	std::vector<std::shared_ptr<game::RunEntry>> all_weapons() const override { return {entry("w_a"), entry("w_b")}; }
	std::vector<std::shared_ptr<game::RunEntry>> all_items() const override { return {entry("i_a"), entry("i_b")}; }
	std::vector<std::shared_ptr<game::RunEntry>> all_upgrades() const override { return {entry("u_a")}; }
	// Accepts any id with the right prefix, not just the catalogue's own. Tests can thus list
	// "w_knife" and tell it apart from "w_a" and "w_b", which come from all_weapons; other ids
	// give null, as an unknown entry.
	std::shared_ptr<game::RunEntry> find_weapon(std::string_view id) const override {
		return id.substr(0, 2) == "w_" ? entry(std::string(id)) : nullptr;
	}
	std::shared_ptr<game::RunEntry> find_item(std::string_view id) const override {
		return id.substr(0, 2) == "i_" ? entry(std::string(id)) : nullptr;
	}
	// Returns a new entry with a marked id, so the record shows whether an entry was cursed before
	// it was given.
	std::shared_ptr<game::RunEntry> curse(std::shared_ptr<game::RunEntry> e, int) const override {
		return entry("cursed_" + e->my_id);
	}
	void add_weapon(std::shared_ptr<game::RunEntry> weapon, int p) override {
		// The player index comes first, as in "0 w_a", which lets one list check both the receiver
		// and the order.
		_given.push_back(std::to_string(p) + " " + weapon->my_id);
	}
	void add_item(std::shared_ptr<game::RunEntry> item, int p) override {
		_given.push_back(std::to_string(p) + " " + item->my_id);
	}
	void remove_all_weapons(int p) override { _given.push_back(std::to_string(p) + " remove"); }

private:
	std::vector<std::string>& _given;
};

class DebugEquipmentTest : public DebugServiceTest {
protected:
	void SetUp() override {
		// The base set-up resets the services, so it has to run before the recorder is installed.
		DebugServiceTest::SetUp();
		debug().set_equipment(std::make_unique<RecordingEquipment>(given));
	}
	// Spawns the players in index order, wave by wave, without announcing a new run; all waves of
	// one call share the same guards.
	void spawn_waves(int waves, int players = 1) {
		for (int w = 0; w < waves; ++w) {
			for (int p = 0; p < players; ++p) {
				debug().handle_player_spawn_debug_options(p);
			}
		}
	}
	std::vector<std::string> given;
};

TEST_F(DebugEquipmentTest, DefaultsGiveNothing) {
	spawn_waves(3, 4);
	EXPECT_TRUE(given.empty());
}

TEST_F(DebugEquipmentTest, ListedEntriesComeOncePerRunAndAgainInTheNext) {
	debug().flags.debug_weapons = {"w_knife", "w_wand"};
	debug().flags.debug_items = {"i_helmet", "nonsense"};
	engine::LogCapture log;
	spawn_waves(4, 2);
	// Four waves give each player the list once, weapons before items. The guards are per player,
	// so player 0 being served does not block player 1.
	EXPECT_EQ(given,
			(std::vector<std::string>{"0 w_knife", "0 w_wand", "0 i_helmet", "1 w_knife", "1 w_wand", "1 i_helmet"}));
	EXPECT_TRUE(log.contains("no item 'nonsense'"));
	given.clear();
	debug().reset_for_new_run();
	spawn_waves(2);
	EXPECT_EQ(given, (std::vector<std::string>{"0 w_knife", "0 w_wand", "0 i_helmet"}));
}

TEST_F(DebugEquipmentTest, TheWholeCatalogueWinsOverTheList) {
	debug().flags.add_all_weapons = true;
	debug().flags.debug_weapons = {"w_knife"};
	debug().flags.remove_starting_weapons = true;
	spawn_waves(3);
	// The starting weapons go first; removing them later would take the debug weapons too.
	// "w_knife" is absent because the full catalogue replaces the list, and three spawns still
	// give one round.
	EXPECT_EQ(given, (std::vector<std::string>{"0 remove", "0 w_a", "0 w_b"}));
}

TEST_F(DebugEquipmentTest, CursingAppliesToEverythingTheFlagsGive) {
	debug().flags.add_all_items = true;
	debug().flags.curse_debug_items_and_weapons = true;
	spawn_waves(1);
	EXPECT_EQ(given, (std::vector<std::string>{"0 cursed_i_a", "0 cursed_i_b"}));
}

TEST_F(DebugEquipmentTest, RandomEquipmentComesAtEverySpawn) {
	debug().flags.randomize_equipment = true;
	spawn_waves(2);
	// No guard applies to random equipment: each spawn gives 46 entries, so two give 92. Indexes 0
	// to 5 are weapons, 6 to 15 items and 16 to 45 upgrades.
	ASSERT_EQ(given.size(), 2u * (6 + 10 + 30));
	// Six of one weapon first, then ten items, then thirty upgrades.
	for (int i = 1; i < 6; ++i) {
		EXPECT_EQ(given[static_cast<std::size_t>(i)], given[0]);
	}
	// The draw is random, so only the kind is compared. The upgrade can be named in full because
	// the catalogue has just one.
	EXPECT_EQ(given[0].substr(0, 4), "0 w_");
	EXPECT_EQ(given[6].substr(0, 4), "0 i_");
	EXPECT_EQ(given[16], "0 u_a");
}

TEST_F(DebugEquipmentTest, AnUnknownPlayerIsRefused) {
	debug().flags.add_all_items = true;
	engine::LogCapture log;
	// Valid players are 0 to 3, so 4 is the first index past the end. A flag that gives items is
	// on, so an accepted index would show up in the record.
	debug().handle_player_spawn_debug_options(4);
	debug().handle_player_spawn_debug_options(-1);
	EXPECT_TRUE(given.empty());
	EXPECT_TRUE(log.contains("no player 4"));
}

} // namespace
