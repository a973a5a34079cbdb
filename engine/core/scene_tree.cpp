#include "engine/core/scene_tree.h"

#include <array>

#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"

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
	_settle_group(it->first, it->second, true);
	return it->second.nodes;
}

void SceneTree::_settle_group(const std::string& name, Group& group, bool sort) {
	if (group.holes == 0 && !(sort && group.dirty)) {
		return;
	}
	std::erase(group.nodes, nullptr);
	group.holes = 0;
	if (sort && group.dirty) {
		std::stable_sort(group.nodes.begin(), group.nodes.end(),
				[](const Node* a, const Node* b) { return b->is_greater_than(*a); });
		group.dirty = false;
	}
	for (std::size_t place = 0; place < group.nodes.size(); ++place) {
		Node* node = group.nodes[place];
		const auto& names = node->get_groups();
		const auto which = static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
		node->_group_places[which] = static_cast<std::uint32_t>(place);
	}
}

Node* SceneTree::get_first_node_in_group(std::string_view group) {
	auto nodes = get_nodes_in_group(group);
	return nodes.empty() ? nullptr : nodes.front();
}

bool SceneTree::has_group(std::string_view group) const {
	auto it = _groups.find(group);
	return it != _groups.end() && it->second.nodes.size() > it->second.holes;
}

void SceneTree::_group_changed(std::size_t which, Node& node, bool added) {
	const std::string& group = node.get_groups()[which];
	auto it = _groups.find(group);
	if (added) {
		if (it == _groups.end()) {
			it = _groups.try_emplace(group).first;
		}
		Group& entry = it->second;
		node._group_places[which] = static_cast<std::uint32_t>(entry.nodes.size());
		entry.nodes.push_back(&node);
		entry.dirty = entry.nodes.size() > entry.holes + 1;
		return;
	}
	if (it == _groups.end()) {
		return;
	}
	Group& entry = it->second;
	const std::size_t place = node._group_places[which];
	if (place >= entry.nodes.size() || entry.nodes[place] != &node) {
		return;
	}
	entry.nodes[place] = nullptr;
	++entry.holes;
	while (!entry.nodes.empty() && entry.nodes.back() == nullptr) {
		entry.nodes.pop_back();
		--entry.holes;
	}
	if (entry.holes > 32 && entry.holes * 2 > entry.nodes.size()) {
		_settle_group(it->first, entry, false);
	}
}

void SceneTree::_node_entered(Node& node) {
	++_node_count;
	if (!_lists_dirty) {
		// Placed before the next pass: a pass walking the lists keeps its places.
		node._list_pending = true;
		_pending.push_back(&node);
	}
	node_added.emit(&node);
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

int depth_of(const Node* node) {
	int depth = 0;
	for (; node->get_parent() != nullptr; node = node->get_parent()) {
		++depth;
	}
	return depth;
}

// True when `a` comes before `b` in tree order (parents before children,
// siblings in child order); both are in the same tree.
bool precedes(const Node* a, const Node* b) {
	const int depth_a = depth_of(a);
	const int depth_b = depth_of(b);
	for (int d = depth_a; d > depth_b; --d) {
		a = a->get_parent();
	}
	for (int d = depth_b; d > depth_a; --d) {
		b = b->get_parent();
	}
	if (a == b) {
		return depth_a < depth_b; // the ancestor comes first
	}
	while (a->get_parent() != b->get_parent()) {
		a = a->get_parent();
		b = b->get_parent();
	}
	return a->_slot_in_parent() < b->_slot_in_parent();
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
	if (!node->is_inside_tree() || node->_list_pending) {
		return; // a pending node is placed with the switches it has then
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

std::size_t SceneTree::_insert_position(int list, const Node& node) const {
	// The first slot from which every placed node comes after `node`; empty
	// slots (nodes gone since the last rebuild) are stepped over.
	const std::vector<ListEntry>& entries = _lists[list];
	std::size_t last = entries.size();
	while (last > 0 && entries[last - 1].node == nullptr) {
		--last;
	}
	if (last == 0 || precedes(entries[last - 1].node, &node)) {
		return entries.size(); // the common case: joining at the end
	}
	std::size_t low = 0;
	std::size_t high = last - 1; // entries[last - 1] comes after the node
	while (low < high) {
		const std::size_t mid = low + (high - low) / 2;
		std::size_t probe = mid;
		while (probe < high && entries[probe].node == nullptr) {
			++probe;
		}
		if (probe == high) {
			high = mid;
		} else if (precedes(entries[probe].node, &node)) {
			low = probe + 1;
		} else {
			high = mid;
		}
	}
	return low;
}

void SceneTree::_place_pending() {
	struct Insert {
		std::size_t position;
		Node* node;
	};
	std::vector<Insert> inserts;
	std::vector<std::array<bool, 4>> memberships;
	memberships.reserve(_pending.size());
	for (Node* node : _pending) {
		memberships.push_back(node->is_queued_for_deletion() ? std::array<bool, 4>{} : list_membership(*node));
	}
	for (int list = 0; list < LIST_COUNT; ++list) {
		inserts.clear();
		for (std::size_t p = 0; p < _pending.size(); ++p) {
			Node* node = _pending[p];
			const bool member = memberships[p][static_cast<std::size_t>(list)];
			node->_list_slot[list] = -1;
			if (member) {
				inserts.push_back({_insert_position(list, *node), node});
			}
		}
		if (inserts.empty()) {
			continue;
		}
		std::stable_sort(inserts.begin(), inserts.end(), [](const Insert& a, const Insert& b) {
			return a.position != b.position ? a.position < b.position : precedes(a.node, b.node);
		});
		std::vector<ListEntry>& entries = _lists[list];
		// From the last place back, the nodes going to one place take the
		// nearest empty slots at or after it, and the entries in between move
		// on; the slots before the place stay as they are, so the places of
		// the nodes still to insert hold. Without enough empty slots near, the
		// rest are merged in one pass over the tail, which leaves empty slots
		// after each place for the next nodes that go there.
		constexpr std::size_t NEAR_ENOUGH = 64;
		std::size_t remaining = inserts.size();
		while (remaining > 0) {
			const std::size_t position = inserts[remaining - 1].position;
			std::size_t begin = remaining - 1;
			while (begin > 0 && inserts[begin - 1].position == position) {
				--begin;
			}
			const std::size_t wanted = remaining - begin;
			const std::size_t limit = std::min(entries.size(), position + wanted + NEAR_ENOUGH);
			std::size_t found = 0;
			std::size_t end = position;
			for (; end < limit && found < wanted; ++end) {
				found += entries[end].node == nullptr ? 1 : 0;
			}
			if (found < wanted && end != entries.size()) {
				break;
			}
			_empty_list_slots -= found;
			entries.resize(std::max(entries.size(), end + (wanted - found)));
			end += wanted - found;
			// The entries of [position, end) move to its end, in order; the new nodes fill its start.
			std::size_t write = end;
			for (std::size_t i = end; i-- > position;) {
				if (entries[i].node != nullptr) {
					if (--write != i) {
						entries[write] = entries[i];
						entries[write].node->_list_slot[list] = static_cast<int>(write);
					}
				}
			}
			for (std::size_t k = 0; k < wanted; ++k) {
				Node* node = inserts[begin + k].node;
				entries[position + k] = {node, _list_on(*node, list)};
				node->_list_slot[list] = static_cast<int>(position + k);
			}
			remaining = begin;
		}
		if (remaining == 0) {
			continue;
		}
		// Merge into the lists from the first place taken; the slots before it stay.
		const std::size_t first = inserts.front().position;
		std::vector<ListEntry> tail(entries.begin() + static_cast<std::ptrdiff_t>(first), entries.end());
		entries.resize(first);
		std::size_t next = 0;
		for (std::size_t k = 0; k <= tail.size(); ++k) {
			std::size_t placed = 0;
			while (next < remaining && inserts[next].position <= first + k) {
				Node* node = inserts[next++].node;
				entries.push_back({node, _list_on(*node, list)});
				++placed;
			}
			if (placed > 0 && k < tail.size()) {
				// Room for a few times as many, so the next ticks' nodes fit without a merge.
				const std::size_t spare = std::max<std::size_t>(16, 4 * placed);
				entries.resize(entries.size() + spare);
				_empty_list_slots += spare;
			}
			if (k < tail.size()) {
				entries.push_back(tail[k]);
			}
		}
		for (std::size_t i = first; i < entries.size(); ++i) {
			if (entries[i].node) {
				entries[i].node->_list_slot[list] = static_cast<int>(i);
			}
		}
	}
	for (Node* node : _pending) {
		node->_list_pending = false;
	}
	_pending.clear();
}

void SceneTree::_node_exiting(Node& node) {
	--_node_count;
	if (node._list_pending) {
		node._list_pending = false;
		std::erase(_pending, &node);
	}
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
	for (const auto& child : node._child_slots()) {
		if (child) {
			_collect(*child);
		}
	}
}

void SceneTree::_compact_lists() {
	for (int list = 0; list < LIST_COUNT; ++list) {
		std::vector<ListEntry>& entries = _lists[list];
		std::size_t kept = 0;
		for (std::size_t i = 0; i < entries.size(); ++i) {
			if (entries[i].node) {
				if (i != kept) {
					entries[kept] = entries[i];
					entries[kept].node->_list_slot[list] = static_cast<int>(kept);
				}
				++kept;
			}
		}
		entries.resize(kept);
	}
	_empty_list_slots = 0;
}

void SceneTree::_rebuild_lists() {
	if (!_lists_dirty && _empty_list_slots > 256) {
		// Close the slots of departed nodes once they make up half the lists.
		std::size_t total = 0;
		for (const auto& list : _lists) {
			total += list.size();
		}
		if (_empty_list_slots * 2 > total) {
			_compact_lists();
		}
	}
	if (!_lists_dirty) {
		if (!_pending.empty()) {
			_place_pending();
		}
		return;
	}
	for (Node* node : _pending) {
		node->_list_pending = false;
	}
	_pending.clear();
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
	// next pass; one switched on mid-pass runs when the pass reaches it. An
	// entry that is on names a node inside the tree, switched on and not
	// queued for deletion, so only a paused tree asks the node first.
	//
	// The pass is bound by reading the nodes. The slots of the entries on at
	// its start (a quick walk over the list alone) tell which nodes come next,
	// however many idle entries lie between, and those are fetched ahead:
	// the node, then (its kind is in its first line, fetched by then) a 2D
	// node's parent and the transforms of both, or another node's own
	// fields. Fetching only reads entries that are still on.
	constexpr std::size_t NODE_AHEAD = 12;
	constexpr std::size_t PARENT_AHEAD = 7;
	constexpr std::size_t TRANSFORM_AHEAD = 3;
	std::vector<ListEntry>& entries = _lists[list];
	std::vector<std::uint32_t> ahead = std::move(_ahead_slots); // a callback may run a pass of its own
	ahead.clear();
	for (std::size_t i = 0; i < entries.size(); ++i) {
		if (entries[i].on) {
			ahead.push_back(static_cast<std::uint32_t>(i));
		}
	}
	const auto on_node = [&entries, &ahead](std::size_t k) -> const Node* {
		if (k >= ahead.size()) {
			return nullptr;
		}
		const std::uint32_t slot = ahead[k];
		return slot < entries.size() && entries[slot].on ? entries[slot].node : nullptr;
	};
	const auto fetch_transform = [](const Node* node) {
		const auto* transform = static_cast<const char*>(static_cast<const Node2D*>(node)->_transform_data());
		__builtin_prefetch(transform);
		__builtin_prefetch(transform + 48); // the transform spans two lines
	};
	std::size_t next = 0; // the first of `ahead` not yet reached
	const std::size_t count = entries.size();
	for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
		const ListEntry entry = entries[i];
		if (!entry.on) {
			continue;
		}
		while (next < ahead.size() && ahead[next] <= i) {
			++next;
		}
		if (const Node* node = on_node(next + NODE_AHEAD)) {
			__builtin_prefetch(node);
		}
		// A 2D node's callback mostly reads its transform and its parent's
		// (a global position); another's reads its own fields, which start
		// where the engine's part of a node ends.
		if (const Node* node = on_node(next + PARENT_AHEAD)) {
			if (!node->_is_2d()) {
				__builtin_prefetch(reinterpret_cast<const char*>(node) + sizeof(Node));
			} else if (const Node* parent = node->get_parent()) {
				__builtin_prefetch(parent);
			}
		}
		if (const Node* node = on_node(next + TRANSFORM_AHEAD)) {
			if (!node->_is_2d()) {
				__builtin_prefetch(reinterpret_cast<const char*>(node) + sizeof(Node) + 64);
			} else {
				fetch_transform(node);
				const Node* parent = node->get_parent();
				if (parent && parent->_is_2d()) {
					fetch_transform(parent);
				}
			}
		}
		if (_paused && !entry.node->can_process()) {
			continue;
		}
		if (list == PHYSICS) {
			entry.node->_propagate_physics_process(delta);
		} else {
			entry.node->_propagate_process(delta);
		}
	}
	ahead.clear();
	_ahead_slots = std::move(ahead);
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
	// Two lists take turns, so a frame's queue reuses the room of the last.
	while (!_delete_queue.empty()) {
		std::vector<ObjectRef> batch = std::move(_spare_delete_queue);
		batch.clear();
		batch.swap(_delete_queue);
		// Freeing is bound by reading the leaving nodes, cold by now: a node
		// a few places ahead is fetched, and nearer, its children.
		constexpr std::size_t AHEAD = 4;
		for (std::size_t i = 0; i < batch.size(); ++i) {
			if (i + 2 * AHEAD < batch.size()) {
				if (const auto* later = static_cast<const Node*>(batch[i + 2 * AHEAD].get())) {
					__builtin_prefetch(later);
					__builtin_prefetch(&later->_child_slots());
				}
			}
			if (i + AHEAD < batch.size()) {
				if (const auto* next = static_cast<const Node*>(batch[i + AHEAD].get())) {
					for (const auto& child : next->_child_slots()) {
						if (child) {
							__builtin_prefetch(child.get());
							__builtin_prefetch(&child->_child_slots());
						}
					}
				}
			}
			auto* node = static_cast<Node*>(batch[i].get());
			if (!node) {
				continue; // freed with an ancestor
			}
			if (Node* parent = node->get_parent()) {
				std::unique_ptr<Node> owned = parent->remove_child(*node);
				owned.reset();
			}
		}
		batch.clear();
		_spare_delete_queue = std::move(batch);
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
