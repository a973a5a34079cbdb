// The tests' own main: SDL's dummy video and audio drivers unless the caller
// chose others, so no test opens a real window or sound device, however it
// is started (ctest, the binary by hand, a debugger).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
