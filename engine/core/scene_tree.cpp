#include "engine/core/scene_tree.h"

#include <array>

#include "engine/core/input_event.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

SceneTree::SceneTree() : _root(std::make_unique<Node>()) {
	_root->set_name("root");
	_root->_set_tree_root(this);
}

SceneTree::~SceneTree() {
	_closing = true;
	_pending_scene.reset();
	_root->_clear_tree_root();
	_root.reset();
	_timers.clear();
}

void SceneTree::change_scene(std::unique_ptr<Node> scene) {
	_pending_scene = std::move(scene);
	_scene_change_pending = true;
}

bool SceneTree::change_scene_to_file(std::string_view path) {
	if (!_scene_loader) {
		log_error("SceneTree: no scene loader set; cannot change to '" + std::string(path) + "'");
		return false;
	}
	std::unique_ptr<Node> scene = _scene_loader(path);
	if (!scene) {
		log_error("SceneTree: could not load scene '" + std::string(path) + "'");
		return false;
	}
	change_scene(std::move(scene));
	return true;
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, bool process_always, bool process_in_physics) {
	auto timer = std::make_shared<SceneTreeTimer>();
	timer->time_left = seconds;
	timer->process_always = process_always;
	timer->process_in_physics = process_in_physics;
	_timers.push_back(timer);
	return timer;
}

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) {
	auto it = _groups.find(group);
	if (it == _groups.end()) {
		return {};
	}
	Group& entry = it->second;
	if (entry.dirty) {
		std::stable_sort(entry.nodes.begin(), entry.nodes.end(),
				[](const Node* a, const Node* b) { return b->is_greater_than(*a); });
		entry.dirty = false;
	}
	return entry.nodes;
}

Node* SceneTree::get_first_node_in_group(std::string_view group) {
	auto nodes = get_nodes_in_group(group);
	return nodes.empty() ? nullptr : nodes.front();
}

bool SceneTree::has_group(std::string_view group) const {
	auto it = _groups.find(group);
	return it != _groups.end() && !it->second.nodes.empty();
}

void SceneTree::_group_changed(std::string_view group, Node& node, bool added) {
	if (added) {
		Group& entry = _groups[std::string(group)];
		entry.nodes.push_back(&node);
		entry.dirty = entry.nodes.size() > 1;
		return;
	}
	auto it = _groups.find(group);
	if (it != _groups.end()) {
		std::erase(it->second.nodes, &node);
	}
}

void SceneTree::_node_entered(Node& node) {
	++_node_count;
	if (!_lists_dirty && _is_last_in_tree_order(node)) {
		// The common case of a node added as the last child of the last branch
		// (projectiles and effects under the scene root): the lists keep tree
		// order by taking it at their end, without walking the whole tree.
		_append_to_lists(node);
	} else {
		_lists_dirty = true;
	}
	node_added.emit(&node);
}

bool SceneTree::_is_last_in_tree_order(const Node& node) const {
	// Children enter after their parent, so none of the node's own is inside yet.
	for (const Node* current = &node; current->get_parent() != nullptr; current = current->get_parent()) {
		const Node& parent = *current->get_parent();
		for (int i = parent.get_child_count() - 1; i >= 0; --i) {
			const Node* sibling = parent.get_child(i);
			if (sibling == current) {
				break;
			}
			if (sibling->is_inside_tree()) {
				return false;
			}
		}
	}
	return true;
}

namespace {

// Which lists a node belongs in: those of the callbacks it runs now or that
// its class defines (switched on at set-up or later). The passes skip the
// nodes whose callback is off.
std::array<bool, 4> list_membership(const Node& node) {
	const unsigned hooks = node._callback_hooks();
	return {node.is_processing() || (hooks & HOOK_PROCESS) != 0,
			node.is_physics_processing() || (hooks & HOOK_PHYSICS) != 0,
			node.is_processing_input() || (hooks & HOOK_INPUT) != 0,
			node.is_processing_unhandled_input() || (hooks & HOOK_UNHANDLED_INPUT) != 0};
}

} // namespace

bool SceneTree::_list_on(const Node& node, int list) {
	if (node.is_queued_for_deletion()) {
		return false;
	}
	switch (list) {
	case PROCESS:
		return node.is_processing();
	case PHYSICS:
		return node.is_physics_processing();
	case INPUT:
		return node.is_processing_input();
	default:
		return node.is_processing_unhandled_input();
	}
}

void SceneTree::_callbacks_changed(const Node* node) {
	if (node == nullptr) {
		_lists_dirty = true;
		return;
	}
	if (!node->is_inside_tree()) {
		return;
	}
	// Placed entries follow the node at once, even with a rebuild pending:
	// a pass may still be walking the current lists.
	for (int list = 0; list < LIST_COUNT; ++list) {
		const int slot = node->_list_slot[list];
		const bool placed = slot >= 0 && static_cast<std::size_t>(slot) < _lists[list].size() &&
				_lists[list][static_cast<std::size_t>(slot)].node == node;
		const bool on = _list_on(*node, list);
		if (placed) {
			_lists[list][static_cast<std::size_t>(slot)].on = on;
		} else if (on) {
			_lists_dirty = true;
		}
	}
}

void SceneTree::_append_to_lists(Node& node) {
	const std::array<bool, 4> enabled = list_membership(node);
	for (int list = 0; list < LIST_COUNT; ++list) {
		if (enabled[static_cast<std::size_t>(list)] && !node.is_queued_for_deletion()) {
			node._list_slot[list] = static_cast<int>(_lists[list].size());
			_lists[list].push_back({&node, _list_on(node, list)});
		} else {
			node._list_slot[list] = -1;
		}
	}
}

void SceneTree::_node_exiting(Node& node) {
	--_node_count;
	for (int list = 0; list < LIST_COUNT; ++list) {
		int slot = node._list_slot[list];
		if (slot >= 0 && static_cast<std::size_t>(slot) < _lists[list].size() && _lists[list][slot].node == &node) {
			_lists[list][slot] = ListEntry{};
			++_empty_list_slots;
		}
		node._list_slot[list] = -1;
	}
	node_removed.emit(&node);
}

void SceneTree::_queue_delete(Node& node) { _delete_queue.emplace_back(&node); }

void SceneTree::_collect(Node& node) {
	if (!node.is_queued_for_deletion()) {
		const std::array<bool, 4> enabled = list_membership(node);
		for (int list = 0; list < LIST_COUNT; ++list) {
			if (enabled[static_cast<std::size_t>(list)]) {
				node._list_slot[list] = static_cast<int>(_lists[list].size());
				_lists[list].push_back({&node, _list_on(node, list)});
			} else {
				node._list_slot[list] = -1;
			}
		}
	} else {
		for (int& slot : node._list_slot) {
			slot = -1;
		}
	}
	for (int i = 0, count = node.get_child_count(); i < count; ++i) {
		_collect(*node.get_child(i));
	}
}

void SceneTree::_rebuild_lists() {
	if (!_lists_dirty && _empty_list_slots > 256) {
		// Drop the slots of departed nodes once they make up half the lists.
		std::size_t total = 0;
		for (const auto& list : _lists) {
			total += list.size();
		}
		_lists_dirty = _empty_list_slots * 2 > total;
	}
	if (!_lists_dirty) {
		return;
	}
	for (auto& list : _lists) {
		list.clear();
	}
	_collect(*_root);
	_lists_dirty = false;
	_empty_list_slots = 0;
}

void SceneTree::input_event(InputEvent& event) {
	_rebuild_lists();
	InputEvent* previous = _current_input;
	_current_input = &event;
	// Walk copies: handlers may add and remove nodes.
	std::vector<NodeRef<Node>> receivers;
	for (const ListEntry& entry : _lists[INPUT]) {
		if (entry.node) {
			receivers.emplace_back(entry.node);
		}
	}
	for (auto it = receivers.rbegin(); it != receivers.rend() && !event.handled; ++it) {
		Node* node = it->get();
		if (node && node->is_inside_tree() && node->is_processing_input() && node->can_process()) {
			node->_propagate_input(event);
		}
	}
	if (!event.handled && _gui_input_hook) {
		_gui_input_hook(event);
	}
	if (!event.handled) {
		_rebuild_lists();
		receivers.clear();
		for (const ListEntry& entry : _lists[UNHANDLED_INPUT]) {
			if (entry.node) {
				receivers.emplace_back(entry.node);
			}
		}
		for (auto it = receivers.rbegin(); it != receivers.rend() && !event.handled; ++it) {
			Node* node = it->get();
			if (node && node->is_inside_tree() && node->is_processing_unhandled_input() && node->can_process()) {
				node->_propagate_unhandled_input(event);
			}
		}
	}
	_current_input = previous;
}

void SceneTree::set_input_as_handled() {
	if (_current_input) {
		_current_input->handled = true;
	}
}

void SceneTree::_run_pass(List list, double delta) {
	// A node removed mid-pass has its entry cleared; one added waits for the
	// next pass. An entry that is on names a node inside the tree, switched on
	// and not queued for deletion, so only a paused tree asks the node first.
	// The pass is bound by reading the nodes: those a few entries ahead are
	// fetched while the current one runs.
	constexpr std::size_t AHEAD = 8;
	std::vector<ListEntry>& entries = _lists[list];
	const std::size_t count = entries.size();
	for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
		if (i + AHEAD < entries.size() && entries[i + AHEAD].on) {
			__builtin_prefetch(entries[i + AHEAD].node);
		}
		const ListEntry entry = entries[i];
		if (!entry.on || (_paused && !entry.node->can_process())) {
			continue;
		}
		if (list == PHYSICS) {
			entry.node->_propagate_physics_process(delta);
		} else {
			entry.node->_propagate_process(delta);
		}
	}
}

void SceneTree::physics_step(double delta) {
	++_physics_frames;
	physics_frame.emit();
	_rebuild_lists();
	_run_pass(PHYSICS, delta);
	for (auto& server : _servers) {
		server->physics_step(delta);
	}
	_queue.flush();
	_advance_timers(delta, true);
	_queue.flush();
}

void SceneTree::process_frame(double delta) {
	++_frames;
	process_frame_started.emit();
	_rebuild_lists();
	_run_pass(PROCESS, delta);
	for (auto& server : _servers) {
		server->frame_step(delta);
	}
	_queue.flush();
	_advance_timers(delta, false);
	_queue.flush();
	_flush_deletions();
	_apply_scene_change();
}

void SceneTree::_advance_timers(double delta, bool physics) {
	if (_timers.empty()) {
		return;
	}
	std::vector<std::shared_ptr<SceneTreeTimer>> due;
	for (auto& timer : _timers) {
		if (timer->process_in_physics != physics || (_paused && !timer->process_always)) {
			continue;
		}
		timer->time_left -= delta;
		if (timer->time_left <= SceneTreeTimer::TIME_EPSILON) {
			timer->time_left = 0.0;
			due.push_back(timer);
		}
	}
	if (due.empty()) {
		return;
	}
	std::erase_if(_timers, [&due](const auto& timer) { return std::find(due.begin(), due.end(), timer) != due.end(); });
	for (auto& timer : due) {
		timer->timeout.emit();
	}
}

void SceneTree::_flush_deletions() {
	// Freeing may queue more deletions (exit handlers); loop until none are left.
	while (!_delete_queue.empty()) {
		std::vector<ObjectRef> batch;
		batch.swap(_delete_queue);
		for (const ObjectRef& ref : batch) {
			auto* node = static_cast<Node*>(ref.get());
			if (!node) {
				continue; // freed with an ancestor
			}
			if (Node* parent = node->get_parent()) {
				std::unique_ptr<Node> owned = parent->remove_child(*node);
				owned.reset();
			}
		}
	}
}

void SceneTree::_apply_scene_change() {
	if (!_scene_change_pending) {
		return;
	}
	_scene_change_pending = false;
	if (Node* old = _current_scene.get()) {
		_root->remove_child(*old).reset();
	}
	if (_pending_scene) {
		Node& scene = _root->add_child(std::move(_pending_scene));
		_current_scene = &scene;
	} else {
		_current_scene.reset();
	}
	_queue.flush();
}

} // namespace engine
