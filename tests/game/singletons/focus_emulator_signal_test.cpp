#include "game/singletons/focus_emulator_signal.h"

#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/control.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using game::FocusEmulatorSignal;

class FocusEmulatorSignalTest : public ::testing::Test {
protected:
	void SetUp() override { game::Services::reset_for_tests(); }
	FocusEmulatorSignal& relay() { return FocusEmulatorSignal::get(); }

	engine::LogCapture log;
	engine::CheckButton toggle;
	engine::Button other;
};

TEST_F(FocusEmulatorSignalTest, OutsideCoopEveryControlIsPlayerZero) {
	EXPECT_EQ(relay().get_player_index(&other), 0);
	EXPECT_EQ(relay().get_player_index(nullptr), 0);
}

TEST_F(FocusEmulatorSignalTest, HandlersSeeThePlayerOfTheirOwnControlForThatFrame) {
	game::RunData::get().is_coop_run = true;
	std::vector<int> seen_own;
	std::vector<int> seen_other;
	std::vector<bool> states;
	toggle.toggled.connect([&](bool state) {
		states.push_back(state);
		seen_own.push_back(relay().get_player_index(&toggle));
		seen_other.push_back(relay().get_player_index(&other));
	});
	EXPECT_TRUE(relay().emit(toggle, "toggled", 2, engine::Variant(false)));
	EXPECT_EQ(states, std::vector<bool>{false});
	EXPECT_EQ(seen_own, std::vector<int>{2});
	EXPECT_EQ(seen_other, std::vector<int>{-1});

	relay().update();
	EXPECT_EQ(relay().get_player_index(&toggle), -1);

	int entered = 0;
	other.focus_entered.connect([&] { entered += relay().get_player_index(&other) == 1 ? 1 : 0; });
	EXPECT_TRUE(relay().emit(other, "focus_entered", 1));
	relay().set_expected_control(&toggle, 3);
	EXPECT_EQ(entered, 1);
	EXPECT_EQ(relay().get_player_index(&toggle), 3);
	EXPECT_EQ(relay().get_player_index(&other), -1);
}

TEST_F(FocusEmulatorSignalTest, UnknownSignalsAndWrongArgumentsAreRefused) {
	int toggles = 0;
	toggle.toggled.connect([&](bool) { ++toggles; });
	EXPECT_FALSE(relay().emit(toggle, "toggled", 0));
	EXPECT_FALSE(relay().emit(toggle, "toggled", 0, engine::Variant(3.5)));
	EXPECT_FALSE(relay().emit(toggle, "pressed", 0, engine::Variant(true)));
	EXPECT_FALSE(relay().emit(other, "value_changed", 0, engine::Variant(1.0)));
	EXPECT_EQ(toggles, 0);
	EXPECT_TRUE(log.contains("FocusEmulatorSignal: cannot emit 'value_changed'"));
}

TEST_F(FocusEmulatorSignalTest, AFreedControlNeverMatchesAgain) {
	game::RunData::get().is_coop_run = true;
	auto gone = std::make_unique<engine::Button>();
	relay().emit(*gone, "pressed", 1);
	gone.reset();
	engine::Button fresh;
	EXPECT_EQ(relay().get_player_index(&fresh), -1);
}

} // namespace
