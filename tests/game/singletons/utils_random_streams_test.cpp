/*
 * Shows that a gameplay seed alone fixes crit rolls and shop draws, whatever sound and music do in
 * between. The same run is played quietly and noisily and its results are compared as text, then
 * the two seeded generators are checked directly. This holds only while audio code draws its
 * random numbers from somewhere other than those two generators.
 */
#include "game/items/item_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/music_manager.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/sound_manager.h"
#include "game/singletons/sound_manager_2d.h"
#include "game/singletons/utils.h"

#include "engine/core/random_number_generator.h"
#include "engine/core/silent_audio_server.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;

// A seeded run's crit rolls and shop draws, written down as text. With
// `with_audio`, sounds with a pitch spread start and the music reshuffles
// and changes track between every roll, as in a wave.
std::vector<std::string> seeded_rolls(bool with_audio) {
	// New services for each call, so the items added below do not pile up from one run to the
	// next.
	Services& all = Services::reset_for_tests();
	ItemService& catalogue = ItemService::get();
	for (int tier = 0; tier < 4; ++tier) {
		for (int n = 0; n < 6; ++n) {
			auto item = std::make_shared<ItemData>();
			item->my_id = "item_" + std::to_string(tier) + "_" + std::to_string(n);
			item->tier = tier;
			catalogue.unlocked.items.insert(item->my_id);
			catalogue.items.push_back(item);
		}
	}
	// Comes after the loop because the pool is built from the items and unlocked ids filled in
	// there.
	catalogue.init_unlocked_pool();
	run_data().reset();
	all.settings().legacy_tracks = true;
	all.settings().streamer_mode_tracks = true;

	engine::SilentAudioServer audio(test::content_dir());
	// Attached in quiet runs too, so the two kinds of run differ only in the audio calls inside
	// the loop.
	all.attach_audio_server(&audio);
	std::shared_ptr<engine::Sound> hit = audio.load_sound("sounds/crit_hit.wav");
	EXPECT_NE(hit, nullptr);

	// Seeded last, so random numbers drawn during the setup cannot shift the rolls.
	all.utils().seed_gameplay(1234);
	std::vector<std::string> rolls;
	for (int wave = 1; wave <= 12; ++wave) {
		if (with_audio) {
			all.sound_manager().play(hit, 0.0, 0.3);
			all.sound_manager_2d().play(hit, {100.0, 50.0}, 0.0, 0.2);
			all.sound_manager().update();
			all.sound_manager_2d().update();
			audio.update(1.0 / 60.0);
			all.music_manager().set_shuffled_tracks();
			all.music_manager().play(0.0);
		}
		std::string line = Utils::get_chance_success(0.3) ? "crit" : "hit";
		run_data().current_wave = wave;
		for (const Offer& offer : catalogue.get_player_shop_items(wave, 0, ItemServiceGetShopItemsArgs(0))) {
			// An offer without an entry is written out as well, so an empty slot in one run and
			// not in the other shows as a difference.
			line += " " + (offer.entry ? offer.entry->my_id : std::string("none"));
		}
		rolls.push_back(line);
	}
	// The server is a local variable, so the services must let go of it before the function
	// returns.
	all.attach_audio_server(nullptr);
	return rolls;
}

TEST(UtilsRandomStreams, SeededRollsAndShopDrawsIgnoreSoundAndMusic) {
	const std::vector<std::string> quiet = seeded_rolls(false);
	// Repeating the quiet run first rules out leftover state; otherwise a difference in the noisy
	// run could not be blamed on audio.
	EXPECT_EQ(seeded_rolls(false), quiet); // the seed alone decides
	EXPECT_EQ(seeded_rolls(true), quiet);
}

TEST(UtilsRandomStreams, TheGameplaySeedSetsBothGeneratorsOnSeparateStreams) {
	Services::reset_for_tests();
	Utils& utils = Utils::get();
	utils.seed_gameplay(99);
	const std::uint32_t selection = utils.randi();
	const std::uint32_t chance = engine::global_rng().randi();
	EXPECT_NE(selection, chance); // two streams, not one sequence twice
	utils.cosmetic_rng().randi();
	utils.seed_gameplay(99);
	EXPECT_EQ(utils.randi(), selection);
	EXPECT_EQ(engine::global_rng().randi(), chance);
	// The start-up seeding of the chance generator keeps to the given seed.
	utils.seed_chance_generator_at_start_up();
	// The first chance value comes back, so the start-up call restarted the generator from the
	// stored seed instead of picking a new one.
	EXPECT_EQ(engine::global_rng().randi(), chance);
	EXPECT_EQ(utils.gameplay_seed(), std::optional<std::uint64_t>(99));
}

} // namespace
