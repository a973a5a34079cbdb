/*
 * Fades a rectangle of one colour in over the control's whole area by tweening the node's own
 * modulate alpha, which starts at 0 so that nothing shows until dim() runs.
 */
#include "game/ui/hud/ui_dim_screen.h"

#include "engine/core/tween.h"
#include "engine/ui/ui_canvas.h"

#include <memory>

namespace game {

UIDimScreen::UIDimScreen() {
	mouse_filter = MouseFilter::IGNORE;
	modulate.a = 0.0;
	auto tween = std::make_unique<engine::Tween>();
	tween->set_name("Tween");
	_tween = &add_child(std::move(tween));
}

void UIDimScreen::set_opacity(double opacity) { modulate.a = opacity; }

void UIDimScreen::dim() {
	// Ends a fade still in progress, so that two tweens never write the opacity at once.
	_tween->kill();
	set_opacity(0.0);
	_tween->tween_property(this, &UIDimScreen::get_opacity, &UIDimScreen::set_opacity, DIM_OPACITY, DIM_SECONDS);
}

void UIDimScreen::_draw(engine::UiCanvas& canvas) {
	canvas.draw_rect(engine::Rect2({0, 0}, get_size()), color);
}

} // namespace game
