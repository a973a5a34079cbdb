#pragma once

namespace test {

// Every test starts from clean globals: before each test the shared test
// main resets what the engine core keeps for the whole program (project
// settings, the global generator, the current input, the log's printing to
// stderr), then runs each reset a test binary registered for its own layers
// (the game's services).
//
// A binary registers one with a namespace-scope object in one of its own
// source files: `const test::GlobalReset reset_game{[] { ... }};`.
class GlobalReset {
public:
	explicit GlobalReset(void (*reset)());
};

// What the shared test main calls before each test.
void reset_globals();

} // namespace test
