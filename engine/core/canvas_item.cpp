/*
 * Works out an item's visibility and tint by walking up its parents on every call, so a change on
 * an ancestor counts at once without any cache to refresh.
 */
#include "engine/core/canvas_item.h"

namespace engine {

void CanvasItem::set_visible(bool visible) {
	if (_visible == visible) {
		return;
	}
	_visible = visible;
	visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
	if (!is_inside_tree()) {
		return false;
	}
	for (const Node* node = this; node; node = node->get_parent()) {
		// Plain nodes are skipped, not treated as an end: a hidden item also hides drawables
		// beneath a plain node, though the tint chain stops there.
		if (auto* item = dynamic_cast<const CanvasItem*>(node); item && !item->_visible) {
			return false;
		}
	}
	return true;
}

Color CanvasItem::get_draw_modulate() const {
	Color color = self_modulate;
	for (const Node* node = this; node; node = node->get_parent()) {
		if (auto* item = dynamic_cast<const CanvasItem*>(node)) {
			color = color * item->modulate;
		} else {
			break; // a plain node or a layer ends the tint chain
		}
	}
	return color;
}

} // namespace engine
