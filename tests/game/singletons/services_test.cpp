/*
 * Checks the life of the process-wide services object: how a reset replaces it, how one made by a
 * test takes its place, and how a part of it is swapped. Free functions such as game::run_data()
 * go through whichever object is current, so some tests compare addresses as well as values. Every
 * test starts with a reset, because the shared object outlives a single test.
 */
#include "game/singletons/services.h"

#include "game/singletons/debug_flags.h"
#include "game/singletons/progress_store.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Services, ResetForTestsStartsFromFreshState) {
	game::Services::reset_for_tests();
	// Fresh run data has no players, so this must come before players_data[0] is touched.
	game::run_data().reset();
	game::run_data().players_data[0].gold = 999;
	game::services().debug_flags().starting_gold = 5;
	game::Services::reset_for_tests();
	EXPECT_EQ(game::run_data().get_player_count(), 0);
	EXPECT_EQ(game::services().debug_flags().starting_gold, 30);
}

TEST(Services, DiscardingForTestsLeavesServicesOwnedElsewhereAlone) {
	game::Services::reset_for_tests().debug_flags().starting_gold = 5;
	game::Services::discard_for_tests();
	EXPECT_EQ(game::services().debug_flags().starting_gold, 30); // built anew on first use
	{
		game::Services owned;
		owned.debug_flags().starting_gold = 7;
		game::Services::discard_for_tests();
		// The discard must leave an object on a test's stack installed and intact, since its own
		// scope ends its life.
		EXPECT_EQ(&game::services(), &owned);
		EXPECT_EQ(game::services().debug_flags().starting_gold, 7);
	}
}

TEST(Services, AnOwnServicesObjectIsInstalledWhileItLives) {
	game::Services& program = game::Services::reset_for_tests();
	{
		game::Services local;
		EXPECT_EQ(&game::services(), &local);
		EXPECT_EQ(&game::run_data(), &local.run_data());
	}
	// When the local object dies, the one installed before it is current again; otherwise
	// services() would refer to a dead object.
	EXPECT_EQ(&game::services(), &program);
}

TEST(Services, AStandInCanBeSwapped) {
	class CountingStore final : public game::ProgressStore {
	public:
		void reset_dlc_resources_to_active_dlcs() override { ++resets; }
		int resets = 0;
	};
	game::Services& all = game::Services::reset_for_tests();
	auto store = std::make_unique<CountingStore>();
	// Taken before the move, after which the services own the store and the unique_ptr here is
	// empty.
	CountingStore* counting = store.get();
	all.set_progress_store(std::move(store));
	game::run_data().reset();
	EXPECT_EQ(counting->resets, 1);
}

TEST(Services, FreshServicesHaveNoTreeNorLoaderAttached) {
	game::Services& all = game::Services::reset_for_tests();
	EXPECT_EQ(all.scene_tree(), nullptr);
	EXPECT_EQ(all.resource_loader(), nullptr);
	EXPECT_EQ(game::utils().get_scene_node(), nullptr);
}

TEST(Services, TranslatesThroughItsServer) {
	game::Services::reset_for_tests();
	EXPECT_EQ(game::tr("NO_SUCH_KEY"), "NO_SUCH_KEY");
}

} // namespace
