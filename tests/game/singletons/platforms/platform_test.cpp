/*
 * Checks the Platform facade, the local implementation behind it by default, and the basic answers
 * of the Steam one. The facade is built in several ways: by the services, from links, from a
 * recording implementation and from a null one. Fallbacks and refused calls show up in the log, so
 * several tests open a LogCapture before the step that should write to it.
 */
#include "game/singletons/platforms/platform.h"

#include "game/singletons/platforms/local_platform.h"
#include "game/singletons/platforms/steam_platform.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Platform;
using game::PlatformType;

TEST(Platform, TheServiceRunsOnTheLocalPlatform) {
	// Must exist before the reset, because the message is written while the services are being set
	// up.
	engine::LogCapture log;
	game::Services::reset_for_tests();
	EXPECT_TRUE(log.contains("local platform initialized"));
	Platform& platform = Platform::get();
	EXPECT_EQ(&platform, &game::services().platform());
	EXPECT_EQ(platform.get_type(), PlatformType::LOCAL);
	// On pointers dynamic_cast gives null for a different type, so this confirms the concrete
	// class and not just the reported one.
	EXPECT_NE(dynamic_cast<game::LocalPlatform*>(&platform.implementation()), nullptr);
	// Pins the numbers behind the enum, so that reordering its values fails here.
	EXPECT_EQ(static_cast<int>(PlatformType::STEAM), 0);
	EXPECT_EQ(static_cast<int>(PlatformType::EPIC), 1);
	EXPECT_EQ(static_cast<int>(PlatformType::LOCAL), 2);
}

TEST(Platform, LocalPlatformAnswers) {
	game::Services::reset_for_tests();
	Platform& platform = Platform::get();
	EXPECT_EQ(platform.get_user_id(), "user");
	EXPECT_EQ(platform.get_language(), "en");
	// The local platform has no record of completed challenges to consult: it answers false, and
	// completing one shows up as a log line.
	EXPECT_FALSE(platform.is_challenge_completed("chal_anything"));
	EXPECT_TRUE(platform.is_ready());
	EXPECT_EQ(platform.get_dlc_link(), "");
	EXPECT_EQ(platform.get_more_games_link(), "");

	engine::LogCapture log;
	platform.complete_challenge("chal_first_win");
	EXPECT_TRUE(log.contains("Local Challenge completed: chal_first_win"));

	// Goes through the platform's own key list, so a counter added there is covered without
	// changing this test.
	for (std::string_view key : game::LocalPlatform::STAT_KEYS) {
		SCOPED_TRACE(key);
		EXPECT_EQ(platform.get_stat(key), 0);
	}
	platform.set_stat("trees_killed", 12);
	EXPECT_EQ(platform.get_stat("trees_killed"), 12);
	// The counter holds 12, so a leftover -1 would mean the callback never ran.
	long long asked = -1;
	platform.request_stat("trees_killed", [&](long long value) { asked = value; });
	EXPECT_EQ(asked, 12); // the local store is always ready: the answer comes at once

	// Counters live for one program run only.
	game::Services::reset_for_tests();
	// Asks get() again rather than using `platform`, because the reset may have replaced the
	// object that reference names.
	EXPECT_EQ(Platform::get().get_stat("trees_killed"), 0);
}

TEST(Platform, LocalPlatformRefusesUnknownCounters) {
	game::LocalPlatform local;
	engine::LogCapture log;
	// A key outside STAT_KEYS is refused with a log line and stores nothing, so reading it gives 0
	// instead of 5.
	local.set_stat("gold_hoarded", 5);
	EXPECT_EQ(local.get_stat("gold_hoarded"), 0);
	EXPECT_TRUE(log.contains("no lifetime counter 'gold_hoarded'"));
}

TEST(Platform, LinksAreSettingsOfTheBuild) {
	Platform platform(game::PlatformLinks{"https://store.invalid/pack", "https://maker.invalid/games"});
	EXPECT_EQ(platform.get_dlc_link(), "https://store.invalid/pack");
	EXPECT_EQ(platform.get_more_games_link(), "https://maker.invalid/games");
}

TEST(Platform, FacadeForwardsEveryCallToTheImplementationItIsGiven) {
	// Its answers ("42", "pt", 7, true) differ from those of the local platform ("user", "en", 0,
	// false), so a facade that answered by itself would be noticed.
	class Recorder final : public game::AbstractPlatform {
	public:
		// Keeps a reference to the test's list, since the recorder itself disappears into the
		// platform and can't be asked afterwards.
		explicit Recorder(std::vector<std::string>& calls) : _calls(calls) {}
		PlatformType get_type() const override { return PlatformType::EPIC; }
		std::string get_user_id() const override { return "42"; }
		bool is_challenge_completed(std::string_view id) override {
			_calls.push_back("completed? " + std::string(id));
			return true;
		}
		void complete_challenge(std::string_view id) override { _calls.push_back("complete " + std::string(id)); }
		std::string get_language() const override { return "pt"; }
		long long get_stat(std::string_view key) override {
			_calls.push_back("get " + std::string(key));
			return 7;
		}
		void set_stat(std::string_view key, long long value) override {
			_calls.push_back("set " + std::string(key) + " " + std::to_string(value));
		}
		void reinitialize_store_data() override { _calls.emplace_back("reinit"); }
		void open_mods_page() override { _calls.emplace_back("mods"); }
		std::string get_dlc_link() const override { return "dlc"; }
		std::string get_more_games_link() const override { return "more"; }

	private:
		std::vector<std::string>& _calls;
	};
	// Declared before the platform that ends up using it, so it is destroyed later and the
	// recorder's reference stays valid.
	std::vector<std::string> calls;
	Platform platform(std::make_unique<Recorder>(calls));
	EXPECT_EQ(platform.get_type(), PlatformType::EPIC);
	EXPECT_EQ(platform.get_user_id(), "42");
	EXPECT_EQ(platform.get_language(), "pt");
	EXPECT_TRUE(platform.is_challenge_completed("a"));
	platform.complete_challenge("b");
	EXPECT_EQ(platform.get_stat("steps_taken"), 7);
	platform.set_stat("steps_taken", 9);
	platform.reinitialize_store_data();
	platform.open_mods_page();
	EXPECT_EQ(platform.get_dlc_link(), "dlc");
	EXPECT_EQ(platform.get_more_games_link(), "more");
	// The const getters record nothing and are proven by their return values; the other six calls
	// must each appear once, in order and with their arguments.
	EXPECT_EQ(calls, (std::vector<std::string>{
							 "completed? a", "complete b", "get steps_taken", "set steps_taken 9", "reinit", "mods"}));
}

TEST(Platform, NoImplementationFallsBackToLocal) {
	engine::LogCapture log;
	// The null pointer is typed so that the constructor taking an implementation is chosen, not
	// the one taking links.
	Platform platform(std::unique_ptr<game::AbstractPlatform>{});
	EXPECT_EQ(platform.get_type(), PlatformType::LOCAL);
	EXPECT_TRUE(log.contains("Platform: no implementation given"));
}

TEST(Platform, OperationsNotOverriddenSaySoAndAnswerNeutrally) {
	// Compiles only because AbstractPlatform has no pure virtual methods; a missing override shows
	// up at run time in the log instead.
	class Bare final : public game::AbstractPlatform {};
	Bare bare;
	engine::LogCapture log;
	EXPECT_EQ(bare.get_user_id(), "");
	EXPECT_FALSE(bare.is_challenge_completed("a"));
	EXPECT_EQ(bare.get_stat("steps_taken"), 0);
	// The neutral type is 0, the same number as STEAM, so the type alone doesn't tell a bare
	// platform from a Steam one.
	EXPECT_EQ(static_cast<int>(bare.get_type()), 0);
	// One line for each of the four calls above, so none of them falls back silently.
	EXPECT_EQ(log.lines().size(), 4u);
	EXPECT_TRUE(log.contains("Method needs to be overwritten"));
}

TEST(Platform, SteamPlatformShape) {
	// An id of 0 stands for no user and gives the text "user"; other ids are written out in
	// decimal. The second needs 64 bits, so a narrower type along the way would change the text.
	const std::vector<std::pair<std::uint64_t, std::string>> ids = {
			{0, "user"}, {76561197960287930ULL, "76561197960287930"}};
	for (const auto& [id, text] : ids) {
		SCOPED_TRACE(text);
		EXPECT_EQ(game::SteamPlatform(id).get_user_id(), text);
	}
	game::SteamPlatform steam;
	EXPECT_NE(steam.steam_id(), 0u);
	EXPECT_EQ(steam.get_type(), PlatformType::STEAM);
	// The opposite of the local platform, which answers false for a challenge it doesn't know.
	EXPECT_TRUE(steam.is_challenge_completed("any"));
	EXPECT_EQ(steam.get_stat("enemies_killed"), 0);
	EXPECT_EQ(steam.get_language(), "en");
	engine::LogCapture log;
	steam.reinitialize_store_data();
	EXPECT_TRUE(log.contains("steam reset data"));
}

} // namespace
