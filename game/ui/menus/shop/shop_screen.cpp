/*
 * Stands between one wave and the next: the title is set once from the run's wave counter, and go,
 * called from outside or by the timer in _process, moves on.
 */
#include "game/ui/menus/shop/shop_screen.h"

#include "game/singletons/debug_service.h"
#include "game/singletons/menu_data.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/scene_tree.h"
#include "engine/core/translation.h"
#include "engine/ui/label.h"

namespace game {

std::string ShopScreen::title_text(int next_wave) {
	return engine::TranslationServer::format(tr("SHOP_NEXT_WAVE"), {std::to_string(next_wave)});
}

void ShopScreen::_ready() {
	if (auto* title = get_node<engine::Label>("%Title")) {
		// The counter still holds the wave just played, so after wave 3 the title names wave 4.
		title->set_text(title_text(RunData::get().current_wave + 1));
	}
}

void ShopScreen::_process(double delta) {
	if (_gone || !DebugService::get().flags.auto_play_between_waves) {
		return;
	}
	_shown_for += delta;
	if (_shown_for >= AUTO_GO_DELAY) {
		go();
	}
}

void ShopScreen::go() {
	if (_gone) {
		return;
	}
	_gone = true;
	// The save comes before the increment: after wave 3 it is made with the counter at 3, and the
	// wave scene is then entered with 4.
	ProgressData::get().save_run_state();
	RunData::get().current_wave += 1;
	if (engine::SceneTree* tree = get_tree()) {
		tree->change_scene_to_file(MenuData::get().game_scene);
	}
}

} // namespace game
