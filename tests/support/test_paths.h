#pragma once

#include <string>

namespace test {

// The source tree's content folder.
inline std::string content_dir() { return ARENA_TEST_CONTENT_DIR; }
// The source tree's tests folder (scene files of test-only units live beside their tests).
inline std::string tests_dir() { return ARENA_TEST_SOURCE_DIR; }
// A folder under the build tree for files tests write (renders to look at).
inline std::string output_dir() { return ARENA_TEST_OUTPUT_DIR; }

} // namespace test
