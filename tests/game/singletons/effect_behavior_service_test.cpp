/*
 * Checks how the service narrows its registered enemy behaviours to the ones a wave needs. A probe
 * callback answers for each registered entry from the effects of all players, and
 * update_active_effect_behaviors stores the entries that got a yes. That stored list does not
 * follow later changes to the run or the registry until the next update.
 */
#include "game/singletons/effect_behavior_service.h"

#include "game/items/effect_behavior_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using game::EffectBehaviorData;
using game::EffectBehaviorService;

std::shared_ptr<EffectBehaviorData> behavior(std::string scene) {
	auto data = std::make_shared<EffectBehaviorData>();
	data->scene = std::move(scene);
	return data;
}

class EffectBehaviorServiceTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
		registry().enemy_effect_behaviors = {charm, percent_damage};
		// The probe stands for the behaviours' own answers: each asks the run state only.
		registry().set_probe([this](const EffectBehaviorData& data) {
			// Counts the calls, so a test can tell how often the service really asked.
			++probes;
			// Entries are told apart by their scene path; anything other than charm gets the
			// answer for percent damage.
			if (data.scene == charm->scene) {
				return !run().concat_all_player_effects("charm_on_hit").empty();
			}
			return !run().concat_all_player_effects("enemy_percent_damage_taken").empty();
		});
	}
	game::RunData& run() { return game::run_data(); }
	EffectBehaviorService& registry() { return game::effect_behavior_service(); }

	// Member initialisers run before SetUp, which already registers both entries.
	std::shared_ptr<EffectBehaviorData> charm = behavior("effect_behaviors/charm.json");
	std::shared_ptr<EffectBehaviorData> percent_damage = behavior("effect_behaviors/percent_damage_taken.json");
	int probes = 0;
};

TEST_F(EffectBehaviorServiceTest, ActiveListFollowsTheRunStateOncePerWave) {
	registry().reset();
	EXPECT_EQ(registry().active_enemy_effect_behavior_data.size(), 2u); // set-up: every enemy behaviour

	registry().update_active_effect_behaviors();
	EXPECT_TRUE(registry().active_enemy_effect_behavior_data.empty()); // nobody needs them
	// One question for each of the two registered entries.
	EXPECT_EQ(probes, 2);

	run().set_player_count(2);
	// One player with the effect is enough, and it need not be the first. The result below keeps
	// the order of registration, charm first, although charm belongs to player 1 here.
	run().get_player_effects(1)["charm_on_hit"].as_list().emplace_back(engine::VariantList{"stat_luck", 10, 50});
	run().get_player_effects(0)["enemy_percent_damage_taken"].as_list().emplace_back("x");
	EXPECT_TRUE(registry().active_enemy_effect_behavior_data.empty()); // stays as computed for the wave
	registry().update_active_effect_behaviors();
	EXPECT_EQ(registry().active_enemy_effect_behavior_data,
			(std::vector<EffectBehaviorService::Entry>{charm, percent_damage}));
}

TEST_F(EffectBehaviorServiceTest, PackEntriesLeaveEveryListAndTheNextWave) {
	auto pack = behavior("dlcs/dlc_1/curse.json");
	registry().enemy_effect_behaviors.push_back(pack);
	// Replaces the fixture's probe with one that accepts everything, so the size of the active
	// list depends on registration alone.
	registry().set_probe([](const EffectBehaviorData&) { return true; });
	registry().update_active_effect_behaviors();
	EXPECT_EQ(registry().active_enemy_effect_behavior_data.size(), 3u);

	EffectBehaviorService::remove_entries(registry().enemy_effect_behaviors, {pack});
	// The removal edits the registered list; the active list loses the entry through this update.
	registry().update_active_effect_behaviors();
	EXPECT_EQ(registry().active_enemy_effect_behavior_data,
			(std::vector<EffectBehaviorService::Entry>{charm, percent_damage}));
}

TEST(EffectBehaviorService, WithoutAProbeEveryBehaviourGivesTheBaseAnswer) {
	game::Services& all = game::Services::reset_for_tests();
	all.effect_behavior_service().enemy_effect_behaviors = {behavior("a.json")};
	// With no probe set, the answer for an entry is no, so the update empties the list instead of
	// keeping every behaviour.
	all.effect_behavior_service().update_active_effect_behaviors();
	EXPECT_TRUE(all.effect_behavior_service().active_enemy_effect_behavior_data.empty());
}

} // namespace
