#include "game/singletons/cursor_manager.h"

#include "game/singletons/input_service.h"
#include "game/singletons/services.h"

#include "engine/core/input.h"
#include "engine/core/scene_tree.h"

#include <utility>

namespace game {

CursorManager& CursorManager::get() { return Services::get().cursor_manager(); }

engine::Vector2 CursorManager::get_hotspot(std::string_view image) const {
	if (image == pointer_image) {
		return POINTER_HOTSPOT;
	}
	if (image == crosshair_image) {
		return CROSSHAIR_HOTSPOT;
	}
	return {};
}

std::string CursorManager::_wanted_image() const {
	const engine::SceneTree* tree = services().scene_tree();
	if (!tree || tree->is_paused()) {
		return pointer_image;
	}
	const auto* query = dynamic_cast<const ManualCursorQuery*>(tree->current_scene());
	return query && query->show_manual_cursor() ? crosshair_image : pointer_image;
}

void CursorManager::update() {
	engine::Input* input = InputService::get().input();
	if (!input || !input->is_mouse_visible()) {
		return;
	}
	std::string wanted = _wanted_image();
	if (wanted == _current_image) {
		return;
	}
	// Remembered even when the device layer refuses the image (it keeps the
	// previous pointer and says why once), so a bad image is not retried every
	// frame.
	input->set_custom_mouse_cursor(wanted, get_hotspot(wanted));
	_current_image = std::move(wanted);
}

} // namespace game
