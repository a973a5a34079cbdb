#pragma once

#include "engine/core/object.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace game {

// A list of weak node handles in the order they were added, that drops one
// node in constant time: the node's place is emptied (and skipped by the
// iterators and the size) instead of the rest being moved up, and the empty
// places are closed up when a node is added and they outnumber the nodes.
// A node may be in the list more than once; dropping it drops every copy.
// Handles whose node was freed without being dropped stay, counted and seen
// as null, like in a vector.
template <class T>
class RefList {
	struct Slot {
		engine::NodeRef<T> ref;
		engine::ObjectId id = 0; // 0: an emptied place
	};

public:
	class const_iterator {
	public:
		using iterator_category = std::forward_iterator_tag;
		using value_type = engine::NodeRef<T>;
		using difference_type = std::ptrdiff_t;
		using pointer = const engine::NodeRef<T>*;
		using reference = const engine::NodeRef<T>&;

		const_iterator() = default;
		reference operator*() const { return _at->ref; }
		pointer operator->() const { return &_at->ref; }
		const_iterator& operator++() {
			++_at;
			_skip();
			return *this;
		}
		const_iterator operator++(int) {
			const_iterator before = *this;
			++*this;
			return before;
		}
		friend bool operator==(const const_iterator& a, const const_iterator& b) { return a._at == b._at; }

	private:
		friend class RefList;
		const_iterator(const Slot* at, const Slot* end) : _at(at), _end(end) {
			_skip();
		}
		void _skip() {
			while (_at != _end && _at->id == 0) {
				++_at;
			}
		}
		const Slot* _at = nullptr;
		const Slot* _end = nullptr;
	};
	using iterator = const_iterator;
	using value_type = engine::NodeRef<T>;
	using size_type = std::size_t;

	const_iterator begin() const { return {_slots.data(), _slots.data() + _slots.size()}; }
	const_iterator end() const { return {_slots.data() + _slots.size(), _slots.data() + _slots.size()}; }
	std::size_t size() const { return _count; }
	bool empty() const { return _count == 0; }
	// The first handle; the list must not be empty.
	const engine::NodeRef<T>& front() const { return *begin(); }
	// Grows by one on every add and every drop that found the node.
	std::uint64_t revision() const { return _revision; }

	// Adds `node` at the end; a null node is not listed.
	void push_back(T* node) {
		if (node == nullptr) {
			return;
		}
		if (_slots.size() - _count >= MIN_GAPS_TO_CLOSE && _slots.size() - _count > _count) {
			_close_gaps();
		}
		const engine::ObjectId id = node->get_instance_id();
		_index_insert(id, _slots.size());
		_slots.push_back({engine::NodeRef<T>(node), id});
		++_count;
		++_revision;
	}
	void emplace_back(T* node) { push_back(node); }

	bool contains(const engine::Object* node) const {
		return node != nullptr && _index_find(node->get_instance_id()) != NONE;
	}

	// Drops every copy of `node`; false when it was not listed.
	bool erase(const engine::Object* node) {
		if (node == nullptr) {
			return false;
		}
		const engine::ObjectId id = node->get_instance_id();
		bool found = false;
		for (std::size_t at = _index_find(id); at != NONE; at = _index_find(id)) {
			Slot& slot = _slots[_table[at].slot];
			slot.ref.reset();
			slot.id = 0;
			--_count;
			_index_remove(at);
			found = true;
		}
		if (found) {
			++_revision;
		}
		return found;
	}

	void clear() {
		_slots.clear();
		_table.clear();
		_indexed = 0;
		_count = 0;
		++_revision;
	}

private:
	static constexpr std::size_t MIN_GAPS_TO_CLOSE = 32;

	void _close_gaps() {
		std::size_t kept = 0;
		for (std::size_t i = 0; i < _slots.size(); ++i) {
			if (_slots[i].id != 0) {
				_slots[kept++] = std::move(_slots[i]);
			}
		}
		_slots.resize(kept);
		std::fill(_table.begin(), _table.end(), Entry{});
		_indexed = 0;
		for (std::size_t i = 0; i < _slots.size(); ++i) {
			_index_insert(_slots[i].id, i);
		}
	}

	// The index: an open-addressing table from node id to place, probed
	// linearly, emptied places filled by moving later entries back.
	struct Entry {
		engine::ObjectId id = 0; // 0: free
		std::size_t slot = 0;
	};
	static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

	std::size_t _home(engine::ObjectId id) const {
		return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> 32) & (_table.size() - 1);
	}
	std::size_t _index_find(engine::ObjectId id) const {
		if (_table.empty()) {
			return NONE;
		}
		const std::size_t mask = _table.size() - 1;
		for (std::size_t at = _home(id);; at = (at + 1) & mask) {
			if (_table[at].id == id) {
				return at;
			}
			if (_table[at].id == 0) {
				return NONE;
			}
		}
	}
	void _index_insert(engine::ObjectId id, std::size_t slot) {
		if ((_indexed + 1) * 2 > _table.size()) {
			std::vector<Entry> old = std::move(_table);
			_table.assign(std::max<std::size_t>(16, old.size() * 2), Entry{});
			_indexed = 0;
			for (const Entry& entry : old) {
				if (entry.id != 0) {
					_index_insert(entry.id, entry.slot);
				}
			}
		}
		const std::size_t mask = _table.size() - 1;
		std::size_t at = _home(id);
		while (_table[at].id != 0) {
			at = (at + 1) & mask;
		}
		_table[at] = {id, slot};
		++_indexed;
	}
	void _index_remove(std::size_t hole) {
		const std::size_t mask = _table.size() - 1;
		for (std::size_t next = (hole + 1) & mask; _table[next].id != 0; next = (next + 1) & mask) {
			const std::size_t home = _home(_table[next].id);
			// The entry may move back into the hole when its home is not
			// between the hole and its place (cyclically).
			const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
			if (!stays) {
				_table[hole] = _table[next];
				hole = next;
			}
		}
		_table[hole] = Entry{};
		--_indexed;
	}

	std::vector<Slot> _slots;
	std::vector<Entry> _table; // a power of two long, at most half full
	std::size_t _indexed = 0;
	std::size_t _count = 0;
	std::uint64_t _revision = 0;
};

} // namespace game
