/*
 * Covers the shared helper rules: stat totals and conversions, seeded selection, number and label
 * text, map edges, target search, and adding nodes to the shown scene. Most tests write straight
 * into player 0's effects or the service layers and then read the result back through Utils. The
 * base fixture renews the services and the run for each test, and the scene fixture adds a live
 * tree and a resource loader on top. Tests outside the fixtures use static helpers or set up the
 * project settings themselves.
 */
#include "game/singletons/utils.h"

#include "game/singletons/debug_flags.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/progress_store.h"
#include "game/singletons/run_catalogue.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/project_settings.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/ui/control.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::Direction;
using game::StatConversion;
using game::Utils;

class UtilsTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		// The rules read the plain lists of the stand-in catalogue that the tests fill.
		game::services().set_catalogue(std::make_unique<game::RunCatalogue>());
		game::run_data().reset();
	}
	Utils& utils() { return game::utils(); }
	game::RunData& run() { return game::run_data(); }
	engine::VariantMap& effects() { return run().get_player_effects(0); }
};

TEST_F(UtilsTest, FullStatSumsThePermanentTemporaryAndLinkedLayersWithTheGain) {
	effects()["stat_armor"] = 4;
	game::services().temp_stats().add_stat("stat_armor", 2, 0);
	game::services().linked_stats().add_stat("stat_armor", 1, 0);
	EXPECT_DOUBLE_EQ(utils().get_stat("stat_armor", 0), 7.0);
	effects()["gain_stat_armor"] = 100;
	// The layers are summed before the gain applies: (4 + 2 + 1) doubled is 14.
	EXPECT_DOUBLE_EQ(utils().get_stat("stat_armor", 0), 14.0);
	// The placeholder player reads only its own dictionary.
	game::services().temp_stats().player_stats[0]["stat_luck"] = 5;
	EXPECT_DOUBLE_EQ(utils().get_stat("stat_armor", game::RunData::DUMMY_PLAYER_INDEX), 0.0);

	run().set_player_count(2);
	run().get_player_effects(1)["stat_armor"] = 6;
	// Player 1 has 6 and no gain of its own, so the sum is 14 + 6 and the average is half of that.
	EXPECT_DOUBLE_EQ(utils().sum_all_player_stats("stat_armor"), 20.0);
	EXPECT_DOUBLE_EQ(utils().average_all_player_stats("stat_armor"), 10.0);
}

TEST_F(UtilsTest, TemporaryLayerResetsToEveryStatAtZero) {
	game::TempStats& temp = game::services().temp_stats();
	temp.add_stat("stat_speed", 5, 1);
	temp.reset_player(1);
	EXPECT_DOUBLE_EQ(temp.get_stat("stat_speed", 1), 0.0);
	EXPECT_DOUBLE_EQ(temp.get_stat("STAT_SPEED", 1), 0.0); // exact names only
	// A reset counts as a change, so the player is still due for a stats update.
	EXPECT_TRUE(temp.are_player_stats_dirty[1]);
}

TEST_F(UtilsTest, ChanceRollsAtZeroNeverAndAtOneAlwaysSucceed) {
	// Several seeds and many rolls, because a wrong comparison at the bounds would show up only on
	// rare draws.
	for (std::uint64_t seed : {1ULL, 7ULL, 12345ULL}) {
		engine::global_rng().seed(seed);
		for (int i = 0; i < 200; ++i) {
			ASSERT_FALSE(Utils::get_chance_success(0.0));
			ASSERT_TRUE(Utils::get_chance_success(1.0));
		}
	}
}

TEST_F(UtilsTest, SelectionsComeFromTheServiceGeneratorAndReplayWithItsSeed) {
	const std::vector<int> pool = {1, 2, 3, 4, 5, 6, 7, 8};
	auto draw = [&] {
		std::vector<int> drawn;
		for (int i = 0; i < 20; ++i) {
			drawn.push_back(*utils().get_rand_element(pool));
			drawn.push_back(static_cast<int>(utils().randi_range(-3, 3)));
		}
		return drawn;
	};
	// Only this generator is seeded for the selections. Between the two draws the global one is
	// reseeded and used, and the second sequence must still equal the first.
	utils().rng().seed(99);
	const auto first = draw();
	engine::global_rng().seed(5); // chance rolls do not disturb selections
	(void)Utils::get_chance_success(0.5);
	utils().rng().seed(99);
	EXPECT_EQ(draw(), first);
	// An empty pool gives an empty optional, so callers have to check before they dereference.
	EXPECT_FALSE(utils().get_rand_element(std::vector<int>()).has_value());

	for (int i = 0; i < 100; ++i) {
		const engine::Vector2 moved = utils().get_random_offset_position({10.0, 10.0}, 3);
		ASSERT_GE(moved.x, 7.0);
		ASSERT_LE(moved.x, 13.0);
		// The offset is a whole number of at most 3 either way, so 10 can only become 7, 8 and so
		// on up to 13.
		ASSERT_EQ(moved.x, static_cast<int>(moved.x));
	}
	auto order = Utils::shuffled_range(5);
	// Sorting removes the random order and leaves the real check: each index from 0 to 4 appears
	// exactly once.
	std::sort(order.begin(), order.end());
	EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(UtilsTest, ConvertStatsTakesWholeChunks) {
	std::vector<std::string> stat_events;
	run().stat_added.connect(
			[&](std::string stat, int value, double, int) { stat_events.push_back(stat + "+" + std::to_string(value)); });
	int updates = 0;
	run().stats_updated.connect([&](int) { ++updates; });

	struct Case {
		const char* name;
		std::vector<StatConversion> conversions;
		bool permanent;
		int gold;
		long long max_hp;
		double temp_max_hp;
		double temp_armor;
		int updates;
	};
	// The first case takes 10% of 105, which is 10.5, and finds two whole chunks of 5 in it: 10
	// gold is spent and max HP goes from 10 to 12. In the second, 4 armor holds no chunk of 5, and
	// that ends the list before the gold entry is tried. The third turns two chunks of 2 armor
	// into 2 × 3 max HP, both booked in the temporary layer.
	const std::vector<Case> cases = {
			{"10% of 105 gold in chunks of 5", {{"materials", 5, "stat_max_hp", 1, 10.0}}, true, 95, 12, 0.0, 0.0, 1},
			{"no chunk stops the list",
					{{"stat_armor", 5, "stat_max_hp", 1, 100.0}, {"materials", 5, "stat_max_hp", 1, 100.0}}, true, 105, 10,
					0.0, 0.0, 0},
			{"temporary conversion", {{"stat_armor", 2, "stat_max_hp", 3, 100.0}}, false, 105, 10, 6.0, -4.0, 1},
			{"empty list", {}, true, 105, 10, 0.0, 0.0, 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		run().reset();
		run().players_data[0].gold = 105;
		effects()["stat_armor"] = 4;
		// Cleared after the setup, so only updates caused by the conversion are counted.
		updates = 0;
		utils().convert_stats(c.conversions, 0, c.permanent);
		EXPECT_EQ(run().get_player_gold(0), c.gold);
		EXPECT_EQ(effects().get("stat_max_hp").as_int(), c.max_hp);
		// Armor stays at 4 in the permanent dictionary even when it is spent, since a temporary
		// conversion books the loss as -4 in its own layer.
		EXPECT_EQ(effects().get("stat_armor").as_int(), 4);
		EXPECT_DOUBLE_EQ(game::services().temp_stats().get_stat("stat_max_hp", 0), c.temp_max_hp);
		EXPECT_DOUBLE_EQ(game::services().temp_stats().get_stat("stat_armor", 0), c.temp_armor);
		EXPECT_EQ(updates, c.updates);
	}
	// The events are collected over all cases; the empty list at the end adds none, so the last
	// one belongs to the temporary case.
	EXPECT_EQ(stat_events.back(), "stat_max_hp+6"); // the temporary gain is announced too
}

TEST_F(UtilsTest, ConvertStatsDividesByTheGainSoWhatIsSeenMatches) {
	effects()["stat_armor"] = 10;
	effects()["gain_stat_max_hp"] = 100; // every max HP gained counts double
	utils().convert_stats({{"stat_armor", 10, "stat_max_hp", 4, 100.0}}, 0);
	EXPECT_EQ(effects().get("stat_armor").as_int(), 0);
	EXPECT_EQ(effects().get("stat_max_hp").as_int(), 12); // 10 + 4 / 2
	// The stored gain is halved so that the visible total rises by the promised 4, from 20 to 24.
	EXPECT_DOUBLE_EQ(run().get_stat("stat_max_hp", 0), 24.0);
}

TEST_F(UtilsTest, CurseFactorCurve) {
	// The expected values fit 100 × curse / (curse + 50), so 150 gives 75. Without the cut at
	// zero, -50 would make the divisor zero. The second argument replaces the 100 as the upper
	// limit.
	EXPECT_DOUBLE_EQ(utils().get_curse_factor(0), 0.0);
	EXPECT_DOUBLE_EQ(utils().get_curse_factor(50), 50.0);
	EXPECT_DOUBLE_EQ(utils().get_curse_factor(150), 75.0);
	EXPECT_DOUBLE_EQ(utils().get_curse_factor(50, 1.0), 0.5);
	EXPECT_DOUBLE_EQ(utils().get_curse_factor(-60), 0.0); // below 0 counts as 0, never negative or infinite
	EXPECT_DOUBLE_EQ(utils().get_curse_factor(-50), 0.0);
	// The debug flag bypasses the curve, so even a curse of 1 gives the huge factor.
	game::services().debug_flags().always_curse = true;
	EXPECT_DOUBLE_EQ(utils().get_curse_factor(1), 99'999'999.0);
}

TEST_F(UtilsTest, EnemyScalingText) {
	EXPECT_EQ(utils().get_enemy_scaling_text(1.2, 1.0, 1.0, 0), " - 106%");
	EXPECT_EQ(utils().get_enemy_scaling_text(2.0, 1.0, 0.5, 0), " - 100%");
	// Three factors of exactly 1 leave the percentage out, so only the two markers remain.
	EXPECT_EQ(utils().get_enemy_scaling_text(1.0, 1.0, 1.0, 2, true), " - C - R2");
	EXPECT_EQ(utils().get_enemy_scaling_text(1.2, 1.0, 1.0, 0, false, false), "106%");
	// 0.57 × 100 is 56.99999... in reals; the percentage is still 57.
	EXPECT_EQ(utils().get_enemy_scaling_text(0.57, 0.57, 0.57, 0), " - 57%");
	// Rounding noise just below a whole number is absorbed, but a real fraction is still cut
	// toward zero, as -1.5 shows.
	EXPECT_EQ(Utils::whole_part(0.57 * 100.0), 57);
	EXPECT_EQ(Utils::whole_part(-1.5), -1);
}

TEST_F(UtilsTest, ScalingStatIconText) {
	game::services().catalogue().stats.push_back({"stat_test", false, false, "res://stat_test_small.png"});
	// The icon size follows the font setting: 18 is 15 × 1.2.
	game::services().progress_store().settings().font_size = 1.2;
	// The name is matched in any letter case, so the upper-case key finds the lower-case catalogue
	// entry and its icon.
	EXPECT_EQ(utils().get_scaling_stat_icon_text("STAT_TEST", 0.5),
			"[color=white]+50%[/color][img=18x18]res://stat_test_small.png[/img]");
	// The catalogue filled here has no entry for this stat, so the image tag is left out instead
	// of pointing at nothing. A value of zero also gets its own colour and no plus.
	EXPECT_EQ(utils().get_scaling_stat_icon_text("stat_luck", 0.0), "[color=#f6617c]0%[/color]");
	EXPECT_EQ(utils().get_scaling_stat_icon_text("stat_luck", 1.0, false), "[color=white]100%[/color]");
}

TEST_F(UtilsTest, NumbersInTexts) {
	EXPECT_EQ(Utils::real_to_text(0.25), "0.25");
	EXPECT_EQ(Utils::real_to_text(3.0), "3");
	// Six decimals are kept and trailing zeros dropped, so this rounds to zero and must not keep
	// its minus.
	EXPECT_EQ(Utils::real_to_text(-0.0000001), "0");
	EXPECT_EQ(Utils::real_to_text(1.23456789), "1.234568");
	EXPECT_EQ(Utils::text_to_whole("0.25"), 0);
	EXPECT_EQ(Utils::text_to_whole("-3"), -3);
	// Text that is not a number reads as 0, so a caller cannot tell it apart from a real "0".
	EXPECT_EQ(Utils::text_to_whole("abc"), 0);
	EXPECT_EQ(Utils::text_to_whole(""), 0);
}

TEST_F(UtilsTest, StatKeyRegistry) {
	EXPECT_TRUE(utils().is_stat_key("STAT_ARMOR"));
	EXPECT_TRUE(utils().is_stat_key("hp_cap"));
	EXPECT_FALSE(utils().is_stat_key("gain_stat_armor"));
	// Not a key yet: it becomes one only after the catalogue lists it and the registry is rebuilt
	// below.
	EXPECT_FALSE(utils().is_stat_key("stat_curse"));
	EXPECT_EQ(utils().get_primary_stat_keys().size(), 16u);

	game::services().catalogue().stats.push_back({"stat_curse", true, true, ""});
	effects()["stat_armor"] = 9;
	// Rebuilding the registry also recreates the players' dictionaries so that they hold the new
	// key, which wipes values such as the 9 armor set above.
	utils().reset_stat_keys();
	EXPECT_TRUE(utils().is_stat_key("stat_curse"));
	EXPECT_EQ(utils().get_primary_stat_keys().back(), "stat_curse");
	EXPECT_TRUE(effects().has("stat_curse"));
	EXPECT_EQ(effects().get("stat_armor").as_int(), 0); // every dictionary starts over
}

TEST_F(UtilsTest, StartupArgumentsSplitAtTheFirstEquals) {
	// Leading dashes are stripped and the rest is cut at the first equals sign, so the token keeps
	// its later ones. A repeated name keeps its last value, and an argument made only of dashes
	// ends up under the empty name.
	utils().set_command_line({"--a=1", "-b", "--a=2", "--token=x=y==", "---", "plain"});
	const auto args = utils().get_startup_arguments();
	EXPECT_EQ(args.at("a"), "2");
	EXPECT_EQ(args.at("b"), "");
	EXPECT_EQ(args.at("token"), "x=y==");
	EXPECT_EQ(args.at(""), "");
	EXPECT_EQ(args.at("plain"), "");
}

TEST_F(UtilsTest, MapEdgePositions) {
	const engine::Vector2 min{0.0, 0.0};
	const engine::Vector2 max{1000.0, 600.0};
	engine::global_rng().seed(3);
	// The last argument is the width of the border band: 300 and 500 are more than 64 from every
	// edge, so no direction applies.
	EXPECT_EQ(utils().get_direction_from_pos({500, 300}, min, max, 64), Direction::NONE);
	EXPECT_EQ(utils().get_direction_from_pos({30, 300}, min, max, 64), Direction::LEFT);
	EXPECT_EQ(utils().get_direction_from_pos({990, 300}, min, max, 64), Direction::RIGHT);
	EXPECT_EQ(utils().get_direction_from_pos({500, 10}, min, max, 64), Direction::TOP);
	EXPECT_EQ(utils().get_direction_from_pos({500, 590}, min, max, 64), Direction::BOTTOM);
	bool saw_top = false;
	bool saw_left = false;
	// The point lies in the top and the left band at once and the choice is random, so it is
	// repeated until both answers have surely had a chance to appear.
	for (int i = 0; i < 64; ++i) {
		const Direction corner = utils().get_direction_from_pos({10, 10}, min, max, 64);
		ASSERT_TRUE(corner == Direction::TOP || corner == Direction::LEFT);
		(corner == Direction::TOP ? saw_top : saw_left) = true;
	}
	EXPECT_TRUE(saw_top && saw_left);

	for (int i = 0; i < 50; ++i) {
		const engine::Vector2 top = utils().get_rand_pos_from_direction_at_distance(Direction::TOP, min, max, 64);
		// At a distance the position is exact on one axis and random on the other, where it also
		// keeps 64 clear of the corners: 1000 - 64 = 936.
		ASSERT_EQ(top.y, 64.0);
		ASSERT_GE(top.x, 64.0);
		ASSERT_LE(top.x, 936.0);
		const engine::Vector2 right = utils().get_rand_pos_from_direction_at_distance(Direction::RIGHT, min, max, 64);
		ASSERT_EQ(right.x, 936.0);
		const engine::Vector2 band = utils().get_rand_pos_from_direction_within_distance(Direction::BOTTOM, min, max, 100);
		// Within a distance the position may lie anywhere from 100 to 32 inside the bottom edge,
		// that is from 500 to 568. The 32 is kept from the sides as well.
		ASSERT_GE(band.y, 500.0);
		ASSERT_LE(band.y, 568.0);
		ASSERT_GE(band.x, 32.0);
		const engine::Vector2 any = utils().get_rand_pos_from_direction_within_distance(Direction::NONE, min, max, 100);
		// With no direction given, one of the four border bands is used, so a single matching axis
		// is enough.
		ASSERT_TRUE(any.x <= 100.0 || any.x >= 900.0 || any.y <= 100.0 || any.y >= 500.0);
	}
	EXPECT_EQ(utils().get_rand_pos_from_direction_at_distance(Direction::NONE, min, max, 64).x, 0.0);
}

TEST_F(UtilsTest, SmallRules) {
	EXPECT_TRUE(Utils::is_between(5, 5, 7));
	// The last argument excludes the bounds, so a value equal to the lower one no longer counts.
	EXPECT_FALSE(Utils::is_between(5, 5, 7, false));
	EXPECT_TRUE(Utils::is_between(6.9, 5, 6)); // cut to 6
	EXPECT_TRUE(Utils::is_facing_right(89.0));
	// Straight up or down is not facing right: -90 itself is already outside the range.
	EXPECT_FALSE(Utils::is_facing_right(-90.0));
	// Scales a time step by the tick rate, so one step at 60 ticks per second is 1.
	EXPECT_DOUBLE_EQ(utils().physics_one(1.0 / 60.0), 1.0);
	EXPECT_EQ(Utils::get_lang_key("fr"), "LANGUAGE_FR");
	engine::LogCapture log;
	// The setter only logs and leaves the value alone; the rate comes from the project settings.
	utils().set_physics_fps(30);
	EXPECT_TRUE(log.contains("physics_fps is readonly"));
	EXPECT_EQ(utils().physics_fps(), 60);

	const engine::VariantMap a = {{"keep", 1}, {"nested", engine::VariantMap{{"x", 1}, {"y", 2}}}, {"list", engine::VariantList{1}}};
	const engine::VariantMap b = {{"nested", engine::VariantMap{{"y", 3}}}, {"list", engine::VariantList{2}}, {"new", true}};
	// The second map wins on shared keys. Nested maps are merged key by key, so x survives and y
	// becomes 3, while a list is replaced as a whole.
	const engine::VariantMap merged = Utils::merge_dictionaries(a, b);
	EXPECT_EQ(merged.get("keep"), engine::Variant(1));
	EXPECT_EQ(merged.get("nested"), engine::Variant(engine::VariantMap{{"x", 1}, {"y", 3}}));
	EXPECT_EQ(merged.get("list"), engine::Variant(engine::VariantList{2}));
	EXPECT_EQ(merged.get("new"), engine::Variant(true));
}

// The node has no parent yet, so its local position is also its global one.
std::unique_ptr<engine::Node2D> node_at(double x, double y, std::string name = "Target") {
	auto node = std::make_unique<engine::Node2D>();
	node->set_name(name);
	node->set_position({x, y});
	return node;
}

TEST(UtilsNearest, KeepsTheNearestWithinTheWholeNumberRange) {
	auto a = node_at(5.5, 0, "A");   // 5.5 counts as 5
	auto b = node_at(0, -3.9, "B");  // 3.9 counts as 3
	auto c = node_at(-3.9, 0, "C");  // ties with B
	auto d = node_at(100, 0, "D");
	// The null entry must be skipped without ending the search. B stands before C because list
	// order settles their tie.
	const std::vector<engine::Node2D*> targets = {a.get(), nullptr, b.get(), c.get(), d.get()};
	const struct {
		double min_distance;
		double max_range;
		const char* expected; // null: nothing qualifies
	} cases[] = {
			{0, 99'999'999, "B"}, // the earlier of two equally near
			{4, 99'999'999, "A"},
			{5, 5, "A"},          // 5.5 is cut to 5, inside [5, 5]
			{6, 99, nullptr},
			{6, 100, "D"},
			{0, 2, nullptr},
	};
	for (const auto& c_ : cases) {
		SCOPED_TRACE(std::to_string(c_.min_distance) + ".." + std::to_string(c_.max_range));
		const auto nearest = Utils::get_nearest(targets, {0, 0}, c_.min_distance, c_.max_range);
		if (!c_.expected) {
			EXPECT_FALSE(nearest.has_value());
			continue;
		}
		ASSERT_TRUE(nearest.has_value());
		EXPECT_EQ(nearest->target->get_name(), c_.expected);
		// Cutting to whole numbers serves only the range check and the comparison. The returned
		// distance is the real one, such as 5.5 for A.
		EXPECT_DOUBLE_EQ(nearest->distance, nearest->target->get_global_position().length());
	}
	EXPECT_FALSE(Utils::get_nearest(std::vector<engine::Node2D*>{}, {0, 0}).has_value());
}

TEST(UtilsNearest, HandlesToFreedNodesAreSkipped) {
	auto near = node_at(1, 0, "Near");
	auto far = node_at(9, 0, "Far");
	// Handles notice when their node is freed, which raw pointers cannot. The last one was never
	// set and has to be skipped in the same way.
	std::vector<engine::NodeRef<engine::Node2D>> targets = {near.get(), far.get(), {}};
	near.reset(); // freed while still listed
	const auto nearest = Utils::get_nearest(targets, {0, 0});
	ASSERT_TRUE(nearest.has_value());
	EXPECT_EQ(nearest->target->get_name(), "Far");
	far.reset();
	EXPECT_FALSE(Utils::get_nearest(targets, {0, 0}).has_value());
}

class UtilsSceneTest : public UtilsTest {
protected:
	void SetUp() override {
		UtilsTest::SetUp();
		engine::register_core_types();
		// The scene sits away from the origin on purpose: a node placed by local position would be
		// off by (100, 50), and the tests would notice.
		auto& scene = tree.root().add_child(node_at(100, 50, "Main"));
		tree.set_current_scene(&scene);
		main = &scene;
		game::services().attach_scene_tree(&tree);
		game::services().attach_resource_loader(&loader);
	}
	// The services hold plain pointers to the tree and the loader, so both are detached before the
	// members behind them are destroyed.
	void TearDown() override {
		game::services().attach_scene_tree(nullptr);
		game::services().attach_resource_loader(nullptr);
	}
	engine::SceneTree tree;
	test::TempDir dir;
	// Declared after the directory because it is built from that path and members are initialised
	// in order.
	engine::ResourceLoader loader{dir.path()};
	// Not owned here; the tree owns the node and this pointer is valid as long as the scene stays
	// in it.
	engine::Node2D* main = nullptr;
};

TEST_F(UtilsSceneTest, InstancesGoUnderTheShownSceneAtTheGivenPlace) {
	EXPECT_EQ(utils().get_scene_node(), main);

	engine::Node* added = utils().add_on_main(node_at(0, 0, "Spark"), {10, 20});
	ASSERT_NE(added, nullptr);
	EXPECT_EQ(added->get_parent(), main);
	// The given place is a global one, so the node ends at (10, 20) although its parent is at
	// (100, 50).
	EXPECT_EQ(dynamic_cast<engine::Node2D*>(added)->get_global_position(), engine::Vector2(10, 20));

	auto control = std::make_unique<engine::Control>();
	engine::Node* label = utils().add_on_main(std::move(control), {30, 40});
	ASSERT_NE(label, nullptr);
	EXPECT_EQ(dynamic_cast<engine::Control*>(label)->get_global_position(), engine::Vector2(30, 40));

	dir.write("scenes/puff.json", R"({"type": "PackedScene", "root": {"class": "Node2D", "name": "Puff",
		"children": [{"class": "Node2D", "name": "Smoke", "properties": {"position": [2, 0]}}]}})");
	engine::Node* puff = utils().instance_scene_on_main("scenes/puff.json", {-5, 5});
	ASSERT_NE(puff, nullptr);
	EXPECT_EQ(puff->get_parent(), main);
	// The child keeps its own offset inside the instanced scene: -5 + 2 gives -3.
	EXPECT_EQ(puff->get_node<engine::Node2D>("Smoke")->get_global_position(), engine::Vector2(-3, 5));
}

TEST_F(UtilsSceneTest, InstancingRefusesWithoutASceneOrAFile) {
	engine::LogCapture log;
	// A missing file and a scene that holds no data are both refused with a null result, so
	// callers must check what they get back.
	EXPECT_EQ(utils().instance_scene_on_main("scenes/missing.json", {0, 0}), nullptr);
	EXPECT_EQ(utils().instance_scene_on_main(engine::PackedScene(), {0, 0}), nullptr);
	EXPECT_TRUE(log.contains("never loaded"));

	game::services().attach_scene_tree(nullptr);
	EXPECT_EQ(utils().get_scene_node(), nullptr);
	// The node was handed over by value, so a refusal also means that the caller no longer has it.
	EXPECT_EQ(utils().add_on_main(node_at(0, 0, "Orphan"), {0, 0}), nullptr);
	EXPECT_TRUE(log.contains("no scene shown to add 'Orphan'"));
	game::services().attach_resource_loader(nullptr);
	EXPECT_EQ(utils().instance_scene_on_main("scenes/puff.json", {0, 0}), nullptr);
	EXPECT_TRUE(log.contains("no resource loader"));
}

TEST_F(UtilsSceneTest, FilterOutFreedObjectsKeepsTheLivingInOrder) {
	std::vector<engine::Node2D*> nodes;
	for (const char* name : {"A", "B", "C", "D"}) {
		nodes.push_back(&main->add_child(node_at(0, 0, name)));
	}
	std::vector<engine::NodeRef<engine::Node2D>> refs(nodes.begin(), nodes.end());
	// B is really gone after the step, whereas D is only marked and still exists. The filter has
	// to drop both.
	nodes[1]->queue_free();
	tree.step(1.0 / 60.0); // B is gone
	nodes[3]->queue_free(); // D goes at the end of this frame

	const auto kept = Utils::filter_out_freed_objects(refs);
	ASSERT_EQ(kept.size(), 2u);
	EXPECT_EQ(kept[0].get()->get_name(), "A");
	EXPECT_EQ(kept[1].get()->get_name(), "C");

	// Null stands in B's place because its raw pointer dangles by now and must not be read. D can
	// be listed, since it exists until the frame ends.
	const std::vector<engine::Node2D*> raw = {nodes[0], nullptr, nodes[2], nodes[3]};
	EXPECT_EQ(Utils::filter_out_freed_objects(raw), (std::vector<engine::Node2D*>{nodes[0], nodes[2]}));
}

// Counts its own callbacks, to see them switched off.
class Busy final : public engine::Node2D {
	ENGINE_NODE(Busy, engine::Node2D)
public:
	int ticks = 0;

protected:
	void _process(double) { ++ticks; }
	void _physics_process(double) { ++ticks; }
	// The input callbacks do nothing; they are there so that the node has input handling to switch
	// off.
	void _input(engine::InputEvent&) {}
	void _unhandled_input(engine::InputEvent&) {}
};

TEST_F(UtilsSceneTest, DisabledNodesStopEveryCallbackAndHide) {
	auto& weapons = main->add_child(std::make_unique<Busy>());
	auto& gun = weapons.add_child(std::make_unique<Busy>());
	auto& sight = gun.add_child(std::make_unique<Busy>());
	tree.step(1.0 / 60.0);
	// Shows that the innermost node was running, without which an unchanged count below would
	// prove nothing.
	ASSERT_GT(sight.ticks, 0);

	// Called on the top node only, so the later checks on gun and sight show that it reaches the
	// whole branch.
	Utils::disable_node(weapons);
	const int before = sight.ticks + gun.ticks + weapons.ticks;
	tree.step(1.0 / 60.0);
	EXPECT_EQ(sight.ticks + gun.ticks + weapons.ticks, before);
	EXPECT_FALSE(weapons.is_visible());
	// The flag on this node is not what is tested; it is hidden because an ancestor is.
	EXPECT_FALSE(sight.is_visible_in_tree());
	for (engine::Node* node : std::vector<engine::Node*>{&weapons, &gun, &sight}) {
		EXPECT_FALSE(node->is_processing());
		EXPECT_FALSE(node->is_physics_processing());
		EXPECT_FALSE(node->is_processing_input());
		EXPECT_FALSE(node->is_processing_unhandled_input());
	}
}

TEST_F(UtilsTest, EffectDistanceIsAQuarterOfTheImageWidth) {
	engine::Sprite2D sprite;
	sprite.set_texture("units/slime.png");
	// Sizes come from a function supplied from outside, and until one is set every width counts as
	// 0.
	EXPECT_DOUBLE_EQ(utils().get_effect_distance(&sprite), 0.0); // no image reader yet

	utils().set_texture_size_source([](const engine::TextureRef& texture) {
		return texture.path() == "units/slime.png" ? engine::Vector2(150, 40) : engine::Vector2();
	});
	// The width of 150 divided by 4; the height plays no part.
	EXPECT_DOUBLE_EQ(utils().get_effect_distance(&sprite), 37.5);
	sprite.hframes = 3; // a sheet: still the whole image
	EXPECT_DOUBLE_EQ(utils().get_effect_distance(&sprite), 37.5);
	EXPECT_DOUBLE_EQ(utils().get_effect_distance(nullptr), 0.0);
	EXPECT_DOUBLE_EQ(utils().get_effect_distance(engine::TextureRef()), 0.0);
	// The reader answers with an empty size for an unknown image, which gives a distance of 0.
	EXPECT_DOUBLE_EQ(utils().get_effect_distance(engine::TextureRef("units/unknown.png")), 0.0);
}

TEST(UtilsProject, WindowSizeIsReadOnceAndTheTickRateFollowsTheSettings) {
	engine::ProjectSettings& project = engine::ProjectSettings::get();
	// The project settings are shared by the whole process, so they are copied here and put back
	// at the end for the tests that follow.
	const engine::ProjectSettings saved = project;
	project.base_width = 1280;
	project.base_height = 720;
	project.physics_ticks_per_second = 50;
	// The services are renewed after the settings change, because Utils takes the window size when
	// it is created.
	game::Services::reset_for_tests();
	Utils& utils = game::utils();
	project.base_width = 640;
	// The later change to 640 is not seen, while the tick rate below is read afresh on each call.
	EXPECT_EQ(utils.project_width, 1280);
	EXPECT_EQ(utils.project_height, 720);
	EXPECT_EQ(utils.physics_fps(), 50);
	EXPECT_DOUBLE_EQ(utils.physics_one(0.1), 5.0);
	project.physics_ticks_per_second = 0;
	// A tick rate of zero falls back to 60, so time steps are not scaled down to nothing.
	EXPECT_EQ(utils.physics_fps(), 60);
	project = saved;

	ASSERT_NE(utils.projectile_outline_shadermat, nullptr);
	EXPECT_TRUE(utils.projectile_outline_shadermat->has_outlines());
	// Drops the Utils that still holds the 1280 by 720 size, now that the saved settings are back.
	game::Services::reset_for_tests();
}

} // namespace
