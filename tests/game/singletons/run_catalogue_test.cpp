#include "game/singletons/run_catalogue.h"

#include "game/effects/record_values.h"
#include "game/items/challenge_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A catalogue that is no item catalogue: what the run reads must come through the seam.
class StandInCatalogue : public game::RunCatalogue {
public:
	std::shared_ptr<game::ChallengeData> find_challenge(std::string_view id) const override {
		// The override is const, so the counter has to be mutable.
		++challenge_lookups;
		return id == "chal_fast_learner" ? fast_learner : nullptr;
	}
	std::shared_ptr<game::ChallengeData> fast_learner = std::make_shared<game::ChallengeData>();
	mutable int challenge_lookups = 0;
};

TEST(RunCatalogueSeam, TheRunReadsAStandInCatalogueAndNothingInstallsAnItemCatalogue) {
	game::Services services;
	auto owned = std::make_unique<StandInCatalogue>();
	// Taken before the move: the services then own the object, but its address stays the same.
	StandInCatalogue& catalogue = *owned;
	services.set_catalogue(std::move(owned));
	game::RunData& run = services.run_data();
	run.reset();
	// Added after the first reset, so the tracked tables gain this key only through the second.
	catalogue.init_tracked_items.set("item_from_a_pack", 4);
	run.reset();

	// The run's tracked values answer through the seam.
	run.tracked_item_effects[0].set("item_bag", 5);
	const engine::Variant* tracked = catalogue.find_tracked_value("item_bag", 0);
	ASSERT_NE(tracked, nullptr);
	EXPECT_EQ(game::read_whole(*tracked), 5);
	EXPECT_TRUE(run.tracked_item_effects[0].has("item_from_a_pack"));

	// Levelling up looks its challenge up there too.
	run.current_wave = 1;
	run.level_up(0);
	EXPECT_GT(catalogue.challenge_lookups, 0);
	EXPECT_EQ(game::ItemService::find(), nullptr);
}

TEST(RunCatalogueSeam, TheItemCatalogueIsBuiltWithTheServicesAndGetInstallsNothing) {
	game::Services services;
	game::RunCatalogue* built = &services.catalogue();
	// Asked before get(), which could otherwise hide a late installation.
	ASSERT_EQ(game::ItemService::find(), built);
	EXPECT_EQ(&game::ItemService::get(), built);
	EXPECT_EQ(&services.catalogue(), built);
}

} // namespace
