#pragma once

#include "engine/core/resource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
struct ClassInfo;
struct PropertyInfo;

// A node tree read from a scene file, checked once when loaded and then
// instantiated as often as needed. The file:
//   {
//     "type": "PackedScene",
//     "root": {
//       "class": "Node2D", "name": "Player",
//       "properties": {"position": [0, 0]},
//       "groups": ["players"],
//       "children": [
//         {"class": "Timer", "name": "Cooldown", "unique": true, "properties": {"wait_time": 0.5}},
//         {"scene": "scenes/weapon.json", "name": "Weapon", "properties": {"position": [8, 0]}}
//       ]
//     }
//   }
// Each node names either a "class" (registered in the ClassDB) or a nested
// "scene"; every other key of a node entry is one of those above. A file with
// an unknown class, key or property, or a value of the wrong type, is refused
// with its path and the JSON pointer of the field at fault.
//
// The nodes of an instance are owned by its root (get_owner()); the root of a
// nested scene is owned by the outer root and keeps its own nodes, so
// "%Name" finds unique names within the scene they were written in.
class PackedScene : public Resource {
	ENGINE_OBJECT(PackedScene, Resource)
public:
	bool load_fields(const VariantMap& fields, std::string_view pointer, ResourceLoadContext& context) override;

	// A fresh copy of the tree, or null for a scene that was never loaded.
	std::unique_ptr<Node> instantiate() const;
	template <class T>
	std::unique_ptr<T> instantiate_as() const {
		std::unique_ptr<Node> node = instantiate();
		if (auto* typed = dynamic_cast<T*>(node.get())) {
			node.release();
			return std::unique_ptr<T>(typed);
		}
		return nullptr;
	}

	// Class of the root node ("" before loading); a nested root answers its scene's.
	std::string root_class() const;

private:
	struct NodeEntry {
		std::string class_name;
		const ClassInfo* info = nullptr; // the class that makes the node, found once (none for a nested scene)
		std::shared_ptr<PackedScene> scene;
		std::string name;
		bool unique = false;
		std::vector<std::string> groups;
		struct Property {
			std::string key;
			const PropertyInfo* info;
			Variant value;
			std::shared_ptr<const void> typed; // the value as the setter takes it, when the property converts
		};
		std::vector<Property> properties;
		std::vector<NodeEntry> children;
	};

	bool _read_node(const Variant& data, const std::string& pointer, ResourceLoadContext& context, NodeEntry& out);
	std::unique_ptr<Node> _build(const NodeEntry& entry, Node* owner) const;
	// Finds the classes and properties again after a class was registered
	// anew, which replaces the records the entries point at.
	static void _resolve_again(NodeEntry& entry);

	std::unique_ptr<NodeEntry> _root;
	// The class registry's generation the entries were resolved against.
	mutable std::uint64_t _generation = 0;
};

} // namespace engine
