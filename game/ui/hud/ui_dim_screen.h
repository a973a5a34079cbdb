#pragma once

#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace engine {
class Tween;
} // namespace engine

namespace game {

// A full-screen overlay of `color` that darkens the wave at its end: `dim()`
// takes its opacity from 0 to DIM_OPACITY in DIM_SECONDS, linearly.
class UIDimScreen : public engine::Control {
	ENGINE_NODE(UIDimScreen, engine::Control)
public:
	static constexpr double DIM_OPACITY = 0.5;
	static constexpr double DIM_SECONDS = 1.0;

	UIDimScreen();
	engine::Color color = engine::Color(0, 0, 0, 1);

	void dim();
	double get_opacity() const { return modulate.a; }
	void set_opacity(double opacity);

	void _draw(engine::UiCanvas& canvas) override;

private:
	engine::Tween* _tween = nullptr; // own child
};

} // namespace game
