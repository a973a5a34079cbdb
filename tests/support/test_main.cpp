// The tests' own main: SDL's dummy video and audio drivers unless the caller
// chose others, so no test opens a real window or sound device, however it
// is started (ctest, the binary by hand, a debugger). Every test starts with
// the engine's global generator at its default seed, so a test that rolls
// chances without seeding still sees the same numbers in any order.
#include "engine/core/random_number_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
class ResetGlobals final : public testing::EmptyTestEventListener {
	void OnTestStart(const testing::TestInfo&) override {
		engine::global_rng().seed(engine::RandomNumberGenerator::DEFAULT_SEED);
	}
};
} // namespace

int main(int argc, char** argv) {
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	testing::InitGoogleTest(&argc, argv);
	testing::UnitTest::GetInstance()->listeners().Append(new ResetGlobals);
	return RUN_ALL_TESTS();
}
