/*
 * Restores the engine's globals first and then runs the registered resets in registration order,
 * so those resets already see default engine state.
 */
#include "tests/support/global_reset.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/worker_pool.h"

#include <vector>

namespace test {

namespace {
// The function-local static is built on first use, so GlobalReset objects in other source files
// can register during static initialisation in any order.
std::vector<void (*)()>& registered() {
	static std::vector<void (*)()> resets;
	return resets;
}
} // namespace

GlobalReset::GlobalReset(void (*reset)()) { registered().push_back(reset); }

void reset_globals() {
	engine::ProjectSettings::get() = engine::ProjectSettings{};
	engine::global_rng().seed(engine::RandomNumberGenerator::DEFAULT_SEED);
	engine::Input::set_current(nullptr);
	engine::Log::get().set_stderr_enabled(true); // a capture silences it only while it lives
	if (engine::WorkerPool::shared().thread_count() != engine::WorkerPool::default_thread_count()) {
		engine::WorkerPool::set_shared_thread_count(0);
	}
	for (void (*reset)() : registered()) {
		reset();
	}
}

} // namespace test
