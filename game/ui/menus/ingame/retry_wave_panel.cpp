/*
 * Offers a choice after a lost wave and changes scene accordingly. confirm and cancel share the
 * _chosen latch, so the first call wins and the timer in _process stops as well.
 */
#include "game/ui/menus/ingame/retry_wave_panel.h"

#include "game/main/main.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/menu_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/scene_tree.h"
#include "engine/ui/label.h"

namespace game {

void RetryWavePanel::_ready() {
	hide();
	if (auto* title = get_node<engine::Label>("%Title")) {
		title->set_text(tr("RETRY_WAVE_QUESTION"));
	}
}

void RetryWavePanel::show_panel() {
	// The wait counts from this showing, not from an earlier one.
	_shown_for = 0.0;
	show();
}

void RetryWavePanel::_process(double delta) {
	if (_chosen || !is_visible() || !DebugService::get().flags.auto_play_between_waves) {
		return;
	}
	_shown_for += delta;
	// Frames of 0.25 s reach the 0.5 s delay on the second one.
	if (_shown_for >= AUTO_CHOICE_DELAY) {
		cancel();
	}
}

void RetryWavePanel::confirm() {
	if (_chosen) {
		return;
	}
	_chosen = true;
	RunData& run = RunData::get();
	run.reset_to_start_wave_state();
	// Counted after the reset, so that restoring the wave's starting state cannot undo the
	// increment.
	run.retries += 1;
	if (engine::SceneTree* tree = get_tree()) {
		tree->change_scene_to_file(MenuData::get().game_scene);
	}
}

void RetryWavePanel::cancel() {
	if (_chosen) {
		return;
	}
	_chosen = true;
	DebugService::get().log_data("end run...");
	if (engine::SceneTree* tree = get_tree()) {
		// The run's mode picks the scene, as solo and co-op have separate end screens.
		tree->change_scene_to_file(RunData::get().is_coop_run ? Main::COOP_END_RUN_SCENE : Main::END_RUN_SCENE);
	}
}

} // namespace game
