/*
 * Shows the result of the run once, when the scene becomes ready, and can then close the program
 * by itself. The title and the log line both read RunData, so the result and wave must be final
 * before this scene is entered.
 */
#include "game/ui/menus/run/end_run_screen.h"

#include "game/singletons/debug_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/translation.h"
#include "engine/ui/label.h"

namespace game {

std::string EndRunScreen::title_text(bool run_won, int wave) {
	// The outcome is translated first and then placed in the translated title, together with the
	// wave number.
	return engine::TranslationServer::format(
			tr("END_RUN_TITLE"), {tr(run_won ? "RUN_WON" : "RUN_LOST"), std::to_string(wave)});
}

void EndRunScreen::_ready() {
	const RunData& run = RunData::get();
	if (auto* title = get_node<engine::Label>("%Title")) {
		title->set_text(title_text(run.run_won, run.current_wave));
	}
	engine::log_info(std::string("EndRunScreen: run ") + (run.run_won ? "won" : "lost") + " at wave " +
			std::to_string(run.current_wave));
}

void EndRunScreen::_process(double delta) {
	const DebugFlags& flags = DebugService::get().flags;
	if (_quit || !flags.auto_play_between_waves || !flags.quit_at_run_end) {
		return;
	}
	_shown_for += delta;
	if (_shown_for >= AUTO_QUIT_DELAY) {
		// Set before quitting so that later frames do not ask again.
		_quit = true;
		if (engine::SceneTree* tree = get_tree()) {
			tree->quit(0);
		}
	}
}

} // namespace game
