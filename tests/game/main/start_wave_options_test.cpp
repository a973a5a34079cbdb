#include "game/main/start_wave_options.h"

#include "game/items/character_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::StartWaveOptions;

TEST(StartWaveOptions, ValuesOutOfRangeAndStrayOptionsAreRefused) {
	struct Case {
		std::vector<std::string_view> args;
		std::string error; // part of it; empty: accepted
	};
	const std::vector<Case> cases = {
			{{"--start-wave=3"}, ""},
			{{"--start-wave=0"}, "--start-wave wants a wave from 1"},
			{{"--start-wave=x"}, "--start-wave wants"},
			{{"--start-wave=3", "--difficulty=6"}, "--difficulty wants 0 to 5"},
			{{"--start-wave=3", "--players=0"}, "--players wants 1 to 4"},
			{{"--players=2"}, "go with --start-wave"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.args.back());
		StartWaveOptions options;
		std::string error;
		for (std::string_view arg : c.args) {
			EXPECT_TRUE(StartWaveOptions::parse(arg, options, error));
		}
		if (error.empty()) {
			error = options.check();
		}
		if (c.error.empty()) {
			EXPECT_EQ(error, "");
		} else {
			EXPECT_NE(error.find(c.error), std::string::npos) << error;
		}
	}
	StartWaveOptions options;
	std::string error;
	EXPECT_FALSE(StartWaveOptions::parse("--frames", options, error));
}

TEST(StartWaveOptions, BuildsTheRunOrNamesTheChoices) {
	game::Services::reset_for_tests();
	auto& items = game::ItemService::get();
	for (const char* id : {"character_a", "character_b"}) {
		auto character = std::make_shared<game::CharacterData>();
		character->my_id = id;
		items.characters.push_back(character);
	}
	auto weapon = std::make_shared<game::WeaponData>();
	weapon->my_id = "weapon_stick";
	items.weapons.push_back(weapon);

	StartWaveOptions options;
	std::string error;
	StartWaveOptions::parse("--start-wave=4", options, error);
	StartWaveOptions::parse("--character=character_z", options, error);
	EXPECT_EQ(options.build_run(), "no character 'character_z'; the choices are character_a, character_b");

	StartWaveOptions::parse("--character=character_b", options, error);
	StartWaveOptions::parse("--players=2", options, error);
	StartWaveOptions::parse("--difficulty=1", options, error);
	ASSERT_EQ(options.build_run(), "");
	auto& run = game::run_data();
	EXPECT_EQ(run.current_wave, 4);
	EXPECT_EQ(run.current_difficulty, 1);
	ASSERT_EQ(run.get_player_count(), 2);
	EXPECT_TRUE(run.is_coop_run);
	EXPECT_EQ(run.get_player_character(1)->my_id, "character_b");
	EXPECT_EQ(run.get_player_weapons(0).size(), 1u);
}

} // namespace
