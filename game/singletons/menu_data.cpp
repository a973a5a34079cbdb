/*
 * Reads the platform's two links once, at construction, so the platform service must be available
 * before this one.
 */
#include "game/singletons/menu_data.h"

#include "game/singletons/platforms/platform.h"
#include "game/singletons/services.h"

namespace game {

MenuData& MenuData::get() { return Services::get().menu_data(); }

MenuData::MenuData() {
	const Platform& platform = Services::get().platform();
	more_games_url = platform.get_more_games_link();
	dlc_url = platform.get_dlc_link();
}

} // namespace game
