#pragma once

#include "engine/core/math.h"
#include "engine/core/node.h"

#include <memory>
#include <utility>

namespace engine {

class Material;

// A node that can be drawn or hidden: the base of 2D nodes and UI controls.
// Hiding a node hides its drawable descendants.
class CanvasItem : public Node {
	ENGINE_NODE(CanvasItem, Node)
public:
	Signal<> visibility_changed;

	bool is_visible() const { return _visible; }
	void set_visible(bool visible);
	void show() { set_visible(true); }
	void hide() { set_visible(false); }
	// False when this node or a drawable ancestor is hidden, or it is outside the tree.
	bool is_visible_in_tree() const;

	// Tint of this node and its children; `self_modulate` tints this node only.
	Color modulate;
	Color self_modulate;
	// The tint drawn with: modulate of every drawable ancestor, then self_modulate.
	Color get_draw_modulate() const;
	void set_modulate(const Color& color) { modulate = color; }
	const Color& get_modulate() const { return modulate; }
	void set_self_modulate(const Color& color) { self_modulate = color; }

	// Outlines, fades and flashes of this item (not of its children); null
	// draws plainly. Shared: several items may show one material.
	const std::shared_ptr<Material>& get_material() const { return _material; }
	void set_material(std::shared_ptr<Material> material) { _material = std::move(material); }
	const Color& get_self_modulate() const { return self_modulate; }

private:
	std::shared_ptr<Material> _material;
	bool _visible = true;
};

} // namespace engine
