/*
 * Keeps what the physics server reads of an object: layers, mask, shape children and the chain of
 * 2D ancestors. Setters store the value asked for and hand the change of the value in force to
 * `_apply_switch`, which holds it back while a tick runs. Entering the tree notes the ancestors
 * before registering, since registering walks that list; leaving unregisters before the list is
 * cleared. Changes are told to the server just while the object holds a slot there.
 */
#include "engine/core/physics_collision_object_2d.h"

#include "engine/core/collision_shape_2d.h"
#include "engine/core/log.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/scene_tree.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {
bool valid_layer_number(int layer_number) {
	if (layer_number >= 1 && layer_number <= 32) {
		return true;
	}
	log_error("CollisionObject2D: layer number " + std::to_string(layer_number) + " is not between 1 and 32");
	return false;
}

// Layer 1 is bit 0: setting layer 3 turns 0b0001 into 0b0101. The callers check the number first,
// which keeps the shift between 0 and 31.
std::uint32_t with_bit(std::uint32_t bits, int layer_number, bool value) {
	const std::uint32_t bit = 1u << (layer_number - 1);
	return value ? (bits | bit) : (bits & ~bit);
}
} // namespace

CollisionObject2D::~CollisionObject2D() {
	// A server destroyed first has set the slot to -1, so its stale pointer is not followed here.
	if (_server && _physics_slot >= 0) {
		_server->_unregister(*this);
	}
}

void CollisionObject2D::set_collision_layer(std::uint32_t layer) {
	_layer = layer;
	_apply_switch([this] {
		// Reads `_layer` when it runs, not when it was queued: of several changes in one tick, the
		// last one asked for comes into force.
		_layer_in_force = _layer;
		_note_change();
	});
}

void CollisionObject2D::set_collision_mask(std::uint32_t mask) {
	_mask = mask;
	_apply_switch([this] {
		_mask_in_force = _mask;
		_note_change();
	});
}

bool CollisionObject2D::get_collision_layer_value(int layer_number) const {
	return valid_layer_number(layer_number) && (_layer & (1u << (layer_number - 1))) != 0;
}

void CollisionObject2D::set_collision_layer_value(int layer_number, bool value) {
	if (valid_layer_number(layer_number)) {
		set_collision_layer(with_bit(_layer, layer_number, value));
	}
}

bool CollisionObject2D::get_collision_mask_value(int layer_number) const {
	return valid_layer_number(layer_number) && (_mask & (1u << (layer_number - 1))) != 0;
}

void CollisionObject2D::set_collision_mask_value(int layer_number, bool value) {
	if (valid_layer_number(layer_number)) {
		set_collision_mask(with_bit(_mask, layer_number, value));
	}
}

void CollisionObject2D::_note_change() {
	if (_server && _physics_slot >= 0) {
		_server->_note_changed(_physics_slot);
	}
}

void CollisionObject2D::_add_shape(CollisionShape2D& shape) {
	const std::span<CollisionShape2D* const> shapes = get_shapes();
	if (std::find(shapes.begin(), shapes.end(), &shape) != shapes.end()) {
		return;
	}
	if (shapes.empty()) {
		_shape_one = &shape;
	} else {
		if (!_extra) {
			_extra = std::make_unique<Extra>();
		}
		// The second shape moves the first into the side list ahead of it, so the order of entry
		// is kept and `get_shapes` can return one unbroken span.
		if (_extra->shapes.empty()) {
			_extra->shapes.push_back(_shape_one);
		}
		_extra->shapes.push_back(&shape);
		_shape_one = nullptr;
	}
	if (_server && _physics_slot >= 0) {
		_server->_shape_added(_physics_slot, shape);
	}
}

void CollisionObject2D::_remove_shape(CollisionShape2D& shape) {
	bool removed = false;
	if (_shape_one == &shape) {
		_shape_one = nullptr;
		removed = true;
	} else if (_extra && std::erase(_extra->shapes, &shape) > 0) {
		removed = true;
		if (_extra->shapes.size() == 1) {
			// Back to one shape: it is kept in the object again.
			_shape_one = _extra->shapes.front();
			_extra->shapes.clear();
		}
	}
	if (removed && _server && _physics_slot >= 0) {
		// Told once the list has changed, as the server will read the object's shapes from it
		// again.
		_server->_shape_removed(_physics_slot, shape);
	}
}

void CollisionObject2D::_apply_switch(std::function<void()> change) {
	if (_server && _server->is_in_tick()) {
		_server->apply_at_end_of_tick(*this, std::move(change));
	} else {
		change();
	}
}

void CollisionObject2D::_prefetch_nodes() const {
	const std::span<CollisionShape2D* const> shapes = get_shapes();
	if (!shapes.empty()) {
		const char* shape = static_cast<const char*>(static_cast<const Node2D*>(shapes.front())->_transform_data());
		__builtin_prefetch(shape);
		__builtin_prefetch(shape + 64);
	}
	const std::span<const Node2D* const> ancestors = _physics_ancestors();
	for (std::size_t i = 0; i < ancestors.size() && i < 2; ++i) {
		__builtin_prefetch(ancestors[i]->_transform_data());
	}
}

Transform2D CollisionObject2D::_physics_transform_general() const {
	// The nearest ancestor comes first and each multiplies from the left: with parent P and
	// grandparent G the result is G * (P * local).
	Transform2D global = get_transform();
	for (const Node2D* node : _physics_ancestors()) {
		global = node->get_transform() * global;
	}
	return global;
}

void CollisionObject2D::_physics_translate(Vector2 offset) {
	// With no ancestor rotated or scaled, a global offset is the same in the parent's coordinates;
	// otherwise the move has to go through the global position.
	bool plain = true;
	for (const Node2D* node : _physics_ancestors()) {
		plain = plain && _is_plain(*node);
	}
	if (plain) {
		translate(offset);
	} else {
		set_global_position(get_global_position() + offset);
	}
}

void CollisionObject2D::_clear_ancestors() {
	if (_extra) {
		_extra->ancestors.clear();
	}
	std::fill(std::begin(_ancestors_inline), std::end(_ancestors_inline), nullptr);
	_ancestor_count = 0;
}

void CollisionObject2D::_enter_tree() {
	_clear_ancestors();
	std::size_t count = 0;
	for (const Node2D* node = get_parent_2d(); node; node = node->get_parent_2d()) {
		++count;
	}
	// Counted first because the chain goes wholly inline or wholly to the side record, and
	// `_physics_ancestors` picks between them by the count alone: 3 ancestors stay inline, 4 go to
	// the record.
	if (count <= INLINE_ANCESTORS) {
		std::size_t i = 0;
		for (const Node2D* node = get_parent_2d(); node; node = node->get_parent_2d()) {
			_ancestors_inline[i++] = node;
		}
	} else {
		if (!_extra) {
			_extra = std::make_unique<Extra>();
		}
		for (const Node2D* node = get_parent_2d(); node; node = node->get_parent_2d()) {
			_extra->ancestors.push_back(node);
		}
	}
	// A chain deeper than 255 2D nodes is kept whole in the side record;
	// the count only says it is there.
	_ancestor_count = static_cast<std::uint8_t>(std::min<std::size_t>(count, 255));
	_server = &PhysicsServer2D::of(*get_tree());
	_server->_register(*this);
}

void CollisionObject2D::_exit_tree() {
	if (_server) {
		// Whatever overlaps it hears it leave, unless the whole tree is closing.
		_server->_unregister(*this, !get_tree()->is_closing());
	}
	_server = nullptr;
	_clear_ancestors();
	// Out of the tree nothing is pending: what was asked for is in force.
	_layer_in_force = _layer;
	_mask_in_force = _mask;
}

} // namespace engine
