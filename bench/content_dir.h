#pragma once

#include <string>

namespace bench {

// The source tree's content folder, which the benchmarks read the game's data from.
inline std::string content_dir() {
#ifdef ARENA_SOURCE_CONTENT_DIR
	return ARENA_SOURCE_CONTENT_DIR;
#else
	return "content";
#endif
}

} // namespace bench
