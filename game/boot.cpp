#include "game/boot.h"

#include "game/singletons/menu_data.h"
#include "game/singletons/progress_data.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/panel.h"
#include "engine/ui/style_box.h"

#include <memory>

namespace game {

Boot::Boot() {
	set_name("Boot");
	set_anchors_and_offsets_preset(Preset::FULL_RECT);
	set_process_mode(engine::ProcessMode::ALWAYS);

	auto black = std::make_unique<engine::Panel>();
	black->set_name(BLACK_RECT_NAME);
	black->set_anchors_and_offsets_preset(Preset::FULL_RECT);
	black->add_theme_stylebox_override("panel", std::make_shared<engine::StyleBoxFlat>(engine::Color(0, 0, 0, 1)));
	black->mouse_filter = MouseFilter::IGNORE;
	black->hide();
	_black_rect = &add_child(std::move(black));

	ProgressData* store = ProgressData::find();
	if (!store) {
		_ready_for_main_menu = true; // another kind of store has nothing to wait for
		return;
	}
	store->set_up_finished.connect(this, &Boot::_on_set_up_finished);
	store->recreate_savegame_finished.connect(this, &Boot::_on_recreate_savegame_finished);
	if (store->is_set_up_finished()) {
		// Made after the start-up (a second scene of the same program): it heard nothing.
		_on_set_up_finished();
		if (!store->is_recreating_savegame()) {
			_ready_for_main_menu = true;
		}
	}
}

void Boot::_on_set_up_finished() {
	const ProgressData* store = ProgressData::find();
	const LoadStatus status = store ? store->load_status : LoadStatus::SAVE_OK;
	if (status != LoadStatus::CORRUPTED_ALL_SAVES_EPIC && status != LoadStatus::CORRUPTED_ALL_SAVES_STEAM) {
		_ready_for_main_menu = true;
	}
}

void Boot::_on_recreate_savegame_finished() { _ready_for_main_menu = true; }

void Boot::_process(double delta) {
	(void)delta;
	// A frame this scene was part of has ended, so it has been drawn.
	if (_frame_seen) {
		_drawn = true;
	}
	_frame_seen = true;
	if (_state == State::READY && _drawn) {
		_state = State::BOOT_SPLASH;
	}

	switch (_state) {
	case State::READY:
		break;
	case State::BOOT_SPLASH:
		_request_permissions();
		if (_ready_for_main_menu) {
			_state = State::HIDE_SCENE;
		}
		break;
	case State::HIDE_SCENE:
		_black_rect->show();
		_state = State::CHANGE_SCENE;
		break;
	case State::CHANGE_SCENE:
		_change_to_title_screen();
		break;
	}
}

void Boot::_change_to_title_screen() {
	if (_scene_change_asked) {
		return; // once: a title screen that cannot be loaded has been reported
	}
	_scene_change_asked = true;
	_request_permissions();
	if (ProgressData* store = ProgressData::find()) {
		store->apply_settings();
	}
	engine::SceneTree* tree = get_tree();
	if (!tree || !tree->change_scene_to_file(MenuData::get().title_screen_scene)) {
		engine::log_error("Boot: cannot change to the title screen " + MenuData::get().title_screen_scene);
	}
}

} // namespace game
