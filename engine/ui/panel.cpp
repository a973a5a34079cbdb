/*
 * Draws the "panel" style box over the control's whole rectangle, or nothing without one.
 */
#include "engine/ui/panel.h"

#include "engine/ui/style_box.h"
#include "engine/ui/ui_canvas.h"

namespace engine {

void Panel::_draw(UiCanvas& canvas) {
	if (auto style = get_theme_stylebox("panel")) {
		canvas.draw_style_box(*style, {{}, get_size()});
	}
}

} // namespace engine
