#pragma once

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace engine {

class Camera2D;

// Tells when a rectangle around a node comes into and goes out of view: the
// world rectangle `rect` (local to the node, scale applied, rotation not)
// against the screen rectangle of the tree's current camera, checked once a
// frame. It starts off screen; `screen_entered` comes at the first check that
// finds it in view, and `screen_exited` only after an entry. A tree without
// a current camera shows everything (headless runs and tests without a
// camera keep everything on screen).
//
// Cost: one rectangle test a frame, plus a camera look-up when the camera
// found last stopped being current.
class VisibleOnScreenNotifier2D : public Node2D {
	ENGINE_NODE(VisibleOnScreenNotifier2D, Node2D)
public:
	// Read by every check, so kept beside the transform (the check reads
	// both, the signals are rarely sent).
	Rect2 rect{Vector2(-10.0, -10.0), Vector2(20.0, 20.0)};

private:
	bool _on_screen = false;

public:
	Signal<> screen_entered;
	Signal<> screen_exited;

	void set_rect(Rect2 value) { rect = value; }
	Rect2 get_rect() const { return rect; }
	bool is_on_screen() const { return _on_screen; }
	// Runs the check now (the per-frame update does it too); public for
	// owners that must know at once, and for tests.
	void update_visibility();

protected:
	void _process(double delta);
	void _exit_tree();

private:
	Camera2D* _find_camera();
};

} // namespace engine
