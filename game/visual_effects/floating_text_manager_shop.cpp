/*
 * Shows stat changes and a bare icon for the shop through the pool and display of the base class.
 * Set-up turns `caught_sound_path` into `caught_sound`, which `display_shop_icon` plays before it
 * shows its icon.
 */
#include "game/visual_effects/floating_text_manager_shop.h"

#include "game/singletons/item_service.h"
#include "game/singletons/sound_manager.h"

namespace game {

void FloatingTextManagerShop::_ready() {
	if (!caught_sound_path.empty()) {
		Sounds loaded = _load_sounds({caught_sound_path});
		// A path that fails to load clears `caught_sound`, even one set in code; an empty path
		// leaves it alone.
		caught_sound = loaded.empty() ? nullptr : loaded.front();
	}
}

void FloatingTextManagerShop::stat_added(std::string stat, int value, double db_mod, engine::Vector2 position) {
	ItemService* items = ItemService::find();
	// Without an item service the icon is empty, and `display` then adds none: the number appears
	// alone.
	display_icon(value, items ? items->get_stat_icon(stat) : engine::TextureRef(), stat_pos_sounds, stat_neg_sounds,
			position, std::nullopt, db_mod);
}

FloatingText* FloatingTextManagerShop::display_shop_icon(const engine::TextureRef& icon, engine::Vector2 pos,
		engine::Vector2 p_direction) {
	if (caught_sound) {
		SoundManager::get().play(caught_sound, CAUGHT_SOUND_DB, SOUND_PITCH_RAND, true);
	}
	// The empty string leaves just the icon. It passes the cap but is still counted, so it takes
	// room from later capped texts.
	return display("", pos, engine::Color(), icon, duration * 2.0, true, p_direction, false, {1.0, 1.0});
}

} // namespace game
