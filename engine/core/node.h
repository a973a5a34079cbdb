#pragma once

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class InputEvent;
class SceneTree;

// What a node does while the tree is paused.
enum class ProcessMode {
	INHERIT,  // as its parent (the root: PAUSABLE)
	PAUSABLE, // stops while paused
	ALWAYS,   // keeps running while paused
};
constexpr int enum_value_count(ProcessMode) { return static_cast<int>(ProcessMode::ALWAYS) + 1; }


// Declares a node class. Put it first in the class body, then declare any
// lifecycle hook you need as a plain protected member (no `virtual`, no
// `override`): `void _ready();`, `void _physics_process(double delta);`.
// Each level of a class chain runs its own hook; never call the base one:
//   _enter_tree, _ready               from the base class down
//   _process, _physics_process,
//   _input, _unhandled_input, _exit_tree  from the most derived class up
#define ENGINE_NODE(Class, Base)                                                                       \
	ENGINE_OBJECT(Class, Base)                                                                         \
protected:                                                                                             \
	void _chain_enter_tree() override {                                                                \
		Base::_chain_enter_tree();                                                                     \
		if constexpr (engine::detail::OwnHook<Class, decltype(&Class::_enter_tree)>::value)            \
			this->Class::_enter_tree();                                                                \
	}                                                                                                  \
	void _chain_ready() override {                                                                     \
		Base::_chain_ready();                                                                          \
		if constexpr (engine::detail::OwnHook<Class, decltype(&Class::_ready)>::value)                 \
			this->Class::_ready();                                                                     \
	}                                                                                                  \
	void _chain_exit_tree() override {                                                                 \
		if constexpr (engine::detail::OwnHook<Class, decltype(&Class::_exit_tree)>::value)             \
			this->Class::_exit_tree();                                                                 \
		Base::_chain_exit_tree();                                                                      \
	}                                                                                                  \
	void _chain_process(double delta) override {                                                       \
		if constexpr (engine::detail::OwnHook<Class, decltype(&Class::_process)>::value)               \
			this->Class::_process(delta);                                                              \
		Base::_chain_process(delta);                                                                   \
	}                                                                                                  \
	void _chain_physics_process(double delta) override {                                               \
		if constexpr (engine::detail::OwnHook<Class, decltype(&Class::_physics_process)>::value)       \
			this->Class::_physics_process(delta);                                                      \
		Base::_chain_physics_process(delta);                                                           \
	}                                                                                                  \
	void _chain_input(engine::InputEvent& event) override {                                            \
		if constexpr (engine::detail::OwnHook<Class, decltype(&Class::_input)>::value)                 \
			this->Class::_input(event);                                                                \
		Base::_chain_input(event);                                                                     \
	}                                                                                                  \
	void _chain_unhandled_input(engine::InputEvent& event) override {                                  \
		if constexpr (engine::detail::OwnHook<Class, decltype(&Class::_unhandled_input)>::value)       \
			this->Class::_unhandled_input(event);                                                      \
		Base::_chain_unhandled_input(event);                                                           \
	}                                                                                                  \
	unsigned _chain_hooks() const override {                                                           \
		return Base::_chain_hooks() |                                                                  \
			   (engine::detail::OwnHook<Class, decltype(&Class::_process)>::value ? engine::HOOK_PROCESS  \
																				   : 0u) |             \
			   (engine::detail::OwnHook<Class, decltype(&Class::_physics_process)>::value                 \
							   ? engine::HOOK_PHYSICS                                                   \
							   : 0u) |                                                                  \
			   (engine::detail::OwnHook<Class, decltype(&Class::_input)>::value ? engine::HOOK_INPUT : 0u) | \
			   (engine::detail::OwnHook<Class, decltype(&Class::_unhandled_input)>::value                 \
							   ? engine::HOOK_UNHANDLED_INPUT                                           \
							   : 0u);                                                                   \
	}                                                                                                  \
                                                                                                       \
private:

enum : unsigned { HOOK_PROCESS = 1, HOOK_PHYSICS = 2, HOOK_INPUT = 4, HOOK_UNHANDLED_INPUT = 8 };

namespace detail {
template <class C, class M>
struct OwnHook : std::false_type {};
template <class C, class R, class... A>
struct OwnHook<C, R (C::*)(A...)> : std::true_type {};
} // namespace detail

// A node of the scene tree. A parent owns its children; a node is freed with
// `queue_free()` at the end of the frame (it is still readable until then and
// gets no more callbacks). Names are unique among siblings; a name marked
// unique in its scene is found with "%Name" from anywhere in that scene (from
// the root of a nested scene, in the nested scene itself).
class Node : public Object {
	// Read by every walk up the tree and every tree check: kept first, in the
	// cache line of the object's header that a virtual call reads anyway.
protected:
	// Set by Node2D: lets a child find its 2D parent without a type test.
	bool _is_node_2d = false;

public:
	// The renderer's number for this node's class, 0 until it first draws
	// the node; beside the flag above, in the header's cache line.
	mutable std::uint16_t _render_class = 0;

private:
	Node* _parent = nullptr;
	SceneTree* _tree = nullptr;

public:
	using Super = Object;
	static constexpr std::string_view class_static_name() { return "Node"; }
	std::string_view get_class() const override { return "Node"; }
	bool is_class(std::string_view name) const override { return name == "Node" || Object::is_class(name); }

	Signal<> ready;
	Signal<> tree_entered;
	Signal<> tree_exiting;
	Signal<> tree_exited;
	Signal<Node*> child_entered_tree;
	Signal<Node*> child_exiting_tree;

	Node();
	~Node() override;

	// Nodes are made and freed by the hundred each tick (shots, enemies,
	// texts): their memory comes from the block pool.
	static void* operator new(std::size_t size);
	static void operator delete(void* block, std::size_t size) noexcept;
	static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
	static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
		::operator delete(block, size, align);
	}

	const std::string& get_name() const { return _name; }
	void set_name(std::string_view name);

	// Takes ownership. Refused while this node is busy setting up its children:
	// then the engine logs it and adds the child at the end of the frame instead.
	template <class T>
	T& add_child(std::unique_ptr<T> child) {
		T& ref = *child;
		_add_child(std::unique_ptr<Node>(std::move(child)));
		return ref;
	}
	// Detaches and hands back ownership (null when `child` is not a child).
	std::unique_ptr<Node> remove_child(Node& child);
	void move_child(Node& child, int index);
	// Moves this node under `new_parent`, keeping it alive (exits and re-enters the tree).
	void reparent(Node& new_parent);

	Node* get_parent() const { return _parent; }
	int get_child_count() const { return static_cast<int>(_children.size() - _child_holes); }
	// Negative indexes count from the end. Null when out of range.
	Node* get_child(int index) const;
	int get_index() const;
	std::vector<Node*> get_children() const;

	// "Child/Grandchild", "../Sibling", "%UniqueName", "/root/Scene/Node". Null when absent.
	Node* get_node_or_null(std::string_view path) const;
	template <class T>
	T* get_node(std::string_view path) const {
		return dynamic_cast<T*>(get_node_or_null(path));
	}
	bool has_node(std::string_view path) const { return get_node_or_null(path) != nullptr; }
	// First descendant with this name (depth first), or null.
	Node* find_child(std::string_view name, bool recursive = true) const;
	std::string get_path() const;
	bool is_ancestor_of(const Node& node) const;
	// True when this node comes after `other` in tree order (depth first, parents first).
	bool is_greater_than(const Node& other) const;

	// The root of the scene this node was instantiated in (null for the scene root itself).
	Node* get_owner() const { return _owner; }
	void set_owner(Node* owner) { _owner = owner; }
	void set_unique_name_in_owner(bool unique) { _unique_name = unique; }
	bool is_unique_name_in_owner() const { return _unique_name; }

	void add_to_group(std::string_view group);
	void remove_from_group(std::string_view group);
	bool is_in_group(std::string_view group) const;
	const std::vector<std::string>& get_groups() const { return _groups; }

	bool is_inside_tree() const { return _tree != nullptr; }
	SceneTree* get_tree() const { return _tree; }
	bool is_node_ready() const { return _ready_done; }

	void queue_free();
	bool is_queued_for_deletion() const { return _queued_for_deletion; }

	// Per-frame and fixed-rate callbacks are switched on when the class chain
	// declares them, as the node becomes ready; these switch them at will.
	void set_process(bool enabled);
	void set_physics_process(bool enabled);
	void set_process_input(bool enabled);
	void set_process_unhandled_input(bool enabled);
	bool is_processing() const { return _process_enabled; }
	bool is_physics_processing() const { return _physics_enabled; }
	bool is_processing_input() const { return _input_enabled; }
	bool is_processing_unhandled_input() const { return _unhandled_input_enabled; }

	void set_process_mode(ProcessMode mode);
	ProcessMode get_process_mode() const { return _process_mode; }
	// Whether callbacks run now, given the tree's pause and the inherited mode.
	bool can_process() const;

	// Runs `call` at the end of the frame, dropped if this node is freed first.
	void call_deferred(std::function<void()> call);
	// Sets a registered property (see ClassDB) at the end of the frame; a
	// wrong name or type is logged then.
	void set_deferred(std::string_view property, Variant value);

	// Tree plumbing, called by SceneTree; not for game code.
	void _propagate_process(double delta) { _chain_process(delta); }
	void _propagate_physics_process(double delta) { _chain_physics_process(delta); }
	void _propagate_input(InputEvent& event) { _chain_input(event); }
	void _propagate_unhandled_input(InputEvent& event) { _chain_unhandled_input(event); }
	void _set_tree_root(SceneTree* tree);
	void _clear_tree_root();
	void _mark_queued() { _queued_for_deletion = true; }
	int _list_slot[4] = {-1, -1, -1, -1}; // positions in the tree's callback lists
	unsigned _callback_hooks() const { return _chain_hooks(); } // the callbacks its class chain defines
	// The children's slots: in child order, with empty slots where children
	// left since the last compaction.
	const std::vector<std::unique_ptr<Node>>& _child_slots() const { return _children; }
	// This node's slot among its parent's child slots: it orders siblings the
	// way their indexes do.
	std::size_t _slot_in_parent() const { return _slot; }
	// Beside each child slot, for the renderer: 0, or the class number of a
	// childless child (its _render_class), or a renderer's mark that nothing
	// in the child's subtree draws. Adding a child to a node clears the
	// entries of the node and of all its ancestors. Lets the renderer pass
	// over nodes that draw nothing without reading them.
	std::vector<std::uint16_t>& _child_render_classes() const { return _child_classes; }
	// Room for this many more children, so that adding them does not grow the lists.
	void _reserve_children(std::size_t more);
	bool _list_pending = false; // waiting to be placed in the tree's callback lists
	bool _is_2d() const { return _is_node_2d; } // a Node2D (for walks that fetch ahead)
	// Beside each of the node's groups, its place in the tree's list of that
	// group (while inside the tree), so leaving a group reads no other member.
	std::vector<std::uint32_t> _group_places;

protected:
	// Hooks: declare your own in a subclass (see ENGINE_NODE).
	void _enter_tree() {}
	void _exit_tree() {}
	void _ready() {}
	void _process(double) {}
	void _physics_process(double) {}
	void _input(InputEvent&) {}
	void _unhandled_input(InputEvent&) {}

	virtual void _chain_enter_tree() {}
	virtual void _chain_ready() {}
	virtual void _chain_exit_tree() {}
	virtual void _chain_process(double) {}
	virtual void _chain_physics_process(double) {}
	virtual void _chain_input(InputEvent&) {}
	virtual void _chain_unhandled_input(InputEvent&) {}
	virtual unsigned _chain_hooks() const { return 0; }

private:
	void _add_child(std::unique_ptr<Node> child);
	void _attach(std::unique_ptr<Node> child);
	void _propagate_enter_tree(SceneTree* tree);
	void _propagate_ready();
	void _propagate_exit_tree();
	// Makes `name` one that no child has (kept when free).
	void _make_child_name_unique(std::string& name) const;
	Node* _child_named(std::string_view name) const;
	// The child's name was taken / is let go (the child stays in its slot).
	void _name_joined(Node& child);
	void _name_leaving(const Node& child);
	Node* _find_unique(std::string_view name) const;
	void _callbacks_changed();
	// Closes the empty slots left by removed children, so slots are indexes again.
	void _compact_children() const;

	std::string _name;
	Node* _owner = nullptr;
	// Removing a child empties its slot; the slots are closed up lazily, when
	// an index is asked for or half of them are empty.
	mutable std::vector<std::unique_ptr<Node>> _children;
	mutable std::size_t _child_holes = 0;
	mutable std::vector<std::uint16_t> _child_classes; // one per slot of _children
	mutable std::size_t _slot = 0;
	// The children by name, made once a node has more children than are
	// quicker searched in order (see node.cpp).
	static constexpr int NAMES_SEARCHED = 8;
	struct ChildNames;
	std::unique_ptr<ChildNames> _child_names;
	std::vector<std::string> _groups;
	ProcessMode _process_mode = ProcessMode::INHERIT;
	int _blocked = 0;
	bool _unique_name = false;
	bool _ready_done = false;
	bool _queued_for_deletion = false;
	bool _process_enabled = false;
	bool _physics_enabled = false;
	bool _input_enabled = false;
	bool _unhandled_input_enabled = false;
	bool _flags_touched[4] = {false, false, false, false};

	friend class Node2D;
};

} // namespace engine
