#pragma once

#include <chrono>
#include <ctime>

namespace bench {

// Wall time, in seconds: what a player waits for.
inline double wall_seconds() {
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of the whole process (every worker thread included), in
// seconds: on a shared machine it leaves out the time other programs held
// the processor, and it shows what parallel loops cost in all.
inline double cpu_seconds() {
	timespec now{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace bench
