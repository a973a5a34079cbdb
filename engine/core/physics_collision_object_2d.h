#pragma once

#include "engine/core/node_2d.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class CollisionShape2D;
class PhysicsServer2D;

// The base of areas and bodies: 32 collision layers (what this object is) and
// 32 mask bits (what it looks for), and the CollisionShape2D children that
// give it its shape. An object with no enabled shape takes part in nothing.
//
// Layer and mask changes made during a tick (in fixed-rate callbacks, overlap
// handlers or the deferred calls of that tick) take effect at the end of the
// tick, so the overlaps of the tick under way are judged with the old values.
// Outside a tick, or while the object is not in a tree, they take effect at
// once. The getters report the value asked for last.
//
// The physics server of the tree is found (or added) when the object enters
// the tree. The object, its shapes and the 2D nodes above it tell the server
// when their transforms, shapes, layers or switches change, and the server
// reads just those objects again at its next step.
class CollisionObject2D : public Node2D {
	ENGINE_NODE(CollisionObject2D, Node2D)
public:
	enum class Kind : std::uint8_t { AREA, STATIC, CHARACTER, RIGID };

	~CollisionObject2D() override;

	Kind get_collision_kind() const { return _kind; }

	std::uint32_t get_collision_layer() const { return _layer; }
	void set_collision_layer(std::uint32_t layer);
	std::uint32_t get_collision_mask() const { return _mask; }
	void set_collision_mask(std::uint32_t mask);
	// Layer numbers run from 1 to 32; others are refused with a log line.
	bool get_collision_layer_value(int layer_number) const;
	void set_collision_layer_value(int layer_number, bool value);
	bool get_collision_mask_value(int layer_number) const;
	void set_collision_mask_value(int layer_number, bool value);

	std::uint32_t get_collision_layer_in_force() const { return _layer_in_force; }
	std::uint32_t get_collision_mask_in_force() const { return _mask_in_force; }

	// The shape children in the tree, in the order they entered it.
	std::span<CollisionShape2D* const> get_shapes() const {
		if (_extra && !_extra->shapes.empty()) {
			return _extra->shapes;
		}
		return {&_shape_one, _shape_one ? 1u : 0u};
	}
	// Null while outside a tree.
	PhysicsServer2D* get_physics_server() const { return _server; }

	// Plumbing for shapes and the server; not for game code.
	// Tells the server something it reads changed (layers, switches, mass, shapes).
	void _note_change();
	void _add_shape(CollisionShape2D& shape);
	void _remove_shape(CollisionShape2D& shape);
	// Runs `change` at once, or at the end of the tick when one is under way.
	void _apply_switch(std::function<void()> change);
	// The global transform, from the 2D ancestors noted on entering the tree
	// (they cannot change while it stays in): no casts, and no trigonometry
	// for nodes that are neither rotated nor scaled.
	// The global position when neither this object nor anything up the chain
	// is rotated or scaled (then the global transform is that translation);
	// false otherwise.
	bool _physics_origin(Vector2& origin) const {
		if (!_is_plain(*this)) {
			return false;
		}
		origin = get_position();
		for (const Node2D* node : _physics_ancestors()) {
			if (!_is_plain(*node)) {
				return false;
			}
			origin += node->get_position();
		}
		return true;
	}
	// The farthest node up the chain (this object or a 2D ancestor) that is
	// rotated or scaled; null when none is. A move of that node or of one
	// below it shifts every shape of this object by the same offset.
	const Node2D* _physics_tilted_top() const {
		const std::span<const Node2D* const> ancestors = _physics_ancestors();
		for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
			if (!_is_plain(**it)) {
				return *it;
			}
		}
		return _is_plain(*this) ? nullptr : this;
	}
	Transform2D _physics_transform() const {
		// Usually nothing up the chain is rotated or scaled: positions just add up.
		Vector2 origin = get_position();
		bool plain = _is_plain(*this);
		const std::span<const Node2D* const> ancestors = _physics_ancestors();
		for (std::size_t i = 0; plain && i < ancestors.size(); ++i) {
			plain = _is_plain(*ancestors[i]);
			origin += ancestors[i]->get_position();
		}
		if (plain) {
			return Transform2D({1.0, 0.0}, {0.0, 1.0}, origin);
		}
		return _physics_transform_general();
	}
	// A walk over many objects reads each one's transform, layers, switches,
	// shape and 2D ancestors (all in the object unless it has several shapes
	// or a deep chain), then the transforms of those: each fetches one link
	// of that chain into the cache ahead of the read.
	void _prefetch_fields() const {
		const char* data = static_cast<const char*>(_transform_data());
		// The listener each move tells sits just before the transform, often in the line before.
		__builtin_prefetch(data - 16);
		__builtin_prefetch(data);
		__builtin_prefetch(data + 64);
		__builtin_prefetch(data + 128);
	}
	void _prefetch_links() const {
		if (_extra) {
			__builtin_prefetch(_extra.get());
		}
	}
	void _prefetch_nodes() const;
	// Moves by a global offset.
	void _physics_translate(Vector2 offset);
	// Nearest first.
	std::span<const Node2D* const> _physics_ancestors() const {
		if (_ancestor_count > INLINE_ANCESTORS) {
			return _extra->ancestors;
		}
		return {_ancestors_inline, _ancestor_count};
	}

protected:
	explicit CollisionObject2D(Kind kind) : _kind(kind) {}
	void _enter_tree();
	void _exit_tree();

private:
	static bool _is_plain(const Node2D& node) {
		return node.get_rotation() == 0.0 && node.get_scale() == Vector2(1.0, 1.0);
	}
	Transform2D _physics_transform_general() const;
	void _clear_ancestors();

	static constexpr std::uint8_t INLINE_ANCESTORS = 3;
	// What few objects need: a second shape, or more 2D ancestors than fit
	// in the object. It then holds all the shapes, or all the ancestors.
	struct Extra {
		std::vector<CollisionShape2D*> shapes;
		std::vector<const Node2D*> ancestors;
	};

	// Read by every step that looks at the object, right after the Node2D
	// transform; what is asked for but not yet in force sits last.
public:
	int _physics_slot = -1;

private:
	std::uint32_t _layer_in_force = 1;
	std::uint32_t _mask_in_force = 1;
	Kind _kind;
	std::uint8_t _ancestor_count = 0;
	PhysicsServer2D* _server = nullptr;
	CollisionShape2D* _shape_one = nullptr; // the shape, while there is only one
	const Node2D* _ancestors_inline[INLINE_ANCESTORS] = {};
	std::unique_ptr<Extra> _extra;
	std::uint32_t _layer = 1;
	std::uint32_t _mask = 1;
};

} // namespace engine
