// The tests' own main: SDL's dummy video and audio drivers unless the caller
// chose others, so no test opens a real window or sound device, however it
// is started (ctest, the binary by hand, a debugger); and clean globals
// before every test, so a binary passes in any order.
#include "tests/support/global_reset.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ResetGlobalsBeforeEachTest final : public testing::EmptyTestEventListener {
	void OnTestStart(const testing::TestInfo&) override { test::reset_globals(); }
};

} // namespace

int main(int argc, char** argv) {
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	testing::InitGoogleTest(&argc, argv);
	testing::UnitTest::GetInstance()->listeners().Append(new ResetGlobalsBeforeEachTest);
	return RUN_ALL_TESTS();
}
