/*
 * Drives the challenge service against a live catalogue, progress store and run state, and checks
 * what completing a challenge changes in each. Tests fill the catalogue through the fixture's add
 * helper, then complete challenges by id, by stat check, by lifetime counter or by threshold
 * value. The outcome is read from the progress store, the run data, the save file and the ids
 * recorded from the completion signal. These services are shared through static accessors, so the
 * fixture resets them first and takes its pointers afterwards.
 */
#include "game/singletons/challenge_service.h"

#include "game/dlcs/dlc_data.h"
#include "game/items/challenge_data.h"
#include "game/items/item_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/files.h"
#include "engine/core/log.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace game;

class ChallengeServiceTest : public ::testing::Test {
protected:
	void SetUp() override {
		Services::reset_for_tests();
		catalogue = &ItemService::get();
		store = &ProgressData::get();
		// Saves go into this test's own temporary directory, where saved() looks for the file.
		ASSERT_TRUE(store->set_save_dir(dir.path()));
		blade = std::make_shared<ItemData>();
		blade->my_id = "item_blade";
		catalogue->items = {blade};
		RunData::get().reset();
		// Keeps one id for each announcement, so a size that stays at 1 after a second call shows
		// that the second call was silent.
		service().challenge_completed.connect([this](std::shared_ptr<ChallengeData> done) { announced.push_back(done->my_id); });
	}

	// Puts the challenge straight into the catalogue without telling the service, which has to
	// notice the new entry at its next lookup. Without a reward, reward_id and reward keep their
	// defaults although the reward type is set.
	std::shared_ptr<ChallengeData> add(std::string id, long long value = 0, std::string stat = "",
			std::shared_ptr<ItemData> reward = nullptr) {
		auto challenge = std::make_shared<ChallengeData>();
		challenge->my_id = std::move(id);
		challenge->value = static_cast<int>(value);
		challenge->stat = std::move(stat);
		challenge->reward_type = RewardType::ITEM;
		if (reward) {
			challenge->reward_id = reward->my_id;
			challenge->reward = reward;
		}
		catalogue->challenges.push_back(challenge);
		return challenge;
	}
	ChallengeService& service() { return ChallengeService::get(); }
	// Tells only whether the file exists, not when it was written; a test for a second save has to
	// delete the file first.
	bool saved() const { return engine::files::exists(dir.path() / "save_v2.json"); }

	test::TempDir dir;
	ItemService* catalogue = nullptr;
	ProgressData* store = nullptr;
	std::shared_ptr<ItemData> blade;
	std::vector<std::string> announced;
};

TEST_F(ChallengeServiceTest, CompletesOnceUnlockingItsRewardAndSaving) {
	add("chal_sharp", 0, "", blade);
	service().complete_challenge("chal_sharp");
	EXPECT_EQ(store->challenges_completed, std::vector<std::string>{"chal_sharp"});
	EXPECT_EQ(store->items_unlocked, std::vector<std::string>{"item_blade"});
	// The run keeps a list of its own, apart from the lifetime list in the progress store.
	ASSERT_EQ(RunData::get().challenges_completed_this_run.size(), 1u);
	EXPECT_TRUE(saved());
	EXPECT_EQ(announced, std::vector<std::string>{"chal_sharp"});

	// With the first save gone, a file found after the repeated call could only come from a second
	// save.
	ASSERT_TRUE(engine::files::remove(dir.path() / "save_v2.json").ok());
	service().complete_challenge("chal_sharp");
	EXPECT_EQ(store->challenges_completed.size(), 1u);
	EXPECT_FALSE(saved());
	EXPECT_EQ(announced.size(), 1u);
	EXPECT_TRUE(service().is_challenge_completed("chal_sharp"));
}

TEST_F(ChallengeServiceTest, ARewardAlreadyListedIsNotCountedForTheRun) {
	add("chal_sharp", 0, "", blade);
	// The reward is unlocked beforehand. Completion is still announced, but the item is not listed
	// twice and the run's list stays empty, since nothing new was gained.
	store->items_unlocked = {"item_blade"};
	service().complete_challenge("chal_sharp");
	EXPECT_EQ(store->items_unlocked.size(), 1u);
	EXPECT_TRUE(RunData::get().challenges_completed_this_run.empty());
	EXPECT_EQ(announced.size(), 1u);
}

TEST_F(ChallengeServiceTest, UnknownIdsAreReportedOnlyWhenCompletedByName) {
	engine::LogCapture log;
	// The value 100 would pass a low threshold, so it is the unknown id alone that stops this
	// call, and it does so without a log line.
	service().try_complete_challenge("chal_none", 100);
	EXPECT_FALSE(log.contains("chal_none"));
	service().complete_challenge("chal_none");
	EXPECT_TRUE(log.contains("challenge data not found for my_id chal_none"));
	EXPECT_TRUE(store->challenges_completed.empty());
}

// The sign of the threshold picks the direction: a positive one is met at or above it, a negative
// one at or below it. Zero is met by coming down: luck goes from 2 to 1, not done, then to 0,
// done.
TEST_F(ChallengeServiceTest, ThresholdsCompareAsTheirSignSays) {
	add("chal_low", -5, "stat_speed");
	add("chal_zero", 0, "stat_luck");
	add("chal_high", 5, "stat_armor");
	add("chal_uncorrupted", 0, "stat_curse");
	struct Case {
		const char* stat;
		int value;
		const char* challenge;
		bool done;
	};
	// Luck is raised first because every stat check looks at all the stat challenges; at 0 the
	// speed cases would already complete chal_zero.
	RunData::get().add_stat("stat_luck", 2, 0);
	// The values are steps added to the stat, not totals, so the order counts: armor 4 stays below
	// 5, and 1 more reaches it. Speed likewise goes to -4 and then to -5.
	for (const Case& c : {Case{"stat_speed", -4, "chal_low", false}, Case{"stat_speed", -1, "chal_low", true},
				 Case{"stat_armor", 4, "chal_high", false}, Case{"stat_armor", 1, "chal_high", true},
				 Case{"stat_luck", -1, "chal_zero", false}, Case{"stat_luck", -1, "chal_zero", true}}) {
		SCOPED_TRACE(c.challenge);
		RunData::get().add_stat(c.stat, c.value, 0);
		service().check_stat_challenges(0);
		EXPECT_EQ(service().is_challenge_completed(c.challenge), c.done);
	}
	// The curse challenge is the wave controller's, never a stat check's.
	EXPECT_FALSE(service().is_challenge_completed("chal_uncorrupted"));
	// Value 0 against threshold 0 completes it when asked for directly, so only the stat check
	// passes it over.
	service().try_complete_challenge("chal_uncorrupted", 0, true);
	EXPECT_TRUE(service().is_challenge_completed("chal_uncorrupted"));
}

TEST_F(ChallengeServiceTest, CountedChallengesReadTheLifetimeCounters) {
	// The threshold is 3: two kills leave it open and the third completes it, so equality is
	// enough. The helper sets no name, hence the assignment here.
	add("chal_survivor", 3)->name = "CHAL_SURVIVOR";
	store->increment_stat("enemies_killed");
	store->increment_stat("enemies_killed");
	service().check_counted_challenges();
	EXPECT_FALSE(service().is_challenge_completed("chal_survivor"));
	store->increment_stat("enemies_killed");
	service().check_counted_challenges();
	EXPECT_TRUE(service().is_challenge_completed("chal_survivor"));
}

// Completion and unlocking can come apart: while the pack is off the challenge is recorded but its
// reward is held back.
TEST_F(ChallengeServiceTest, ARewardOfASwitchedOffPackIsUnlockedWhenThePackIsBack) {
	auto pack = std::make_shared<DLCData>();
	pack->my_id = "pack_tide";
	auto shell = std::make_shared<ItemData>();
	shell->my_id = "item_shell";
	pack->items = {shell};
	// The pack is handed to the loader directly, so that it can be switched off and on by its id.
	store->mod_loader().packs = {pack};
	add("chal_shell", 0, "", shell);
	store->deactivate_dlc("pack_tide");

	service().complete_challenge("chal_shell");
	EXPECT_TRUE(service().is_challenge_completed("chal_shell"));
	EXPECT_TRUE(store->items_unlocked.empty());

	// Activation alone brings the reward; the challenge is not completed a second time.
	store->activate_dlc("pack_tide");
	EXPECT_EQ(store->items_unlocked, std::vector<std::string>{"item_shell"});
}

TEST_F(ChallengeServiceTest, FindsTheChallengeThatUnlocksAnEntry) {
	auto challenge = add("chal_sharp", 0, "", blade);
	EXPECT_EQ(service().find_challenge_from_reward(RewardType::ITEM, *blade), challenge);
	// Type and entry must both match: the same blade asked for as a weapon finds nothing.
	EXPECT_EQ(service().find_challenge_from_reward(RewardType::WEAPON, *blade), nullptr);
}

TEST_F(ChallengeServiceTest, ATableSwappedForOneOfTheSameSizeIsLookedUpAnew) {
	add("chal_old_pack", 5, "stat_armor");
	// These lookups come before the swap so that anything the service remembers is already filled.
	// The table has one entry before and after, so comparing sizes would not reveal the change.
	ASSERT_NE(service().get_chal("chal_old_pack"), nullptr);
	ASSERT_EQ(service().stat_challenges().size(), 1u);

	// One pack out, another with as many challenges in.
	catalogue->challenges.clear();
	add("chal_new_pack", 3, "stat_luck");
	EXPECT_EQ(service().get_chal("chal_old_pack"), nullptr);
	ASSERT_NE(service().get_chal("chal_new_pack"), nullptr);
	ASSERT_EQ(service().stat_challenges().size(), 1u);
	EXPECT_EQ(service().stat_challenges()[0]->my_id, "chal_new_pack");

	// The completed list replaced by another of the same length (a load).
	service().complete_challenge("chal_new_pack");
	EXPECT_TRUE(service().is_challenge_completed("chal_new_pack"));
	// The list is assigned from outside the service and still holds one id, so the answer has to
	// follow the contents and not the length.
	store->challenges_completed = {"chal_other"};
	EXPECT_FALSE(service().is_challenge_completed("chal_new_pack"));
	EXPECT_TRUE(service().is_challenge_completed("chal_other"));
}

} // namespace
