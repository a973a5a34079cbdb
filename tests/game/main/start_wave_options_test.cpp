/*
 * Checks that StartWaveOptions::build_run either fills the global run data and returns an empty
 * string, or returns a message listing the valid ids. The catalogue is a hand-made one of two
 * characters and one weapon, put into freshly reset services, and the same options object is first
 * refused and then corrected.
 */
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
	options.wave = 4;
	options.character_id = "character_z";
	EXPECT_EQ(options.build_run(), "no character 'character_z'; the choices are character_a, character_b");

	options.character_id = "character_b";
	options.players = 2;
	options.difficulty = 1;
	ASSERT_EQ(options.build_run(), "");
	auto& run = game::run_data();
	EXPECT_EQ(run.current_wave, 4);
	EXPECT_EQ(run.current_difficulty, 1);
	ASSERT_EQ(run.get_player_count(), 2);
	EXPECT_TRUE(run.is_coop_run);
	EXPECT_EQ(run.get_player_character(1)->my_id, "character_b");
	// The options name no weapon, yet player 0 starts with one; weapon_stick is the only one
	// registered.
	EXPECT_EQ(run.get_player_weapons(0).size(), 1u);
}

} // namespace
