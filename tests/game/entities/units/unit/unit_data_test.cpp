/*
 * Checks the plain data behind units and hits, with no unit or arena involved: authored stats that
 * grow by wave and load from JSON, live stats copied from either kind of stats, and the arguments
 * that travel with a hit. Those arguments keep their player and hit package fixed once built, and
 * must stay usable after the package is freed.
 */
#include "game/entities/register_entity_types.h"
#include "game/entities/units/unit/get_damage_value_result.h"
#include "game/entities/units/unit/hit_type.h"
#include "game/entities/units/unit/live_stats.h"
#include "game/entities/units/unit/stats.h"
#include "game/entities/units/unit/take_damage_args.h"

#include "engine/core/area_2d.h"
#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using game::LiveStats;
using game::Stats;
using game::TakeDamageArgs;

// A hit package as the damage pipeline sees one: an area with an effect scale.
class FakeHitbox : public engine::Area2D {
	ENGINE_NODE(FakeHitbox, engine::Area2D)
public:
	// Can be changed after the arguments are built, which lets a test tell a live read from a
	// stored copy.
	double effect_scale = 1.0;
};

TEST(Stats, BaseNumbersGrowEachWaveAfterTheFirst) {
	Stats stats;
	stats.health = 10;
	stats.health_increase_each_wave = 2.5;
	stats.damage = 3;
	stats.damage_increase_each_wave = 0.5;
	// Growth is base + increase x (wave - 1), so wave 1 gives the authored number. At wave 4,
	// health is 10 + 3 x 2.5 = 17.5 and is cut to a whole number, while damage keeps its fraction:
	// 3 + 3 x 0.5 = 4.5.
	EXPECT_EQ(stats.get_base_health(1), 10);
	EXPECT_EQ(stats.get_base_health(4), 17); // 17.5, fraction dropped
	EXPECT_DOUBLE_EQ(stats.get_base_damage(1), 3.0);
	EXPECT_DOUBLE_EQ(stats.get_base_damage(3), 4.0);
	EXPECT_DOUBLE_EQ(stats.get_base_damage(4), 4.5);
}

TEST(Stats, AResourceFileSetsEveryFieldAndRefusesUnknownOnes) {
	// The types are registered before loading because the file names its class only by the text
	// "Stats".
	engine::register_core_types();
	engine::register_physics_types();
	game::register_entity_types();
	test::TempDir dir;
	engine::ResourceLoader loader{dir.path()};
	dir.write("units/slime_stats.json", R"({"type": "Stats", "health": 12, "health_increase_each_wave": 3.5,
		"speed": 250, "speed_randomization": 20, "knockback_resistance": 0.35, "can_drop_consumables": false,
		"max_consumable_tier": 2, "armor": 1, "armor_increase_each_wave": 0.5})");
	// The misspelled key is intended: loading has to fail and name it, not quietly keep the
	// default health.
	dir.write("units/typo_stats.json", R"({"type": "Stats", "heatlh": 12})");
	std::string error;
	auto stats = loader.load_as<Stats>("units/slime_stats.json", &error);
	ASSERT_NE(stats, nullptr) << error;
	EXPECT_EQ(stats->health, 12);
	EXPECT_DOUBLE_EQ(stats->health_increase_each_wave, 3.5);
	EXPECT_EQ(stats->speed, 250);
	EXPECT_EQ(stats->speed_randomization, 20);
	EXPECT_DOUBLE_EQ(stats->knockback_resistance, 0.35);
	EXPECT_FALSE(stats->can_drop_consumables);
	// The file holds the plain number 2, which the loader turns into the enum value.
	EXPECT_EQ(stats->max_consumable_tier, Stats::Tier::RARE);
	EXPECT_EQ(stats->armor, 1);
	EXPECT_DOUBLE_EQ(stats->armor_increase_each_wave, 0.5);
	EXPECT_EQ(stats->damage, 1); // absent: default

	engine::LogCapture log;
	EXPECT_EQ(loader.load_as<Stats>("units/typo_stats.json", &error), nullptr);
	EXPECT_NE(error.find("heatlh"), std::string::npos) << error;
}

TEST(LiveStats, CopiesKeepHealthWhenAskedAndArmourFromTheAuthoredNumbers) {
	const LiveStats fresh;
	EXPECT_EQ(fresh.armor, 0);
	EXPECT_DOUBLE_EQ(fresh.dodge, 0.0);

	const LiveStats source{.health = 40, .speed = 320, .damage = 7, .armor = 3, .dodge = 0.25};
	LiveStats target{.health = 5, .speed = 1, .damage = 1, .armor = 0, .dodge = 0.0};
	// With false, speed, damage, armour and dodge are taken over and the current health of 5
	// stays; without the flag, health is copied as well.
	target.copy(source, false);
	EXPECT_EQ(target.health, 5);
	EXPECT_EQ(target.speed, 320);
	EXPECT_EQ(target.damage, 7);
	EXPECT_EQ(target.armor, 3);
	EXPECT_DOUBLE_EQ(target.dodge, 0.25);
	target.copy(source);
	EXPECT_EQ(target.health, 40);

	Stats stats;
	stats.health = 9;
	stats.speed = 200;
	stats.damage = 4;
	stats.armor = 8;
	// Only health, speed and damage come from the authored stats. Armour stays at the 3 from the
	// earlier copy, not 8, and dodge is left alone too.
	target.copy_stats(stats);
	EXPECT_EQ(target.health, 9);
	EXPECT_EQ(target.speed, 200);
	EXPECT_EQ(target.damage, 4);
	EXPECT_EQ(target.armor, 3);
	EXPECT_DOUBLE_EQ(target.dodge, 0.25);
}

TEST(TakeDamageArgs, WhoIsCreditedAndTheHitPackageAreReadOnly) {
	engine::LogCapture log;
	FakeHitbox first;
	FakeHitbox second;
	TakeDamageArgs args(1, &first);
	// Both setters just log a message and change nothing; the values given to the constructor hold
	// for the life of the record.
	args.set_hitbox(&second);
	EXPECT_TRUE(log.contains("hitbox is readonly"));
	args.set_from_player_index(3);
	EXPECT_TRUE(log.contains("from_player_index is readonly"));
	EXPECT_EQ(args.get_hitbox(), &first);
	EXPECT_EQ(args.get_hitbox_as<FakeHitbox>(), &first);
	EXPECT_EQ(args.get_from_player_index(), 1);
}

TEST(TakeDamageArgs, EffectScaleComesFromTheHitPackageWhileItLives) {
	// A burn tick: no hit package.
	TakeDamageArgs burn(0, nullptr);
	burn.base_effect_scale = 0.1;
	EXPECT_DOUBLE_EQ(burn.get_effect_scale(), 0.1);

	auto hitbox = std::make_unique<FakeHitbox>();
	hitbox->effect_scale = 2.5;
	TakeDamageArgs hit(0, hitbox.get());
	hit.base_effect_scale = 0.5;
	EXPECT_DOUBLE_EQ(hit.get_effect_scale(), 2.5);
	// Changed after the arguments were built: the scale is read from the package at each call, and
	// base_effect_scale is ignored while the package lives.
	hitbox->effect_scale = 1.5;
	EXPECT_DOUBLE_EQ(hit.get_effect_scale(), 1.5);

	// A record kept past its hit package falls back instead of reading freed memory.
	hitbox.reset();
	// The arguments do not own the package but notice its end: the pointer reads as null and the
	// scale goes back to the base of 0.5.
	EXPECT_EQ(hit.get_hitbox(), nullptr);
	EXPECT_DOUBLE_EQ(hit.get_effect_scale(), 0.5);
}

} // namespace
