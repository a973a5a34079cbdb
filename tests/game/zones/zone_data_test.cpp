/*
 * Writes small JSON content folders to disk and checks how zones and their waves are loaded, along
 * with two pieces of zone logic: the spawn times of a group and the sprites of consumables.
 * Loading runs in two steps, reading the records and then linking them, and problems are gathered
 * in a ContentErrors object instead of being thrown. A test writes its files first, then calls
 * load() and looks at the errors before the content.
 */
#include "game/zones/zone_data.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/items/consumable_data.h"
#include "game/singletons/services.h"
#include "game/zones/backgrounds/background_data.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_unit_data.h"
#include "tests/support/temp_dir.h"

#include "engine/core/log.h"
#include "engine/core/resource_loader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the JSON array of wave paths; a count of 2 gives wave_1.json and wave_2.json of the
// folder, separated by a comma. It writes no files, so a list can name a wave that does not exist.
std::string wave_list(int count, const std::string& folder = "zones/test") {
	std::string list;
	for (int w = 1; w <= count; ++w) {
		list += (w > 1 ? ", " : "") + std::string("\"") + folder + "/wave_" + std::to_string(w) + ".json\"";
	}
	return "[" + list + "]";
}

class ZoneDataTest : public ::testing::Test {
protected:
	// Duration and max_number depend on w, so two waves in the wrong order would be noticed.
	// Fields such as repeating and max_enemies are left out on purpose for the default checks.
	void write_waves(int count) {
		for (int w = 1; w <= count; ++w) {
			dir.write("zones/test/wave_" + std::to_string(w) + ".json",
					R"({"type": "WaveData", "wave_duration": )" + std::to_string(20 + w) + R"(, "groups_data": [
						{"spawn_timing": 2, "wave_units_data": [{"unit_scene": "enemies/slime", "min_number": 1, "max_number": )" +
							std::to_string(w) + R"(}]},
						{"is_boss": true, "repeating": 0, "wave_units_data": [{"unit_scene": "enemies/boss", "type": "boss"}]}],
					"conditional_groups_data": [{"groups": [
						{"wave_units_data": [{"unit_scene": "a"}]}, {"wave_units_data": [{"unit_scene": "b"}]}]}]})");
		}
	}
	// Linking must follow reading, since a zone names its waves and backgrounds by path or id and
	// they have to be known by then.
	game::CatalogueContent load(game::ContentErrors& errors) {
		engine::ResourceLoader loader(dir.path());
		game::CatalogueLoader reader(loader, errors);
		game::CatalogueContent content = reader.read_folders({"zones"});
		reader.link(content);
		return content;
	}

	engine::LogCapture quiet;
	game::Services services;
	test::TempDir dir;
};

TEST_F(ZoneDataTest, GivesEachWaveItsGroups) {
	write_waves(20);
	// The record has no my_id; the zone finds it as sand, which is the name of its file.
	dir.write("zones/backgrounds/sand.json", R"({"type": "BackgroundData", "name": "Sand", "outline_color": "#f2d388"})");
	dir.write("zones/test/zone.json", R"({"type": "ZoneData", "my_id": 3, "name": "ZONE_TEST", "width": 40,
		"default_backgrounds": ["sand"], "waves": )" + wave_list(20) + R"(,
		"horde_groups": [{"is_horde": true, "min_wave": 8, "max_wave": 12, "wave_units_data": [{"unit_scene": "x"}]}]})");
	game::ContentErrors errors;
	game::CatalogueContent content = load(errors);
	ASSERT_FALSE(errors.has_errors()) << errors.to_text();
	EXPECT_TRUE(errors.warnings().empty()) << errors.to_text();
	ASSERT_EQ(content.zones.size(), 1u);
	const game::ZoneData& zone = *content.zones[0];
	EXPECT_EQ(zone.my_id, 3);
	EXPECT_EQ(zone.width, 40);
	// The height is not in the zone file, so 24 is the default, as are 100 for max_enemies and 999
	// for repeating further down.
	EXPECT_EQ(zone.height, 24);
	ASSERT_EQ(zone.waves_data.size(), 20u);
	for (int w = 1; w <= 20; ++w) {
		SCOPED_TRACE(w);
		const game::WaveData& wave = *zone.waves_data[static_cast<std::size_t>(w - 1)];
		EXPECT_EQ(wave.wave_duration, 20 + w);
		EXPECT_EQ(wave.max_enemies, 100);
		ASSERT_EQ(wave.groups_data.size(), 2u);
		const game::WaveGroupData& group = *wave.groups_data[0];
		EXPECT_EQ(group.spawn_timing, 2);
		EXPECT_EQ(group.repeating, 999);
		EXPECT_EQ(group.wave_units_data[0]->max_number, w);
		EXPECT_EQ(group.wave_units_data[0]->type, game::WaveUnitData::ENEMY);
		EXPECT_TRUE(wave.groups_data[1]->is_boss);
		EXPECT_EQ(wave.groups_data[1]->wave_units_data[0]->type, game::WaveUnitData::BOSS);
		ASSERT_EQ(wave.conditional_groups_data.size(), 1u);
		EXPECT_EQ(wave.conditional_groups_data[0].size(), 2u);
	}
	ASSERT_EQ(zone.default_backgrounds.size(), 1u);
	EXPECT_EQ(zone.default_backgrounds[0]->my_id, "sand");
	EXPECT_EQ(zone.horde_groups[0]->min_wave, 8);
}

TEST_F(ZoneDataTest, AZoneWithAMissingWaveIsReported) {
	write_waves(19);
	dir.write("zones/test/zone.json",
			R"({"type": "ZoneData", "my_id": 0, "name": "Z", "waves": )" + wave_list(20) + "}");
	// The three waves named here exist in the other folder, so the short list is the one thing
	// wrong with this zone.
	dir.write("zones/short/zone.json", R"({"type": "ZoneData", "my_id": 1, "name": "Z", "waves": )" + wave_list(3) + "}");
	game::ContentErrors errors;
	game::CatalogueContent content = load(errors);
	EXPECT_TRUE(content.zones.empty());
	const std::string report = errors.to_text();
	// The position in the report counts from zero: /waves/19 is the twentieth wave. Either fault
	// drops its zone from the content.
	EXPECT_NE(report.find("zones/test/zone.json: /waves/19: no wave file \"zones/test/wave_20.json\""), std::string::npos)
			<< report;
	EXPECT_NE(report.find("zones/short/zone.json: /waves: a zone needs at least 20 waves, got 3"), std::string::npos)
			<< report;
}

TEST_F(ZoneDataTest, GroupsComeAtShrinkingIntervals) {
	game::WaveGroupData group;
	group.spawn_timing = 10;
	group.repeating = 2;
	group.repeating_interval = 5;
	group.reduce_repeating_interval = 2;
	group.min_repeating_interval = 4;
	// Two repeats follow the first time. The wait starts at 5 and would shrink to 3, but the
	// minimum holds it at 4: 10, 15, 19. In a wave of 16 s the last one falls away.
	EXPECT_EQ(group.get_spawn_times(60), (std::vector<int>{10, 15, 19}));
	EXPECT_EQ(group.get_spawn_times(16), (std::vector<int>{10, 15}));
	group.repeating = 0;
	EXPECT_EQ(group.get_spawn_times(60), (std::vector<int>{10}));
}

TEST_F(ZoneDataTest, ConsumablesTakeTheZonesLook) {
	game::ZoneData zone;
	zone.fruit_sprite = engine::TextureRef("art/zone/fruit.svg");
	zone.item_box_sprite = engine::TextureRef("art/zone/box.svg");
	zone.legendary_box_sprite = engine::TextureRef("art/zone/legendary.svg");
	game::ConsumableData consumable;
	consumable.icon = engine::TextureRef("art/own.svg");
	// The id has to match as a whole: the poisoned fruit is not taken for a fruit and keeps its
	// own icon.
	const std::vector<std::pair<std::string, std::string>> cases = {{"consumable_fruit", "art/zone/fruit.svg"},
			{"consumable_item_box", "art/zone/box.svg"}, {"consumable_legendary_item_box", "art/zone/legendary.svg"},
			{"consumable_poisoned_fruit", "art/own.svg"}};
	for (const auto& [id, sprite] : cases) {
		consumable.my_id = id;
		EXPECT_EQ(zone.get_zone_consumable_sprite(consumable).path(), sprite) << id;
	}
}

} // namespace
