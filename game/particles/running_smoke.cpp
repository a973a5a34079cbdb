/*
 * Seeds the dust when it enters the tree and colours it at set-up. Without a background of the
 * expected type the colour stays as it was.
 */
#include "game/particles/running_smoke.h"

#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"
#include "game/zones/backgrounds/background_data.h"

namespace game {

void RunningSmoke::_enter_tree() {
	// One draw fills the upper 32 bits of the seed, the other the lower.
	set_seed((static_cast<std::uint64_t>(Utils::get().cosmetic_rng().randi()) << 32) |
			 Utils::get().cosmetic_rng().randi());
}

void RunningSmoke::_ready() {
	if (!take_background_color) {
		return;
	}
	if (auto background = std::dynamic_pointer_cast<BackgroundData>(RunData::get().get_background())) {
		color = background->outline_color;
	}
}

} // namespace game
