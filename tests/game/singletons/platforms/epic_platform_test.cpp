/*
 * Checks how EpicPlatform passes settings and launch arguments to its store binding, holds store
 * calls back until the binding reports its start, and keeps secrets out of the log. A fake binding
 * records the calls it gets and answers from maps the test fills. The test decides when and how
 * the store starts by emitting init_finished with true or false, so the states before, after and
 * without a start can each be examined.
 */
#include "game/singletons/platforms/epic_platform.h"

#include "game/singletons/platforms/epic_binding.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::EpicPlatform;

// Stands where a store build's binding would: records what it is told and answers from tables.
class FakeBinding final : public game::EpicBinding {
public:
	// Calls are stored as plain text in one list, so a test can compare what was called, with
	// which values and in which order.
	void initialize(std::string_view name, std::string_view version) override {
		calls.push_back("initialize " + std::string(name) + " " + std::string(version));
	}
	bool is_achievement_unlocked(std::string_view id) override { return unlocked.count(std::string(id)) > 0; }
	void unlock_achievement(std::string_view id) override {
		calls.push_back("unlock " + std::string(id));
		// Remembering the unlock lets a later is_achievement_unlocked answer true, as the last
		// check of the waiting test expects.
		unlocked.emplace(id, true);
	}
	long long get_stat(std::string_view key) override {
		auto it = stats.find(std::string(key));
		return it == stats.end() ? 0 : it->second;
	}
	// Records the call but leaves `stats` alone: what get_stat returns is only ever what the test
	// put there.
	void ingest_stat(std::string_view key, long long value) override {
		calls.push_back("ingest " + std::string(key) + " " + std::to_string(value));
	}
	std::vector<std::string> calls;
	std::map<std::string, bool> unlocked;
	std::map<std::string, long long> stats;
};

class EpicPlatformTest : public ::testing::Test {
protected:
	void SetUp() override { game::Services::reset_for_tests(); }

	// A platform launched with `args`; `binding` then points at its binding.
	std::unique_ptr<EpicPlatform> launch(std::vector<std::string> args, EpicPlatform::Settings settings = {}) {
		game::utils().set_command_line(std::move(args));
		auto owned = std::make_unique<FakeBinding>();
		binding = owned.get();
		return std::make_unique<EpicPlatform>(std::move(owned), std::move(settings));
	}

	FakeBinding* binding = nullptr;
};

TEST_F(EpicPlatformTest, SetUpHandsTheBindingSettingsAndLaunchArguments) {
	EpicPlatform::Settings settings;
	settings.client_id = "client";
	settings.client_secret = "secret";
	settings.product_id = "product";
	// The value ends in "==" to show that an argument is split at its first equals sign and the
	// rest is kept whole.
	auto epic = launch({"-AUTH_PASSWORD=one-time==", "-epicsandboxid=sand", "-epicdeploymentid=deploy",
							   "-epicuserid=abc123", "-epiclocale=pt-BR"},
			settings);
	EXPECT_EQ(binding->client_id, "client");
	EXPECT_EQ(binding->client_secret, "secret");
	EXPECT_EQ(binding->product_id, "product");
	EXPECT_EQ(binding->exchange_code, "one-time==");
	EXPECT_EQ(binding->sandbox_id, "sand");
	EXPECT_EQ(binding->deployment_id, "deploy");
	// One call only: the constructor starts the initialisation, but the platform doesn't count as
	// initialised until the signal arrives.
	EXPECT_EQ(binding->calls, (std::vector<std::string>{"initialize Zanquil 1.1.5.1 HF2"}));
	EXPECT_EQ(epic->get_type(), game::PlatformType::EPIC);
	EXPECT_EQ(epic->get_user_id(), "abc123");
	EXPECT_EQ(epic->get_language(), "pt");
	EXPECT_FALSE(epic->initialized());
}

// Without arguments the platform falls back to the user id "user" and to English, and the exchange
// code stays empty.
TEST_F(EpicPlatformTest, SecretsAreEmptyUnlessTheBuildSetsThem) {
	const EpicPlatform::Settings settings;
	EXPECT_TRUE(settings.client_id.empty());
	EXPECT_TRUE(settings.client_secret.empty());
	EXPECT_TRUE(settings.product_id.empty());
	auto epic = launch({});
	EXPECT_EQ(binding->exchange_code, "");
	EXPECT_EQ(epic->get_user_id(), "user");
	EXPECT_EQ(epic->get_language(), "en");
}

TEST_F(EpicPlatformTest, TheLaunchPasswordNeverReachesTheLog) {
	// Opened before the launch, so lines written by the constructor are captured too.
	engine::LogCapture log;
	auto epic =
			launch({"-AUTH_PASSWORD=hunter2token", "-AUTH_TYPE=exchangecode", "-epiclocale=de", "bare-secret-token"});
	binding->init_finished.emit(true);
	epic->complete_challenge("chal_a");
	// With no lines the loop below would pass without checking anything.
	ASSERT_FALSE(log.lines().empty());
	for (const std::string& line : log.lines()) {
		EXPECT_EQ(line.find("hunter2token"), std::string::npos) << line;
		// An argument without a name can't be recognised as a password, so its text must not
		// appear either.
		EXPECT_EQ(line.find("bare-secret-token"), std::string::npos) << line;
	}
	// The name stays readable and only the value is masked, while harmless arguments such as the
	// locale are logged in full.
	EXPECT_TRUE(log.contains("AUTH_PASSWORD=********"));
	EXPECT_TRUE(log.contains("epiclocale=de"));

	// Whatever the spelling of its name.
	const std::string described =
			EpicPlatform::describe_arguments({{"auth_password", "s3cret"}, {"Auth_Password", "s3cret"}});
	EXPECT_EQ(described.find("s3cret"), std::string::npos);
}

TEST_F(EpicPlatformTest, LauncherLocalesBecomeGameLanguages) {
	// The region is dropped (pt-BR gives pt), except that zh-Hant maps to zh_TW. Case doesn't
	// matter, and an unsupported, empty or malformed locale gives en.
	const std::vector<std::pair<std::string, std::string>> cases = {
			{"pt-BR", "pt"},
			{"zh-Hant", "zh_TW"},
			{"zh-Hans", "zh"},
			{"de", "de"},
			{"nl-NL", "en"},
			{"", "en"},
			{"FR", "fr"},
			{"x", "en"},
			{"ja-JP", "ja"},
	};
	for (const auto& [locale, language] : cases) {
		SCOPED_TRACE(locale);
		EXPECT_EQ(EpicPlatform::language_from_locale(locale), language);
		// Runs the same case through the launch argument as well, so the parsing and the
		// conversion are tested together.
		auto epic = launch({"-epiclocale=" + locale});
		EXPECT_EQ(epic->get_language(), language);
	}
}

TEST_F(EpicPlatformTest, StoreCallsWaitForTheBindingToStart) {
	auto epic = launch({});
	binding->stats["enemies_killed"] = 420;
	binding->unlocked["chal_done"] = true;

	// The table holds no -1, so this value still being there proves that the callback hasn't run.
	long long stat = -1;
	bool done = false;
	// The callbacks capture locals by reference and are kept until the signal, which this test
	// emits before those locals go out of scope.
	epic->request_stat("enemies_killed", [&](long long value) { stat = value; });
	epic->request_challenge_completed("chal_done", [&](bool value) { done = value; });
	epic->complete_challenge("chal_new");
	epic->complete_challenge("chal_done"); // already unlocked: no call
	epic->set_stat("steps_taken", 77);
	EXPECT_EQ(stat, -1);
	EXPECT_FALSE(done);
	EXPECT_EQ(binding->calls.size(), 1u); // only the initialisation

	// Releases everything that waited, in the order it was asked: chal_new is unlocked before
	// steps_taken is sent. chal_done leaves no trace because the binding already reports it as
	// unlocked.
	binding->init_finished.emit(true);
	EXPECT_TRUE(epic->initialized());
	EXPECT_TRUE(epic->init_success());
	EXPECT_EQ(stat, 420);
	EXPECT_TRUE(done);
	EXPECT_EQ(binding->calls,
			(std::vector<std::string>{"initialize Zanquil 1.1.5.1 HF2", "unlock chal_new", "ingest steps_taken 77"}));

	// Ready: answers at once.
	EXPECT_EQ(epic->get_stat("enemies_killed"), 420);
	EXPECT_TRUE(epic->is_challenge_completed("chal_new"));
}

TEST_F(EpicPlatformTest, AQueryBeforeTheStartAnswersNeutrallyAndWarns) {
	auto epic = launch({});
	binding->stats["trees_killed"] = 5;
	engine::LogCapture log;
	// A direct query can't wait for the store, so it returns 0 although the binding holds 5.
	// request_stat is the call that waits.
	EXPECT_EQ(epic->get_stat("trees_killed"), 0);
	EXPECT_TRUE(log.contains("asked before the store started"));
}

TEST_F(EpicPlatformTest, AFailedStartAnswersFalseAndZeroAndDropsUpdates) {
	auto epic = launch({"-epicuserid=abc", "-epiclocale=ko"});
	binding->stats["trees_killed"] = 5;
	long long stat = -1;
	epic->request_stat("trees_killed", [&](long long value) { stat = value; });
	epic->set_stat("trees_killed", 9);
	engine::LogCapture log;
	binding->init_finished.emit(false);
	// The waiting request is answered even on failure, with 0 rather than the 5 in the table, so a
	// caller isn't left hanging.
	EXPECT_EQ(stat, 0);
	EXPECT_FALSE(epic->is_challenge_completed("chal_a"));
	epic->complete_challenge("chal_a");
	// Still only the initialisation: neither the queued set_stat nor the later complete_challenge
	// reached the binding.
	EXPECT_EQ(binding->calls.size(), 1u);
	// User id and language come from the launch arguments, so a failed store start doesn't affect
	// them.
	EXPECT_EQ(epic->get_user_id(), "abc");
	EXPECT_EQ(epic->get_language(), "ko");

	// One start only: a second report changes nothing.
	binding->init_finished.emit(true);
	// The first report is final, even when a later one claims success.
	EXPECT_FALSE(epic->init_success());
	EXPECT_TRUE(log.contains("reported its start twice"));
}

TEST_F(EpicPlatformTest, WithoutABindingTheStoreIsOff) {
	game::utils().set_command_line({});
	engine::LogCapture log;
	EpicPlatform epic(nullptr, {});
	// Counts as initialised but not successful, so calls are answered or dropped at once and don't
	// wait for a signal that can't come.
	EXPECT_TRUE(epic.initialized());
	EXPECT_FALSE(epic.init_success());
	EXPECT_EQ(epic.get_stat("steps_taken"), 0);
	epic.complete_challenge("chal_a");
	epic.set_stat("steps_taken", 3);
	EXPECT_TRUE(log.contains("no store binding"));
}

} // namespace
