#pragma once

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

// A screen-space layer: its 2D descendants are drawn in screen pixels,
// ignoring the camera, after the world when `layer` is above 0 and before it
// when below (layers of one number draw in tree order). The HUD, pause menu
// and backgrounds. Ends the transform and tint chains of what is inside it.
class CanvasLayer : public Node {
	ENGINE_NODE(CanvasLayer, Node)
public:
	int layer = 1;
	Vector2 offset;
	double rotation = 0.0;
	Vector2 scale{1.0, 1.0};

	void set_layer(int value) { layer = value; }
	int get_layer() const { return layer; }
	void set_offset(Vector2 value) { offset = value; }
	bool is_visible() const { return _visible; }
	void set_visible(bool visible) { _visible = visible; }
	void show() { _visible = true; }
	void hide() { _visible = false; }

	// Layer pixels to screen pixels.
	Transform2D get_transform() const { return Transform2D::from_parts(offset, rotation, scale); }

private:
	bool _visible = true;
};

} // namespace engine
