#include "engine/core/node.h"

#include "engine/core/block_pool.h"
#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

// Where the count of a clashing name may start: for a parent and a stem, a
// number below which every "<stem><number>" from 2 up is a child's name, so
// thousands of shots of one name do not try every number taken. A name
// leaving the parent lowers it. Kept apart from the nodes, for the few
// parents whose children's names clash; never freed, so a node destroyed
// at exit still finds it.
using NameStarts = std::unordered_map<std::string, long long, detail::StringHash, std::equal_to<>>;
std::unordered_map<const Node*, NameStarts>& name_starts() {
	static auto* starts = new std::unordered_map<const Node*, NameStarts>();
	return *starts;
}

// "Shot12" is "Shot" and 12; false unless the name ends in a number written
// as counting writes it (no leading zero).
bool split_numbered(std::string_view name, std::string_view& stem, long long& number) {
	std::size_t digits = name.size();
	while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) {
		--digits;
	}
	if (digits == name.size() || name[digits] == '0') {
		return false;
	}
	const auto [end, error] = std::from_chars(name.data() + digits, name.data() + name.size(), number);
	stem = name.substr(0, digits);
	return error == std::errc() && end == name.data() + name.size();
}

void name_left(const Node& parent, std::string_view name) {
	auto& all = name_starts();
	if (all.empty()) {
		return;
	}
	auto starts = all.find(&parent);
	std::string_view stem;
	long long number = 0;
	if (starts == all.end() || !split_numbered(name, stem, number) || number < 2) {
		return;
	}
	if (auto start = starts->second.find(stem); start != starts->second.end() && number < start->second) {
		start->second = number;
	}
}

} // namespace

// An open table of the children by name: each slot keeps a child and the
// hash of its name, so a search reads a child only when the hashes match and
// letting a name go reads no other child at all. Linear probing; a slot let
// go pulls the later slots of its run back, so runs have no gaps.
struct Node::ChildNames {
	struct Slot {
		std::size_t hash = 0;
		Node* node = nullptr; // null: empty
	};
	std::vector<Slot> slots;
	std::size_t count = 0;

	static std::size_t hash_of(std::string_view name) { return detail::StringHash{}(name); }
	std::size_t mask() const { return slots.size() - 1; }

	Node* find(std::string_view name) const {
		if (slots.empty()) {
			return nullptr;
		}
		const std::size_t hash = hash_of(name);
		for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
			const Slot& slot = slots[i];
			if (slot.node == nullptr) {
				return nullptr;
			}
			if (slot.hash == hash && slot.node->_name == name) {
				return slot.node;
			}
		}
	}

	void place(std::size_t hash, Node* node) {
		std::size_t i = hash & mask();
		while (slots[i].node != nullptr) {
			i = (i + 1) & mask();
		}
		slots[i] = {hash, node};
	}

	void insert(Node& node) {
		if ((count + 1) * 2 > slots.size()) {
			std::vector<Slot> old = std::move(slots);
			slots.assign(std::max<std::size_t>(32, old.size() * 2), Slot{});
			for (const Slot& slot : old) {
				if (slot.node) {
					place(slot.hash, slot.node);
				}
			}
		}
		place(hash_of(node._name), &node);
		++count;
	}

	void erase(const Node& node) {
		if (slots.empty()) {
			return;
		}
		std::size_t i = hash_of(node._name) & mask();
		while (slots[i].node != &node) {
			if (slots[i].node == nullptr) {
				return; // not indexed
			}
			i = (i + 1) & mask();
		}
		// Close the gap: a later slot of the run whose home is not between
		// the gap and itself moves into it.
		for (std::size_t next = (i + 1) & mask();; next = (next + 1) & mask()) {
			const Slot& later = slots[next];
			if (later.node == nullptr) {
				break;
			}
			const std::size_t home = later.hash & mask();
			const bool stays = i <= next ? (i < home && home <= next) : (i < home || home <= next);
			if (!stays) {
				slots[i] = later;
				i = next;
			}
		}
		slots[i] = Slot{};
		--count;
	}
};

void* Node::operator new(std::size_t size) { return BlockPool::take(size); }

void Node::operator delete(void* block, std::size_t size) noexcept { BlockPool::give(block, size); }

Node::Node() = default;

Node::~Node() {
	// Children go first, deepest first, so none of them outlives this node's state.
	while (!_children.empty()) {
		_children.pop_back();
		_child_classes.pop_back();
	}
	if (auto& all = name_starts(); !all.empty()) {
		all.erase(this);
	}
}

void Node::set_name(std::string_view name) {
	if (name == _name) {
		return;
	}
	if (_parent) {
		// The node's own name is let go first: it is free for the new one.
		std::string wanted(name);
		_parent->_name_leaving(*this);
		name_left(*_parent, _name);
		_name.clear(); // no longer seen by the search of the siblings' names
		_parent->_make_child_name_unique(wanted);
		_name = std::move(wanted);
		_parent->_name_joined(*this);
	} else {
		_name.assign(name);
	}
}

Node* Node::_child_named(std::string_view name) const {
	if (_child_names) {
		return _child_names->find(name);
	}
	for (const auto& child : _children) {
		if (child && child->_name == name) {
			return child.get();
		}
	}
	return nullptr;
}

void Node::_name_joined(Node& child) {
	if (_child_names) {
		_child_names->insert(child);
	} else if (get_child_count() > NAMES_SEARCHED) {
		_child_names = std::make_unique<ChildNames>();
		for (const auto& sibling : _children) {
			if (sibling) {
				_child_names->insert(*sibling);
			}
		}
	}
}

void Node::_name_leaving(const Node& child) {
	if (_child_names) {
		_child_names->erase(child);
	}
}

void Node::_make_child_name_unique(std::string& base) const {
	if (base.empty()) {
		base = "@Node@" + std::to_string(get_child_count()); // counted on below if a child has it
	}
	if (!_child_named(base)) {
		return;
	}
	// Strip a trailing number and count up from the next one.
	std::size_t digits = base.size();
	while (digits > 0 && std::isdigit(static_cast<unsigned char>(base[digits - 1]))) {
		--digits;
	}
	long long number = 2;
	if (digits < base.size()) {
		long long written = 0;
		const auto [end, error] = std::from_chars(base.data() + digits, base.data() + base.size(), written);
		if (error == std::errc() && end == base.data() + base.size() && written < std::numeric_limits<long long>::max()) {
			number = written + 1;
		} else {
			digits = base.size(); // a number too long to count on is kept whole
		}
	}
	// One buffer for every try: the stem stays, the number after it changes.
	std::string candidate = base.substr(0, digits);
	const std::size_t stem_size = candidate.size();
	// Counting from 2 or from a number already known taken skips to the known start.
	long long* start = nullptr;
	if (digits == 0 || !std::isdigit(static_cast<unsigned char>(base[digits - 1]))) {
		start = &name_starts()[this].try_emplace(candidate, 2).first->second;
		if (number >= 2 && number <= *start) {
			number = *start;
		} else {
			start = nullptr;
		}
	}
	char text[24];
	do {
		const auto written = std::to_chars(text, text + sizeof(text), number++);
		candidate.resize(stem_size);
		candidate.append(text, written.ptr);
	} while (_child_named(candidate));
	if (start) {
		*start = number; // the caller takes the name found at once
	}
	base = std::move(candidate);
}

void Node::_add_child(std::unique_ptr<Node> child) {
	if (!child) {
		log_error("Node: add_child given no node");
		return;
	}
	if (child->_parent) {
		log_error("Node: add_child of '" + child->_name + "' which already has a parent");
		return;
	}
	if (_blocked > 0) {
		log_error("Node: '" + _name + "' is busy setting up its children; adding '" + child->_name +
				  "' at the end of the frame instead (use call_deferred)");
		auto holder = std::make_shared<std::unique_ptr<Node>>(std::move(child));
		if (MessageQueue* queue = MessageQueue::current()) {
			queue->push(ObjectRef(this), [this, holder]() { _attach(std::move(*holder)); });
		}
		return;
	}
	_attach(std::move(child));
}

void Node::_attach(std::unique_ptr<Node> child) {
	Node& node = *child;
	_make_child_name_unique(node._name);
	node._parent = this;
	node._slot = _children.size();
	_children.push_back(std::move(child));
	_child_classes.push_back(0);
	_name_joined(node);
	// The renderer's notes on this node and its ancestors tell what their subtrees lack: no longer.
	for (Node* up = this; up->_parent; up = up->_parent) {
		up->_parent->_child_classes[up->_slot] = 0;
	}
	if (_tree) {
		node._propagate_enter_tree(_tree);
		child_entered_tree.emit(&node);
		node._propagate_ready();
	}
}

std::unique_ptr<Node> Node::remove_child(Node& child) {
	if (child._parent != this) {
		log_error("Node: remove_child of '" + child._name + "' which is not a child of '" + _name + "'");
		return nullptr;
	}
	if (_blocked > 0) {
		log_error("Node: '" + _name + "' is busy with its children; removing '" + child._name +
				  "' now anyway (use call_deferred)");
	}
	if (_tree) {
		child_exiting_tree.emit(&child);
		child._propagate_exit_tree();
	}
	// The slot is emptied, not erased: the siblings after it keep their slots.
	std::unique_ptr<Node> owned = std::move(_children[child._slot]);
	_child_classes[child._slot] = 0;
	if (child._slot + 1 == _children.size()) {
		_children.pop_back();
		_child_classes.pop_back();
		while (!_children.empty() && !_children.back()) {
			_children.pop_back();
			_child_classes.pop_back();
			--_child_holes;
		}
	} else {
		++_child_holes;
		if (_child_holes > 32 && _child_holes * 2 > _children.size()) {
			_compact_children();
		}
	}
	_name_leaving(child);
	name_left(*this, child._name);
	child._parent = nullptr;
	child._slot = 0;
	return owned;
}

void Node::_reserve_children(std::size_t more) {
	if (more == 0) {
		return;
	}
	_children.reserve(_children.size() + more);
	_child_classes.reserve(_child_classes.size() + more);
}

void Node::_compact_children() const {
	if (_child_holes == 0) {
		return;
	}
	std::size_t kept = 0;
	for (std::size_t i = 0; i < _children.size(); ++i) {
		if (_children[i]) {
			if (i != kept) {
				_children[kept] = std::move(_children[i]);
				_children[kept]->_slot = kept;
				_child_classes[kept] = _child_classes[i];
			}
			++kept;
		}
	}
	_children.resize(kept);
	_child_classes.resize(kept);
	_child_holes = 0;
}

void Node::move_child(Node& child, int index) {
	if (child._parent != this) {
		return;
	}
	int count = get_child_count();
	if (index < 0) {
		index += count;
	}
	index = std::clamp(index, 0, count - 1);
	int from = child.get_index();
	auto owned = std::move(_children[static_cast<std::size_t>(from)]);
	_children.erase(_children.begin() + from);
	_children.insert(_children.begin() + index, std::move(owned));
	const std::uint16_t child_class = _child_classes[static_cast<std::size_t>(from)];
	_child_classes.erase(_child_classes.begin() + from);
	_child_classes.insert(_child_classes.begin() + index, child_class);
	for (int i = std::min(from, index), last = std::max(from, index); i <= last; ++i) {
		_children[static_cast<std::size_t>(i)]->_slot = static_cast<std::size_t>(i);
	}
	if (_tree) {
		_tree->_callbacks_changed(nullptr); // the order changed
	}
}

void Node::reparent(Node& new_parent) {
	if (!_parent || &new_parent == _parent) {
		return;
	}
	auto self = _parent->remove_child(*this);
	new_parent.add_child(std::move(self));
}

Node* Node::get_child(int index) const {
	int count = get_child_count();
	if (index < 0) {
		index += count;
	}
	if (index < 0 || index >= count) {
		return nullptr;
	}
	_compact_children();
	return _children[static_cast<std::size_t>(index)].get();
}

int Node::get_index() const {
	if (!_parent) {
		return 0;
	}
	_parent->_compact_children();
	return static_cast<int>(_slot);
}

std::vector<Node*> Node::get_children() const {
	std::vector<Node*> result;
	result.reserve(_children.size());
	for (const auto& child : _children) {
		if (child) {
			result.push_back(child.get());
		}
	}
	return result;
}

Node* Node::_find_unique(std::string_view name) const {
	// A node that owns unique names is a scene root (the main scene or the
	// root of a nested one) and finds the names of its own scene; any other
	// node finds those of the scene it belongs to, its owner's.
	bool owns_unique = false;
	auto search = [&](const Node* scene) -> Node* {
		std::vector<const Node*> stack{scene};
		while (!stack.empty()) {
			const Node* node = stack.back();
			stack.pop_back();
			for (const auto& child : node->_children) {
				if (!child) {
					continue;
				}
				if (child->_unique_name && child->_owner == scene) {
					owns_unique = true;
					if (child->_name == name) {
						return child.get();
					}
				}
				stack.push_back(child.get());
			}
		}
		return nullptr;
	};
	if (Node* found = search(this); found || owns_unique || !_owner) {
		return found;
	}
	return search(_owner);
}

Node* Node::get_node_or_null(std::string_view path) const {
	const Node* node = this;
	if (path.empty()) {
		return nullptr;
	}
	if (path.front() == '/') {
		if (!_tree) {
			return nullptr;
		}
		node = nullptr;
		path.remove_prefix(1);
		// "/root/..." names the root itself first.
		std::size_t slash = path.find('/');
		std::string_view first = path.substr(0, slash);
		if (first != _tree->root().get_name()) {
			return nullptr;
		}
		node = &_tree->root();
		path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
	}
	while (!path.empty() && node) {
		std::size_t slash = path.find('/');
		std::string_view part = path.substr(0, slash);
		path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
		if (part.empty() || part == ".") {
			continue;
		}
		if (part == "..") {
			node = node->_parent;
		} else if (part.front() == '%') {
			node = node->_find_unique(part.substr(1));
		} else {
			node = node->_child_named(part);
		}
	}
	return const_cast<Node*>(node);
}

Node* Node::find_child(std::string_view name, bool recursive) const {
	for (const auto& child : _children) {
		if (!child) {
			continue;
		}
		if (child->_name == name) {
			return child.get();
		}
		if (recursive) {
			if (Node* found = child->find_child(name, true)) {
				return found;
			}
		}
	}
	return nullptr;
}

std::string Node::get_path() const {
	if (!_parent) {
		return _tree ? "/" + _name : _name;
	}
	return _parent->get_path() + "/" + _name;
}

bool Node::is_ancestor_of(const Node& node) const {
	for (const Node* p = node._parent; p; p = p->_parent) {
		if (p == this) {
			return true;
		}
	}
	return false;
}

bool Node::is_greater_than(const Node& other) const {
	// Compare the index paths from the common root.
	auto path_of = [](const Node* node) {
		std::vector<std::size_t> path;
		for (; node->_parent; node = node->_parent) {
			path.push_back(node->_slot); // slots order siblings as indexes do
		}
		std::reverse(path.begin(), path.end());
		return path;
	};
	return path_of(&other) < path_of(this);
}

void Node::add_to_group(std::string_view group) {
	if (is_in_group(group)) {
		return;
	}
	_groups.emplace_back(group);
	_group_places.push_back(0);
	if (_tree) {
		_tree->_group_changed(_groups.size() - 1, *this, true);
	}
}

void Node::remove_from_group(std::string_view group) {
	auto it = std::find(_groups.begin(), _groups.end(), group);
	if (it == _groups.end()) {
		return;
	}
	const auto which = static_cast<std::size_t>(it - _groups.begin());
	if (_tree) {
		_tree->_group_changed(which, *this, false);
	}
	_groups.erase(it);
	_group_places.erase(_group_places.begin() + static_cast<std::ptrdiff_t>(which));
}

bool Node::is_in_group(std::string_view group) const {
	return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::queue_free() {
	if (_queued_for_deletion) {
		return;
	}
	_queued_for_deletion = true;
	if (_tree) {
		_tree->_queue_delete(*this);
		_tree->_callbacks_changed(this);
	} else if (MessageQueue* queue = MessageQueue::current()) {
		queue->push(ObjectRef(this), [this]() {
			if (_parent) {
				_parent->remove_child(*this); // the returned owner frees it
			}
		});
	}
}

void Node::_callbacks_changed() {
	if (_tree) {
		_tree->_callbacks_changed(this);
	}
}

void Node::set_process(bool enabled) {
	_flags_touched[0] = true;
	if (_process_enabled != enabled) {
		_process_enabled = enabled;
		_callbacks_changed();
	}
}

void Node::set_physics_process(bool enabled) {
	_flags_touched[1] = true;
	if (_physics_enabled != enabled) {
		_physics_enabled = enabled;
		_callbacks_changed();
	}
}

void Node::set_process_input(bool enabled) {
	_flags_touched[2] = true;
	if (_input_enabled != enabled) {
		_input_enabled = enabled;
		_callbacks_changed();
	}
}

void Node::set_process_unhandled_input(bool enabled) {
	_flags_touched[3] = true;
	if (_unhandled_input_enabled != enabled) {
		_unhandled_input_enabled = enabled;
		_callbacks_changed();
	}
}

void Node::set_process_mode(ProcessMode mode) { _process_mode = mode; }

bool Node::can_process() const {
	if (!_tree || _queued_for_deletion) {
		return false;
	}
	if (!_tree->is_paused()) {
		return true;
	}
	for (const Node* node = this; node; node = node->_parent) {
		if (node->_process_mode != ProcessMode::INHERIT) {
			return node->_process_mode == ProcessMode::ALWAYS;
		}
	}
	return false;
}

void Node::call_deferred(std::function<void()> call) {
	if (_tree) {
		_tree->call_deferred(ObjectRef(this), std::move(call));
	} else if (MessageQueue* queue = MessageQueue::current()) {
		queue->push(ObjectRef(this), std::move(call));
	} else {
		log_warning("Node: call_deferred on '" + _name + "' with no scene tree; the call is dropped");
	}
}

void Node::set_deferred(std::string_view property, Variant value) {
	call_deferred([this, name = std::string(property), value = std::move(value)] {
		std::string error;
		if (!ClassDB::get().set_property(*this, name, value, &error)) {
			log_error("Node: deferred set on '" + _name + "' failed: " + error);
		}
	});
}

void Node::_propagate_enter_tree(SceneTree* tree) {
	_tree = tree;
	for (std::size_t which = 0; which < _groups.size(); ++which) {
		tree->_group_changed(which, *this, true);
	}
	tree->_node_entered(*this);
	_chain_enter_tree();
	tree_entered.emit();
	++_blocked;
	for (std::size_t i = 0; i < _children.size(); ++i) {
		if (_children[i]) {
			_children[i]->_propagate_enter_tree(tree);
		}
	}
	--_blocked;
}

void Node::_propagate_ready() {
	++_blocked;
	for (std::size_t i = 0; i < _children.size(); ++i) {
		if (_children[i]) {
			_children[i]->_propagate_ready();
		}
	}
	--_blocked;
	if (!_ready_done) {
		_ready_done = true;
		unsigned hooks = _chain_hooks();
		if (!_flags_touched[0] && (hooks & HOOK_PROCESS)) {
			_process_enabled = true;
		}
		if (!_flags_touched[1] && (hooks & HOOK_PHYSICS)) {
			_physics_enabled = true;
		}
		if (!_flags_touched[2] && (hooks & HOOK_INPUT)) {
			_input_enabled = true;
		}
		if (!_flags_touched[3] && (hooks & HOOK_UNHANDLED_INPUT)) {
			_unhandled_input_enabled = true;
		}
		_callbacks_changed();
		_chain_ready();
		ready.emit();
	}
}

void Node::_propagate_exit_tree() {
	++_blocked;
	for (std::size_t i = _children.size(); i-- > 0;) {
		if (i < _children.size() && _children[i]) {
			_children[i]->_propagate_exit_tree();
		}
	}
	--_blocked;
	tree_exiting.emit();
	_chain_exit_tree();
	SceneTree* tree = _tree;
	tree->_node_exiting(*this);
	for (std::size_t which = 0; which < _groups.size(); ++which) {
		tree->_group_changed(which, *this, false);
	}
	_tree = nullptr;
	tree_exited.emit();
}

void Node::_set_tree_root(SceneTree* tree) {
	_propagate_enter_tree(tree);
	_propagate_ready();
}

void Node::_clear_tree_root() {
	if (_tree) {
		_propagate_exit_tree();
	}
}

} // namespace engine
