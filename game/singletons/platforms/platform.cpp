/*
 * Builds the facade around one implementation, either a local platform or one handed in, and
 * guarantees the pointer its forwarding methods dereference unchecked.
 */
#include "game/singletons/platforms/platform.h"

#include "game/singletons/platforms/local_platform.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"

#include <utility>

namespace game {

Platform& Platform::get() { return Services::get().platform(); }

Platform::Platform(PlatformLinks links) : _implementation(std::make_unique<LocalPlatform>(std::move(links))) {}

Platform::Platform(std::unique_ptr<AbstractPlatform> implementation) : _implementation(std::move(implementation)) {
	if (!_implementation) {
		engine::log_error("Platform: no implementation given, running on the local platform");
		// This fallback gets default links, as this constructor receives none.
		_implementation = std::make_unique<LocalPlatform>();
	}
}

} // namespace game
