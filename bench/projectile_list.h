#pragma once

// The player projectiles that are children of one node, followed as they
// enter and leave the tree, so that counting the flying ones reads a list
// instead of walking every node of the arena.
#include "game/projectiles/player_projectile.h"

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace bench {

class ProjectileList {
public:
	// Follows the projectiles under `parent`, those already there included.
	ProjectileList(engine::SceneTree& tree, const engine::Node* parent) : _tree(tree), _parent(parent) {
		if (_parent != nullptr) {
			for (int i = 0; i < _parent->get_child_count(); ++i) {
				_add(_parent->get_child(i));
			}
		}
		_added = _tree.node_added.connect([this](engine::Node* node) { _add(node); });
		_removed = _tree.node_removed.connect([this](engine::Node* node) { _remove(node); });
	}
	~ProjectileList() {
		_tree.node_added.disconnect(_added);
		_tree.node_removed.disconnect(_removed);
	}
	ProjectileList(const ProjectileList&) = delete;
	ProjectileList& operator=(const ProjectileList&) = delete;

	// Those in the tree and not yet spent.
	int flying() const {
		constexpr std::size_t AHEAD = 8;
		int count = 0;
		for (std::size_t i = 0; i < _projectiles.size(); ++i) {
			if (i + AHEAD < _projectiles.size()) {
				__builtin_prefetch(&_projectiles[i + AHEAD]->to_be_destroyed);
			}
			count += _projectiles[i]->to_be_destroyed ? 0 : 1;
		}
		return count;
	}

private:
	void _add(engine::Node* node) {
		if (node->get_parent() != _parent) {
			return;
		}
		if (const auto* projectile = dynamic_cast<const game::PlayerProjectile*>(node)) {
			if (_slots.emplace(node, _projectiles.size()).second) {
				_projectiles.push_back(projectile);
			}
		}
	}

	void _remove(engine::Node* node) {
		// The tree still holds the leaving node under its parent here; the
		// parent test spares a map search for every child of what leaves.
		if (node->get_parent() != _parent) {
			return;
		}
		const auto slot = _slots.find(node);
		if (slot == _slots.end()) {
			return;
		}
		const std::size_t index = slot->second;
		_slots.erase(slot);
		if (index + 1 < _projectiles.size()) {
			_projectiles[index] = _projectiles.back();
			_slots[_projectiles[index]] = index;
		}
		_projectiles.pop_back();
	}

	engine::SceneTree& _tree;
	const engine::Node* _parent;
	engine::ConnectionId _added = 0;
	engine::ConnectionId _removed = 0;
	std::vector<const game::PlayerProjectile*> _projectiles;
	std::unordered_map<const engine::Node*, std::size_t> _slots;
};

} // namespace bench
