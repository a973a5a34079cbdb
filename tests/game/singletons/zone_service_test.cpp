/*
 * Checks how the zone service hands out wave data and picks random points on the map, first on
 * small made-up zones and then on the real content. A wave inside the zone's list comes back as a
 * copy, a later one reuses a listed entry with more enemies and extra groups, and bait groups go
 * on last. Random points depend on the map bounds held by the service, which a test sets through
 * `set_current_zone` or writes directly. Service and run data are shared state, so the main
 * fixture rebuilds them before a test. The closing test reads group templates from files.
 */
#include "game/singletons/zone_service.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_unit_data.h"
#include "game/zones/zone_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

#include "engine/core/log.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using game::WaveData;
using game::WaveGroupData;
using game::WaveUnitData;
using game::ZoneData;
using game::ZoneService;

bool contains(const std::vector<std::string>& list, const std::string& value) {
	return std::find(list.begin(), list.end(), value) != list.end();
}

// A zone of `nb_waves` waves: wave w lasts 30 + w seconds, caps 100 + w
// enemies and has one group of its own; plus one group and one unit template.
class ZoneServiceTest : public ::testing::Test {
protected:
	// Some tests call this again halfway to return to the starting state, so whatever they alter
	// has to be reset here. It leaves the service without a current zone, which one test relies
	// on.
	void SetUp() override {
		game::Services::reset_for_tests();
		game::run_data().reset();
		// Both generators are seeded, so the sampling tests see the same draws on each run.
		engine::global_rng().seed(7);
		game::utils().rng().seed(11);
		zones().zones = {make_zone(0, 20)};

		// The values set on these templates are not among those the service fills in, so the
		// endless wave test can tell that they survive the copying.
		auto group = std::make_shared<WaveGroupData>();
		group->repeating = 5;
		group->min_difficulty = 2;
		auto unit = std::make_shared<WaveUnitData>();
		unit->additional_min_distance_from_player = 50.0;
		zones().endless_groups = {group};
		zones().endless_unit_groups = {unit};
		zones().extra_enemy_scenes = {"enemies/bait_fish"};
	}

	// Wave w sits at index w - 1. Duration and enemy cap rise with w, so a test can tell which
	// entry was copied: a cap of 111 means wave 11. With `nb_waves` 0 the zone has no waves at
	// all.
	static std::shared_ptr<ZoneData> make_zone(int id, int nb_waves) {
		auto zone = std::make_shared<ZoneData>();
		zone->my_id = id;
		zone->endless_enemy_scenes = {"enemies/a", "enemies/b"};
		for (int w = 1; w <= nb_waves; ++w) {
			auto wave = std::make_shared<WaveData>();
			wave->wave_duration = 30 + w;
			wave->max_enemies = 100 + w;
			wave->groups_data = {std::make_shared<WaveGroupData>()};
			zone->waves_data.push_back(wave);
		}
		return zone;
	}

	static ZoneService& zones() { return game::zone_service(); }
	static game::RunData& run() { return game::run_data(); }

	// The player must already exist, so raise the player count before using index 1. Baits are
	// added to those already held, while the flag is overwritten.
	void give_baits(int player_index, int count, bool upgraded) {
		run().get_player_effects(player_index).set("upgraded_baits", upgraded ? 1 : 0);
		for (int i = 0; i < count; ++i) {
			auto bait = std::make_shared<game::RunEntry>();
			bait->my_id = "item_bait";
			run().players_data[static_cast<std::size_t>(player_index)].items.push_back(bait);
		}
	}

	// The groups the service added after the wave's own ones.
	static std::vector<std::shared_ptr<WaveGroupData>> extra_groups(const WaveData& wave, std::size_t own = 1) {
		// The result points at the same group objects the wave holds. `own` must not exceed the
		// number of groups, or the range would start past its end.
		return {wave.groups_data.begin() + static_cast<std::ptrdiff_t>(own), wave.groups_data.end()};
	}
};

// ---- Wave data

TEST_F(ZoneServiceTest, NormalWaveIsACopyWithItsOwnGroupList) {
	const auto& original = zones().zones[0]->waves_data[4];
	auto wave = zones().get_wave_data(0, 5);
	ASSERT_TRUE(wave);
	EXPECT_NE(wave.get(), original.get());
	EXPECT_EQ(wave->wave_duration, 35);
	EXPECT_DOUBLE_EQ(wave->max_enemies, 105);
	ASSERT_EQ(wave->groups_data.size(), 1u);
	EXPECT_EQ(wave->groups_data[0], original->groups_data[0]); // the zone's own group, shared

	// Changing the copy shows that its list and fields are separate from the zone's. The group
	// objects inside are shared, so a caller may add groups, but a change within an existing one
	// would reach the zone.
	wave->groups_data.push_back(std::make_shared<WaveGroupData>());
	wave->max_enemies = 1;
	EXPECT_EQ(original->groups_data.size(), 1u);
	EXPECT_DOUBLE_EQ(original->max_enemies, 105);
	EXPECT_EQ(zones().get_wave_data(0, 20)->wave_duration, 50); // the last normal wave
}

// Past wave 20 the entries for waves 11 to 20 repeat: 21, 31 and 41 reuse 11, and 55 reuses 15.
// The factor follows the reused entry, 1.25 + 0.01 x its index, so wave 55 gets 115 x 1.39. The
// wave asked for sets the rest: 55 / 5 = 11 groups, and 55 / 25, cut to a whole number, a bonus of
// 2.
TEST_F(ZoneServiceTest, EndlessWavesReuseTheSecondTenWithMoreEnemiesAndExtraGroups) {
	struct Case {
		int wave;
		int reused; // wave number whose entry is copied
		double factor;
		int groups;
		// Raises the unit numbers: a bonus of 2 gives a minimum of 3 and a maximum of 5 or 6.
		int bonus;
	};
	const Case cases[] = {
			{21, 11, 1.35, 4, 0},
			{25, 15, 1.39, 5, 1},
			{30, 20, 1.44, 6, 1},
			{31, 11, 1.35, 6, 1},
			{41, 11, 1.35, 8, 1},
			{55, 15, 1.39, 11, 2},
	};
	const auto& templates = zones().endless_groups;
	for (const Case& c : cases) {
		SCOPED_TRACE("wave " + std::to_string(c.wave));
		auto wave = zones().get_wave_data(0, c.wave);
		ASSERT_TRUE(wave);
		const auto& reused = zones().zones[0]->waves_data[static_cast<std::size_t>(c.reused - 1)];
		EXPECT_NEAR(wave->max_enemies, (100 + c.reused) * c.factor, 1e-9);
		EXPECT_EQ(wave->wave_duration, 60);
		ASSERT_EQ(wave->groups_data.size(), 1u + static_cast<std::size_t>(c.groups));
		EXPECT_EQ(wave->groups_data[0], reused->groups_data[0]);
		EXPECT_EQ(reused->groups_data.size(), 1u); // the zone's wave is left alone

		const auto extra = extra_groups(*wave);
		for (std::size_t i = 0; i < extra.size(); ++i) {
			SCOPED_TRACE("group " + std::to_string(i));
			const WaveGroupData& group = *extra[i];
			EXPECT_NE(&group, templates[0].get());
			// The starts are spaced evenly over a span of 50, with fractions cut off: four groups
			// come at 1, 13, 26 and 38.
			EXPECT_EQ(group.spawn_timing, static_cast<int>(std::floor(i * 50.0 / c.groups + 1.0)));
			EXPECT_GE(group.repeating_interval, 6);
			EXPECT_LE(group.repeating_interval, 8);
			// An area is either -1, which stands for the whole map, or a size drawn from 200 to
			// 300.
			EXPECT_TRUE(group.area == -1 || (group.area >= 200 && group.area <= 300)) << group.area;
			EXPECT_EQ(group.repeating, 5);      // kept from the template
			EXPECT_EQ(group.min_difficulty, 2); // kept from the template
			ASSERT_EQ(group.wave_units_data.size(), 1u);
			const WaveUnitData& unit = *group.wave_units_data[0];
			EXPECT_NE(&unit, zones().endless_unit_groups[0].get());
			EXPECT_TRUE(contains(zones().zones[0]->endless_enemy_scenes, unit.unit_scene)) << unit.unit_scene;
			EXPECT_EQ(unit.min_number, 1 + c.bonus);
			EXPECT_GE(unit.max_number, 1 + 2 * c.bonus);
			EXPECT_LE(unit.max_number, 2 + 2 * c.bonus);
			EXPECT_DOUBLE_EQ(unit.additional_min_distance_from_player, 50.0);
		}
	}
	// The templates must stay without units and scenes, since later waves are built from them
	// again.
	EXPECT_TRUE(templates[0]->wave_units_data.empty());
	EXPECT_TRUE(zones().endless_unit_groups[0]->unit_scene.empty());
}

// Over 400 groups, even odds give about 200 on an edge. Limits of 120 and 280 leave wide room for
// chance and still catch a draw that is stuck or badly lopsided.
TEST_F(ZoneServiceTest, ExtraGroupsDrawEdgesAreasAndIntervalsAcrossTheirRanges) {
	const auto groups = zones().get_additional_groups(400, 60, 1, std::vector<std::string>{"enemies/a"});
	ASSERT_EQ(groups.size(), 400u);
	int on_edge = 0;
	int whole_map = 0;
	// Indexed by the interval itself, so nine slots reach up to the largest one, 8.
	int interval_counts[9] = {};
	int max_numbers[2] = {};
	for (const auto& group : groups) {
		on_edge += group->spawn_edge_of_map ? 1 : 0;
		whole_map += group->area == -1 ? 1 : 0;
		interval_counts[group->repeating_interval]++;
		max_numbers[group->wave_units_data[0]->max_number - 3]++; // bonus 1: min 2, max 3 or 4
	}
	EXPECT_GT(on_edge, 120);
	EXPECT_LT(on_edge, 280);
	EXPECT_GT(whole_map, 120);
	EXPECT_LT(whole_map, 280);
	// 7 covers half the range, 6 and 8 a quarter each.
	EXPECT_GT(interval_counts[7], interval_counts[6]);
	EXPECT_GT(interval_counts[7], interval_counts[8]);
	// About 100 groups are expected at either end of the range, which makes 40 a loose lower
	// limit.
	EXPECT_GT(interval_counts[6], 40);
	EXPECT_GT(interval_counts[8], 40);
	EXPECT_GT(max_numbers[0], 100);
	EXPECT_GT(max_numbers[1], 100);
}

// A second request must not see the groups or the raised cap of the first, so the zone's entry for
// wave 11 still has its single group and a cap of 111.
TEST_F(ZoneServiceTest, AskingTwiceForAnEndlessWaveGivesTwoCopies) {
	auto first = zones().get_wave_data(0, 21);
	auto second = zones().get_wave_data(0, 21);
	ASSERT_EQ(first->groups_data.size(), 5u);
	ASSERT_EQ(second->groups_data.size(), 5u);
	EXPECT_NE(first.get(), second.get());
	// Index 0 is the zone's own group, which both copies share, so the comparison begins at 1.
	for (std::size_t i = 1; i < first->groups_data.size(); ++i) {
		EXPECT_NE(first->groups_data[i], second->groups_data[i]);
	}
	EXPECT_EQ(zones().zones[0]->waves_data[10]->groups_data.size(), 1u);
	EXPECT_DOUBLE_EQ(zones().zones[0]->waves_data[10]->max_enemies, 111);
}

// Ten baits make a group, and a smaller number still makes one: 25 give 2, 5 give 1 and 30 give 3.
// Starts are i x 50 / groups + 1 but not before 15, so three groups come at 15, 17 and 34. The
// minimum unit number rises along with the groups.
TEST_F(ZoneServiceTest, UpgradedBaitsAddGroupsOfTheBaitScenes) {
	struct Case {
		int baits;
		bool upgraded;
		std::vector<int> timings;
		int min_number;
	};
	const Case cases[] = {
			{25, true, {15, 26}, 2},
			{5, true, {15}, 1},
			{30, true, {15, 17, 34}, 3},
			{25, false, {}, 0},
			{0, true, {}, 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.baits) + (c.upgraded ? " upgraded" : " plain"));
		// Drops the items and the flag of the previous row, as the baits would otherwise add up.
		SetUp();
		run().set_player_count(2);
		// The baits go to the second player, which shows that holdings other than player 0's
		// count. The player count above has to be raised first.
		give_baits(1, c.baits, c.upgraded);
		auto wave = zones().get_wave_data(0, 3);
		ASSERT_TRUE(wave);
		const auto extra = extra_groups(*wave);
		ASSERT_EQ(extra.size(), c.timings.size());
		for (std::size_t i = 0; i < extra.size(); ++i) {
			EXPECT_EQ(extra[i]->spawn_timing, c.timings[i]);
			const WaveUnitData& unit = *extra[i]->wave_units_data[0];
			EXPECT_EQ(unit.unit_scene, "enemies/bait_fish");
			EXPECT_EQ(unit.min_number, c.min_number);
		}
	}
}

TEST_F(ZoneServiceTest, BaitGroupsComeAfterTheEndlessOnes) {
	give_baits(0, 10, true);
	auto wave = zones().get_wave_data(0, 21);
	// The zone's own group, then four for wave 21 and one for ten baits. Index 4 is therefore the
	// last endless group and index 5 the bait group.
	ASSERT_EQ(wave->groups_data.size(), 1u + 4u + 1u);
	EXPECT_TRUE(contains(zones().zones[0]->endless_enemy_scenes, wave->groups_data[4]->wave_units_data[0]->unit_scene));
	EXPECT_EQ(wave->groups_data[5]->wave_units_data[0]->unit_scene, "enemies/bait_fish");
}

// The current zone may still be the last run's (or none) when the wave
// scene asks for the next wave's data: endless groups use the asked zone's scenes.
TEST_F(ZoneServiceTest, EndlessGroupsDrawFromTheAskedZoneNotALeftoverCurrentZone) {
	auto other = make_zone(1, 20);
	other->endless_enemy_scenes = {"enemies/elsewhere"};
	zones().zones.push_back(other);
	zones().set_current_zone(zones().zones[0]);
	auto wave = zones().get_wave_data(1, 22);
	// The wave's own group has no units, so it has to be left out before unit 0 is read.
	for (const auto& group : extra_groups(*wave)) {
		EXPECT_EQ(group->wave_units_data[0]->unit_scene, "enemies/elsewhere");
	}
	// Called directly, the default scenes are the current zone's.
	for (const auto& group : zones().get_additional_groups(3)) {
		EXPECT_TRUE(contains(zones().zones[0]->endless_enemy_scenes, group->wave_units_data[0]->unit_scene));
	}
}

// A request that cannot be met answers null and logs one line. The five calls must therefore give
// exactly five lines, with no second report from a lookup made inside another.
TEST_F(ZoneServiceTest, BadRequestsAnswerNothingAndSaySo) {
	engine::LogCapture log;
	EXPECT_FALSE(zones().get_zone_data(3));
	EXPECT_FALSE(zones().get_zone_data(-1));
	EXPECT_FALSE(zones().get_wave_data(3, 1));
	EXPECT_FALSE(zones().get_wave_data(0, 0));
	// A zone without waves has no entry that an endless wave could reuse, so the request gets no
	// wave data.
	zones().zones.push_back(make_zone(1, 0));
	EXPECT_FALSE(zones().get_wave_data(1, 21));
	EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
					  [](const std::string& line) { return line.find("ZoneService: ") != std::string::npos; }),
			5);

	// No templates or no scenes: no groups, and an error, instead of groups without units.
	zones().endless_unit_groups.clear();
	EXPECT_TRUE(zones().get_additional_groups(3, 60, 0, std::vector<std::string>{"enemies/a"}).empty());
	EXPECT_TRUE(log.contains("no group or unit templates"));
	// Brings the templates back, so that the next refusal is about the missing scenes. The log
	// capture carries on, which is why the two checks look for different texts.
	SetUp();
	EXPECT_TRUE(zones().get_additional_groups(3).empty()); // no current zone, so no scenes
	EXPECT_TRUE(log.contains("no enemy scenes"));
	// Asking for zero groups with templates and scenes in place gives an empty list.
	EXPECT_TRUE(zones().get_additional_groups(0, 60, 0, std::vector<std::string>{"enemies/a"}).empty());
}

// The lookup goes by `my_id` and not by position: id 2 sits at index 1, and id 1 finds nothing
// although index 1 exists.
TEST_F(ZoneServiceTest, ZoneIdsFindTheirZoneWhenTheListHasAGap) {
	zones().zones.push_back(make_zone(2, 20));
	EXPECT_EQ(zones().get_zone_data(0), zones().zones[0]);
	EXPECT_EQ(zones().get_zone_data(2), zones().zones[1]);
	engine::LogCapture log;
	EXPECT_FALSE(zones().get_zone_data(1));
}

// With five waves, wave 6 is already past the end, and the reused index wraps within the zone's
// list. Wave 6 takes index 0, 101 x 1.25 = 126.25, and wave 12 takes index 1, 102 x 1.26 = 128.52.
// Entries 11 to 20 do not exist here, so the usual block would run off the list.
TEST_F(ZoneServiceTest, AZoneShorterThanTheReusedBlockStaysInsideItsWaves) {
	zones().zones = {make_zone(0, 5)};
	for (int w = 6; w <= 12; ++w) {
		auto wave = zones().get_wave_data(0, w);
		ASSERT_TRUE(wave) << w;
		const int index = (w - 1) % 5;
		EXPECT_NEAR(wave->max_enemies, (101 + index) * (1.25 + 0.01 * index), 1e-9) << w;
	}
}

// ---- The map and random points

TEST_F(ZoneServiceTest, MapBoundsFollowTheCurrentZone) {
	EXPECT_EQ(zones().current_zone_max_position, Vector2(32 * 64, 24 * 64)); // a default zone before any wave
	// The size is changed on a copy, so the zone in the list keeps its own. One step of width or
	// height is 64 on the map: 40 x 64 = 2560 and 10 x 64 = 640.
	auto zone = std::make_shared<ZoneData>(*zones().zones[0]);
	zone->width = 40;
	zone->height = 10;
	zones().set_current_zone(zone);
	EXPECT_EQ(zones().current_zone, zone);
	EXPECT_EQ(zones().current_zone_min_position, Vector2(0, 0));
	EXPECT_EQ(zones().current_zone_max_position, Vector2(2560, 640));
	EXPECT_EQ(zones().get_map_center(), Vector2(1280, 320));
	const engine::Rect2 rect = zones().get_current_zone_rect();
	EXPECT_EQ(rect.position, Vector2(0, 0));
	EXPECT_EQ(rect.size, Vector2(2560, 640));
}

// The smallest box around the points added. It starts inside out, with low above high, so the
// first point sets all four limits; without points it stays that way.
struct Bounds {
	Vector2 low{1e9, 1e9};
	Vector2 high{-1e9, -1e9};
	void add(Vector2 p) {
		low = Vector2(std::min(low.x, p.x), std::min(low.y, p.y));
		high = Vector2(std::max(high.x, p.x), std::max(high.y, p.y));
	}
};

// Calls `draw` `count` times and returns the box around the results. With 3000 draws the extremes
// come close to the true limits, so a test can check both that no point strays outside and that
// the range is filled.
template <class F>
Bounds sample(F draw, int count = 3000) {
	Bounds bounds;
	for (int i = 0; i < count; ++i) {
		bounds.add(draw());
	}
	return bounds;
}

TEST_F(ZoneServiceTest, RandomPointsKeepTheMarginFromTheEdges) {
	// The bound is written directly, as drawing a point needs no current zone. The default margin
	// of 64 then leaves 64 to 1984 across and 64 to 1472 down.
	zones().current_zone_max_position = Vector2(2048, 1536);
	const Bounds b = sample([] { return zones().get_rand_pos(); });
	EXPECT_GE(b.low.x, 64);
	EXPECT_GE(b.low.y, 64);
	EXPECT_LE(b.high.x, 2048 - 64);
	EXPECT_LE(b.high.y, 1536 - 64);
	// The whole allowed range is used.
	EXPECT_LT(b.low.x, 100);
	EXPECT_GT(b.high.x, 1948);
	EXPECT_LT(b.low.y, 100);
	EXPECT_GT(b.high.y, 1436);

	// With a margin of 0 points may lie right at the edges. A lowest x under 30 could not occur
	// with the default margin.
	const Bounds none = sample([] { return zones().get_rand_pos(0); });
	EXPECT_GE(none.low.x, 0);
	EXPECT_LT(none.low.x, 30);
	EXPECT_LE(none.high.y, 1536);
}

// A fifth of the smaller side, 640 / 5 = 128, wins over the 200 asked for. The longer side uses
// the same 128 and not its own fifth, which would be 512.
TEST_F(ZoneServiceTest, AMarginIsCappedAtAFifthOfTheSmallerSide) {
	zones().current_zone_max_position = Vector2(2560, 640); // a margin of 200 becomes 128
	const Bounds b = sample([] { return zones().get_rand_pos(200); });
	EXPECT_GE(b.low.y, 128);
	EXPECT_LE(b.high.y, 640 - 128);
	EXPECT_LT(b.low.y, 140);
	EXPECT_GT(b.high.y, 500);
	EXPECT_GE(b.low.x, 128); // the cap holds for both sides
	EXPECT_LT(b.low.x, 180);

	// The cap holds in areas too: a 64-pixel square pushed against the top keeps 128.
	const Bounds a = sample([] { return zones().get_rand_pos_in_area(Vector2(1000, 0), 64, 300); });
	EXPECT_GE(a.low.y, 128);
	EXPECT_LE(a.high.y, 128 + 64);
}

// `area` is the side of a square centred on the point, so 200 reaches 100 each way. A square that
// crosses the margin is moved as a whole and keeps its size: for (5000, 3000) its far corner lands
// on 2048 - 64 = 1984 and 1536 - 64 = 1472, and the near corner lies 200 before that.
TEST_F(ZoneServiceTest, AreasAroundAPointAreMovedInsideTheMap) {
	zones().current_zone_max_position = Vector2(2048, 1536);
	struct Case {
		Vector2 base;
		double area;
		double edge;
		Vector2 low;  // expected corner of the square the points fill
		Vector2 high;
	};
	const Case cases[] = {
			{{1000, 700}, 200, 64, {900, 600}, {1100, 800}},       // inside: around the point
			{{0, 0}, 200, 64, {64, 64}, {264, 264}},               // a corner: pushed in
			{{5000, 3000}, 200, 64, {1784, 1272}, {1984, 1472}},   // far outside: pushed in
			{{0, 1536}, 100, 0, {0, 1436}, {100, 1536}},           // no margin: up to the edge
			{{1000, 700}, 0, 64, {1000, 700}, {1000, 700}},        // no area: the point itself
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.base.x) + ", " + std::to_string(c.base.y) + " area " + std::to_string(c.area));
		const Bounds b = sample([&] { return zones().get_rand_pos_in_area(c.base, c.area, c.edge); });
		// The tolerance checks show that the points fill the square, and the ones after them that
		// none leaves it.
		EXPECT_NEAR(b.low.x, c.low.x, 5);
		EXPECT_NEAR(b.low.y, c.low.y, 5);
		EXPECT_NEAR(b.high.x, c.high.x, 5);
		EXPECT_NEAR(b.high.y, c.high.y, 5);
		EXPECT_GE(b.low.x, c.low.x);
		EXPECT_GE(b.low.y, c.low.y);
		EXPECT_LE(b.high.x, c.high.x);
		EXPECT_LE(b.high.y, c.high.y);
	}
}

// A square larger than the map (less its margins) shrinks to fit instead
// of turning the clamp inside out and throwing points off the map.
TEST_F(ZoneServiceTest, AnAreaLargerThanTheMapIsClampedToTheMap) {
	// Less its margins this map is 1920 wide and 512 high, so a square of 1000 shrinks in height
	// and keeps its width.
	zones().current_zone_max_position = Vector2(2048, 640);
	for (Vector2 base : {Vector2(0, 0), Vector2(1024, 320), Vector2(3000, -500)}) {
		const Bounds b = sample([&] { return zones().get_rand_pos_in_area(base, 1000, 64); });
		EXPECT_GE(b.low.y, 64);
		EXPECT_LE(b.high.y, 640 - 64);
		EXPECT_LT(b.low.y, 80); // fills the height
		EXPECT_GT(b.high.y, 560);
		EXPECT_GE(b.low.x, 64); // the width still fits a 1000 square
		EXPECT_LE(b.high.x, 2048 - 64);
	}
	// An area this large fits neither side, so the points spread over the full width between the
	// margins.
	const Bounds huge = sample([] { return zones().get_rand_pos_in_area(Vector2(0, 0), 100000, 64); });
	EXPECT_GE(huge.low.x, 64);
	EXPECT_LE(huge.high.x, 2048 - 64);
	EXPECT_GT(huge.high.x, 1900);

	// The centre is (1024, 320), so 150 each way covers 170 to 470 in height and the square needs
	// no shift.
	const Bounds center = sample([] { return zones().get_rand_pos_in_area_around_center(300); });
	EXPECT_GE(center.low.x, 1024 - 150);
	EXPECT_LE(center.high.x, 1024 + 150);
	EXPECT_GE(center.low.y, 320 - 150);
	EXPECT_LE(center.high.y, 320 + 150);
}

// ---- The real content

class ZoneServiceContent : public ::testing::Test {
protected:
	// Loads the real content into this fixture's own services. Load errors are kept for the test
	// to print instead of ending the set-up.
	void SetUp() override {
		errors = game::load_base_catalogue(services, loader);
		engine::global_rng().seed(3);
	}
	game::Services services;
	engine::ResourceLoader loader{test::content_dir()};
	game::ContentErrors errors;
	// Members are initialised in the order they are declared, so `services` exists before this
	// reference is taken. The test relies on the zones loaded through `services` showing up here.
	ZoneService& zones = ZoneService::get();
};

TEST_F(ZoneServiceContent, TheBaseZonePlaysNormalAndEndlessWaves) {
	// Stops at load errors, because the later checks would then fail merely as a result of them.
	ASSERT_TRUE(errors.errors().empty()) << errors.to_text();
	ASSERT_FALSE(zones.zones.empty());
	for (std::size_t i = 0; i < zones.zones.size(); ++i) {
		EXPECT_EQ(zones.zones[i]->my_id, static_cast<int>(i));
	}
	EXPECT_FALSE(zones.endless_groups.empty());
	EXPECT_FALSE(zones.endless_unit_groups.empty());
	EXPECT_FALSE(zones.extra_enemy_scenes.empty());

	auto zone = zones.get_zone_data(0);
	ASSERT_TRUE(zone);
	auto first = zones.get_wave_data(0, 1);
	ASSERT_TRUE(first);
	EXPECT_EQ(first->wave_duration, zone->waves_data[0]->wave_duration);
	// This compares pointers, so the copy of a normal wave must hold the very same group objects
	// as the zone.
	EXPECT_EQ(first->groups_data, zone->waves_data[0]->groups_data);

	auto endless = zones.get_wave_data(0, 25);
	ASSERT_TRUE(endless);
	// Wave 25 reuses wave 15 at index 14. That gives the factor 1.25 + 0.14 = 1.39, 25 / 5 = 5
	// extra groups, and a bonus of 1 that makes the minimum 2 units.
	const auto& reused = zone->waves_data[14];
	EXPECT_EQ(endless->wave_duration, 60);
	EXPECT_NEAR(endless->max_enemies, reused->max_enemies * 1.39, 1e-9);
	ASSERT_EQ(endless->groups_data.size(), reused->groups_data.size() + 5);
	for (std::size_t i = reused->groups_data.size(); i < endless->groups_data.size(); ++i) {
		const auto& units = endless->groups_data[i]->wave_units_data;
		ASSERT_FALSE(units.empty());
		// The drawn unit is expected at the end of the list, behind any units a template may bring
		// along.
		EXPECT_TRUE(contains(zone->endless_enemy_scenes, units.back()->unit_scene));
		EXPECT_EQ(units.back()->min_number, 2);
	}

	// The wave scene's set-up: a scaled copy becomes the current zone.
	auto played = std::make_shared<ZoneData>(*zone);
	// The widened copy sets the map bounds while the loaded zone keeps its width. Multiplying
	// before the whole-number division matters, as 3 / 2 on its own would be 1.
	played->width = zone->width * 3 / 2;
	zones.set_current_zone(played);
	EXPECT_EQ(zones.current_zone_max_position, Vector2(played->width * 64.0, zone->height * 64.0));
	const Vector2 p = zones.get_rand_pos();
	EXPECT_TRUE(zones.get_current_zone_rect().has_point(p));
}

// Templates come without units and scenes; a file missing a list is left out whole.
TEST(ZoneServiceTemplates, AreReadWithoutUnitsAndRefusedWhenAListIsMissing) {
	engine::LogCapture quiet;
	game::Services services;
	test::TempDir dir;
	dir.write("zones/good.json", R"({"type": "ZoneServiceData",
		"endless_groups": [{"repeating": 4, "min_difficulty": 1}],
		"endless_unit_groups": [{"spawn_chance": 0.5}],
		"extra_enemy_scenes": ["enemies/fish"]})");
	dir.write("zones/bad.json", R"({"type": "ZoneServiceData",
		"endless_groups": [{"repeating": 4}], "extra_enemy_scenes": ["enemies/fish"]})");
	// The loader reads from the temporary folder, so `dir` has to live until both files are read.
	engine::ResourceLoader loader(dir.path());

	game::ContentErrors good_errors;
	game::CatalogueContent good;
	game::CatalogueLoader(loader, good_errors).read_file("zones/good.json", good);
	EXPECT_TRUE(good_errors.errors().empty() && good_errors.warnings().empty()) << good_errors.to_text();
	ASSERT_EQ(good.endless_groups.size(), 1u);
	EXPECT_EQ(good.endless_groups[0]->repeating, 4);
	// A template without a unit list is read as an empty one, with neither an error nor a warning.
	EXPECT_TRUE(good.endless_groups[0]->wave_units_data.empty());
	ASSERT_EQ(good.endless_unit_groups.size(), 1u);
	EXPECT_DOUBLE_EQ(good.endless_unit_groups[0]->spawn_chance, 0.5);
	EXPECT_EQ(good.extra_enemy_scenes, std::vector<std::string>{"enemies/fish"});

	// A separate error list and content object keep the results of the good file out of the checks
	// on the bad one.
	game::ContentErrors bad_errors;
	game::CatalogueContent bad;
	game::CatalogueLoader(loader, bad_errors).read_file("zones/bad.json", bad);
	// The file's `endless_groups` list is present, yet it is dropped along with the rest, so the
	// catalogue does not end up with half a set of templates.
	EXPECT_TRUE(bad.endless_groups.empty());
	ASSERT_EQ(bad_errors.errors().size(), 1u);
	// The message gives the file path and the place of the missing key, which is what someone
	// editing the content needs to find it.
	EXPECT_NE(bad_errors.errors()[0].find("zones/bad.json: /endless_unit_groups"), std::string::npos)
			<< bad_errors.to_text();
}

} // namespace
