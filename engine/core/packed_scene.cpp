/*
 * Turns parsed scene fields into a checked tree of entries and builds node trees from it.
 * load_fields hands the root to _read_node, which recurses through the children and stops at the
 * first error, reported through the context. instantiate walks the stored entries with _build, and
 * a nested scene goes through its own instantiate. The entries point straight at ClassDB records,
 * so a stored generation number tells when those pointers must be looked up again before building.
 */
#include "engine/core/packed_scene.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/resource_loader.h"

namespace engine {

bool PackedScene::load_fields(const VariantMap& fields, std::string_view pointer, ResourceLoadContext& context) {
	for (const auto& entry : fields) {
		if (entry.first != "type" && entry.first != "root") {
			return context.fail(json_pointer_append(pointer, entry.first), "unknown key '" + entry.first + "' of a scene");
		}
	}
	const Variant* root = fields.find("root");
	if (!root) {
		return context.fail(pointer, "a scene has a \"root\" node");
	}
	auto entry = std::make_unique<NodeEntry>();
	if (!_read_node(*root, json_pointer_append(pointer, "root"), context, *entry)) {
		return false;
	}
	// Swapped in only after the whole tree was read, so a failed load leaves an earlier tree in
	// place.
	_root = std::move(entry);
	_generation = ClassDB::get().generation();
	return true;
}

bool PackedScene::_read_node(const Variant& data, const std::string& pointer, ResourceLoadContext& context,
							 NodeEntry& out) {
	if (!data.is_map()) {
		return context.fail(pointer, "a node is a JSON object");
	}
	const VariantMap& fields = data.as_map();
	static const char* const KEYS[] = {"class", "scene", "name", "unique", "groups", "properties", "children"};
	for (const auto& entry : fields) {
		bool known = false;
		for (const char* key : KEYS) {
			known = known || entry.first == key;
		}
		if (!known) {
			return context.fail(json_pointer_append(pointer, entry.first), "unknown key '" + entry.first + "' of a node");
		}
	}

	const ClassDB& db = ClassDB::get();
	const Variant* class_name = fields.find("class");
	const Variant* scene = fields.find("scene");
	// Equal when both keys are present or both are missing, so one test refuses either mistake.
	if ((class_name != nullptr) == (scene != nullptr)) {
		return context.fail(pointer, "a node names either a \"class\" or a \"scene\"");
	}
	if (class_name) {
		if (!class_name->is_string() || !db.is_parent_class(class_name->as_string(), "Node") ||
			!db.can_instantiate(class_name->as_string())) {
			return context.fail(json_pointer_append(pointer, "class"),
								"unknown node class '" + class_name->to_string() + "'");
		}
		out.class_name = class_name->as_string();
		out.info = db.find_class(out.class_name);
	} else {
		if (!scene->is_string()) {
			return context.fail(json_pointer_append(pointer, "scene"), "a nested scene is named by its path");
		}
		std::string error;
		out.scene = context.loader().load_as<PackedScene>(scene->as_string(), &error);
		if (!out.scene) {
			return context.fail(json_pointer_append(pointer, "scene"), error);
		}
		// The nested root's class tells the property checks below where to look; info stays null,
		// since the nested scene makes the node.
		out.class_name = out.scene->root_class();
	}

	if (const Variant* name = fields.find("name")) {
		if (!name->is_string() || name->as_string().empty() || name->as_string().find('/') != std::string::npos) {
			return context.fail(json_pointer_append(pointer, "name"), "a node name is a string without '/'");
		}
		out.name = name->as_string();
	}
	if (const Variant* unique = fields.find("unique")) {
		if (!unique->is_bool()) {
			return context.fail(json_pointer_append(pointer, "unique"), "\"unique\" is true or false");
		}
		out.unique = unique->as_bool();
	}
	if (const Variant* groups = fields.find("groups")) {
		if (!groups->is_list()) {
			return context.fail(json_pointer_append(pointer, "groups"), "\"groups\" is a list of names");
		}
		for (std::size_t i = 0; i < groups->as_list().size(); ++i) {
			const Variant& group = groups->as_list()[i];
			if (!group.is_string() || group.as_string().empty()) {
				return context.fail(json_pointer_append(json_pointer_append(pointer, "groups"), i),
									"a group is a name");
			}
			out.groups.push_back(group.as_string());
		}
	}
	if (const Variant* properties = fields.find("properties")) {
		std::string properties_pointer = json_pointer_append(pointer, "properties");
		if (!properties->is_map()) {
			return context.fail(properties_pointer, "\"properties\" is a JSON object");
		}
		// A throwaway node checks each value's type now, so a bad file is
		// refused at load time, not the first time it is instantiated.
		std::unique_ptr<Object> probe = db.instantiate(out.class_name);
		for (const auto& [key, value] : properties->as_map()) {
			const PropertyInfo* property = db.find_property(out.class_name, key);
			std::string error;
			// An unknown key short-circuits before set_property and leaves error empty, which is
			// why the message is picked by property. Values stay on the probe, so check_values
			// later sees them in combination.
			if (!property || !db.set_property(*probe, key, value, &error)) {
				return context.fail(json_pointer_append(properties_pointer, key),
									property ? error : "unknown property '" + key + "' of " + out.class_name);
			}
			// Conversion happens once here and instances share the result; typed stays null when
			// the property has no converter, and _build then passes the raw value.
			out.properties.push_back({key, property, value, property->convert ? property->convert(value) : nullptr});
		}
		// Values that are each fine but wrong together are reported, not refused.
		for (const std::string& message : db.check_values(*probe, out.class_name)) {
			log_warning(context.path() + ": " + properties_pointer + ": " + message);
		}
	}
	if (const Variant* children = fields.find("children")) {
		std::string children_pointer = json_pointer_append(pointer, "children");
		if (!children->is_list()) {
			return context.fail(children_pointer, "\"children\" is a list of nodes");
		}
		for (std::size_t i = 0; i < children->as_list().size(); ++i) {
			NodeEntry child;
			if (!_read_node(children->as_list()[i], json_pointer_append(children_pointer, i), context, child)) {
				return false;
			}
			out.children.push_back(std::move(child));
		}
	}
	return true;
}

std::string PackedScene::root_class() const {
	if (!_root) {
		return "";
	}
	return _root->class_name;
}

std::unique_ptr<Node> PackedScene::instantiate() const {
	if (!_root) {
		return nullptr;
	}
	// Must come before _build, which follows the info pointers. Only this scene's entries are
	// refreshed; a nested scene compares its own generation when its instantiate is called.
	if (_generation != ClassDB::get().generation()) {
		_resolve_again(*_root);
		_generation = ClassDB::get().generation();
	}
	return _build(*_root, nullptr);
}

void PackedScene::_resolve_again(NodeEntry& entry) {
	const ClassDB& db = ClassDB::get();
	if (!entry.scene) {
		entry.info = db.find_class(entry.class_name);
	}
	for (NodeEntry::Property& property : entry.properties) {
		// The typed value is converted again as well, since it has to match the setter of the
		// record now found.
		property.info = db.find_property(entry.class_name, property.key);
		property.typed = property.info && property.info->convert ? property.info->convert(property.value) : nullptr;
	}
	// A property the class no longer has is left unset rather than followed.
	std::erase_if(entry.properties, [](const NodeEntry::Property& property) { return property.info == nullptr; });
	for (NodeEntry& child : entry.children) {
		_resolve_again(child);
	}
}

std::unique_ptr<Node> PackedScene::_build(const NodeEntry& entry, Node* owner) const {
	std::unique_ptr<Node> node;
	if (entry.scene) {
		// Comes back complete, with its nodes owned by its own root; the steps below then lay this
		// entry's owner, groups and properties over that root.
		node = entry.scene->instantiate();
	} else {
		std::unique_ptr<Object> made = entry.info && entry.info->create ? entry.info->create()
																		: ClassDB::get().instantiate(entry.class_name);
		// The unchecked cast rests on _read_node having accepted only classes derived from Node.
		node.reset(static_cast<Node*>(made.release()));
	}
	if (!entry.name.empty()) {
		node->set_name(entry.name);
	} else if (!entry.scene) {
		// A nested root that is given no name here does not reach this, so it keeps the name its
		// scene gave it.
		node->set_name(entry.class_name);
	}
	node->set_owner(owner);
	// Set even when the key is absent, so a nested root takes this entry's flag, false by default,
	// over the one in its own file.
	node->set_unique_name_in_owner(entry.unique);
	for (const std::string& group : entry.groups) {
		node->add_to_group(group);
	}
	for (const NodeEntry::Property& property : entry.properties) {
		if (property.typed) {
			property.info->set_typed(*node, property.typed.get());
		} else {
			property.info->set(*node, property.value);
		}
	}
	// The scene's root gets a null owner and becomes the owner itself; below it the same owner is
	// handed down. In a chain A, B, C, both B and C are owned by A, not by their direct parent.
	Node* children_owner = owner ? owner : node.get();
	node->_reserve_children(entry.children.size());
	for (const NodeEntry& child : entry.children) {
		// A child has its properties set and its own subtree attached before it joins the parent.
		node->add_child(_build(child, children_owner));
	}
	return node;
}

} // namespace engine
