#pragma once

#include "engine/core/math.h"

#include <string>
#include <string_view>

namespace game {

// What a scene answers when it may want the aiming cross-hair: the wave
// scene, true while the first player aims by hand and the wave is not being
// cleaned up. A scene without it wants the ordinary pointer.
class ManualCursorQuery {
public:
	virtual ~ManualCursorQuery() = default;
	virtual bool show_manual_cursor() const = 0;
};

// The image of the mouse pointer: the ordinary pointer in menus, the aiming
// cross-hair while the current scene asks for it and the game is not paused.
// Also the offset at which tooltips follow the mouse. A global service owned
// by Services (`CursorManager::get()`), updated once a frame, paused or not
// (InputServiceNode drives it). It reads the scene tree attached to Services
// and the input attached to InputService.
class CursorManager {
public:
	static constexpr engine::Vector2 TOOLTIP_OFFSET{40.0, 40.0};
	static constexpr engine::Vector2 POINTER_HOTSPOT{3.0, 3.0};
	static constexpr engine::Vector2 CROSSHAIR_HOTSPOT{35.0, 35.0};

	static CursorManager& get();

	CursorManager() = default;
	CursorManager(const CursorManager&) = delete;
	CursorManager& operator=(const CursorManager&) = delete;

	// The two images (content paths, PNG), assigned where the service is set up.
	std::string pointer_image = "art/ui/pointer.png";
	std::string crosshair_image = "art/ui/crosshair.png";

	engine::Vector2 get_tooltip_offset() const { return TOOLTIP_OFFSET; }
	// The hotspot of an image: (3, 3) for the pointer, (35, 35) for the
	// cross-hair, (0, 0) otherwise.
	engine::Vector2 get_hotspot(std::string_view image) const;
	// The image last set; empty before the first.
	const std::string& current_image() const { return _current_image; }

	// Once a frame: sets the wanted image when it changed, unless the pointer is
	// hidden.
	void update();

private:
	std::string _wanted_image() const;
	std::string _current_image;
};

} // namespace game
