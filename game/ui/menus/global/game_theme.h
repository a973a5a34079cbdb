#pragma once

#include <memory>
#include <string>

namespace engine {
class Theme;
}

namespace game {

// The look of the game's menus: button, panel, slider and tooltip styles,
// and the fonts of the menus as sizes and outlines of the content fonts
// (DejaVu Sans and its bold cut). Focus styles are see-through filled boxes,
// so a co-op player's colour shows on the whole control their cursor is on.
class GameTheme {
public:
	static constexpr int FONT_SIZE = 26;
	static constexpr int BUTTON_FONT_SIZE = 28;
	static constexpr int TITLE_FONT_SIZE = 40;
	static constexpr int SMALL_FONT_SIZE = 20;

	// `font_dir` holds "DejaVuSans.ttf" and "DejaVuSans-Bold.ttf".
	static std::shared_ptr<engine::Theme> make(const std::string& font_dir);
};

} // namespace game
