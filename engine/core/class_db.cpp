/*
 * Keeps the registry through which files create objects, set properties and call methods by name.
 * Registration fills one ClassInfo per class, holding its base's name, a factory, properties,
 * checks and methods; lookups start at a class and follow base names until one is not registered.
 * Values arrive as Variants and pass through a VariantCast before a setter sees them.
 * register_core_types() fills the registry and has to run before anything is looked up.
 */
#include "engine/core/class_db.h"

#include "engine/core/animation_player.h"
#include "engine/core/camera_2d.h"
#include "engine/core/canvas_effect_types.h"
#include "engine/core/canvas_item.h"
#include "engine/core/canvas_layer.h"
#include "engine/core/node.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"
#include "engine/core/visible_on_screen_notifier_2d.h"
#include "engine/core/y_sort.h"

namespace engine {

bool VariantCast<Vector2>::from(const Variant& value, Vector2& out) {
	if (!value.is_list() || value.as_list().size() != 2) {
		return false;
	}
	const VariantList& list = value.as_list();
	if (!list[0].is_number() || !list[1].is_number()) {
		return false;
	}
	// Written only after both items have passed, so a refused value leaves `out` as it was.
	out = Vector2(list[0].as_real(), list[1].as_real());
	return true;
}

bool VariantCast<Color>::from(const Variant& value, Color& out) {
	if (value.is_string()) {
		if (!Color::html_is_valid(value.as_string())) {
			return false;
		}
		out = Color::from_html(value.as_string());
		return true;
	}
	if (!value.is_list()) {
		return false;
	}
	const VariantList& list = value.as_list();
	if (list.size() != 3 && list.size() != 4) {
		return false;
	}
	// Alpha starts at 1, so [1, 0, 0] gives an opaque red. Channels are collected here first so
	// that a non-number late in the list cannot leave `out` half changed. Values are not clamped
	// to 0..1 at this point.
	double channels[4] = {1.0, 1.0, 1.0, 1.0};
	for (std::size_t i = 0; i < list.size(); ++i) {
		if (!list[i].is_number()) {
			return false;
		}
		channels[i] = list[i].as_real();
	}
	out = Color(channels[0], channels[1], channels[2], channels[3]);
	return true;
}

ClassDB& ClassDB::get() {
	// Built on the first call, so registration does not depend on the order in which globals are
	// initialised.
	static ClassDB instance;
	return instance;
}

ClassInfo& ClassDB::_add(std::string name, std::string base, std::function<std::unique_ptr<Object>()> create) {
	// Counted for a repeated registration too, because clearing the properties below destroys
	// PropertyInfo objects that callers may still point to.
	++_generation;
	auto found = _classes.find(name);
	if (found != _classes.end()) {
		// Registering again (tests, a second start-up) starts the class afresh.
		found->second->properties.clear();
		found->second->checks.clear();
		found->second->methods.clear();
		found->second->create = std::move(create);
		found->second->base = std::move(base);
		return *found->second;
	}
	auto info = std::make_unique<ClassInfo>();
	// Copied, not moved, since the name is still needed as the map key.
	info->name = name;
	info->base = std::move(base);
	info->create = std::move(create);
	// Taken before the pointer moves into the map. The record lives on the heap, so the reference
	// stays good after the move and when the map grows.
	ClassInfo& ref = *info;
	_classes.emplace(std::move(name), std::move(info));
	return ref;
}

const ClassInfo* ClassDB::_find(std::string_view name) const {
	// The map's hash and comparison accept a string_view, so a lookup builds no temporary string.
	auto found = _classes.find(name);
	return found == _classes.end() ? nullptr : found->second.get();
}

std::vector<std::string> ClassDB::check_values(const Object& object, std::string_view class_name) const {
	std::vector<const ClassInfo*> chain;
	// Collects the chain from the class up to its root; an unknown class gives an empty chain and
	// so no messages.
	for (const ClassInfo* info = _find(class_name); info; info = _find(info->base)) {
		chain.push_back(info);
	}
	std::vector<std::string> messages;
	// Walked backwards, because the chain was collected with the most derived class first.
	for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
		for (const auto& check : (*it)->checks) {
			if (std::string message = check(object); !message.empty()) {
				messages.push_back(std::move(message));
			}
		}
	}
	return messages;
}

namespace {

const std::function<void(Object&)>* find_in(const ClassInfo& info, std::string_view method) {
	// A linear search in registration order: if one class registers a name twice, the first entry
	// is the one found.
	for (const auto& [name, call] : info.methods) {
		if (name == method) {
			return &call;
		}
	}
	return nullptr;
}

} // namespace

bool ClassDB::has_method(std::string_view class_name, std::string_view method) const {
	for (const ClassInfo* info = _find(class_name); info; info = _find(info->base)) {
		if (find_in(*info, method)) {
			return true;
		}
	}
	return false;
}

bool ClassDB::is_method_known(std::string_view method) const {
	// Searches all classes without following bases, so a hit says only that some class has the
	// method, not that a given object can be called with it.
	for (const auto& entry : _classes) {
		if (find_in(*entry.second, method)) {
			return true;
		}
	}
	return false;
}

bool ClassDB::call_method(Object& object, std::string_view method) const {
	// The search starts at the object's own class, so an entry there hides one of the same name in
	// a base, and only the nearest is called. If that class is not registered the search ends at
	// once, even when its bases are.
	for (const ClassInfo* info = _find(object.get_class()); info; info = _find(info->base)) {
		if (const auto* call = find_in(*info, method)) {
			(*call)(object);
			return true;
		}
	}
	return false;
}

bool ClassDB::is_parent_class(std::string_view name, std::string_view ancestor) const {
	for (const ClassInfo* info = _find(name); info; info = _find(info->base)) {
		// Compared inside the loop, so a class counts as its own ancestor only when it is
		// registered; an unknown name gives false even against itself.
		if (info->name == ancestor) {
			return true;
		}
	}
	return false;
}

std::unique_ptr<Object> ClassDB::instantiate(std::string_view name) const {
	const ClassInfo* info = _find(name);
	// The factory is empty for abstract classes and those without a default constructor. Calling
	// an empty std::function would throw, hence the test.
	if (!info || !info->create) {
		return nullptr;
	}
	return info->create();
}

bool ClassDB::can_instantiate(std::string_view name) const {
	const ClassInfo* info = _find(name);
	return info && info->create;
}

const PropertyInfo* ClassDB::find_property(std::string_view class_name, std::string_view property) const {
	// The nearest class wins, so a derived class can replace a base's property by registering the
	// same name.
	for (const ClassInfo* info = _find(class_name); info; info = _find(info->base)) {
		for (const PropertyInfo& candidate : info->properties) {
			if (candidate.name == property) {
				// Points into the class's vector, which may reallocate when another property is
				// added. Anyone who keeps it should compare generation() before using it again.
				return &candidate;
			}
		}
	}
	return nullptr;
}

std::vector<const PropertyInfo*> ClassDB::list_properties(std::string_view class_name) const {
	std::vector<const ClassInfo*> chain;
	for (const ClassInfo* info = _find(class_name); info; info = _find(info->base)) {
		chain.push_back(info);
	}
	std::vector<const PropertyInfo*> result;
	// Reversing the chain puts Node's `process_mode` ahead of Camera2D's `zoom`. A name registered
	// by both a base and a derived class is listed twice, whereas find_property() returns only the
	// derived one.
	for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
		for (const PropertyInfo& property : (*it)->properties) {
			result.push_back(&property);
		}
	}
	return result;
}

bool ClassDB::set_property(Object& object, std::string_view property, const Variant& value, std::string* error) const {
	const PropertyInfo* info = find_property(object.get_class(), property);
	if (!info) {
		if (error) {
			*error = "unknown property '" + std::string(property) + "' of " + std::string(object.get_class());
		}
		return false;
	}
	// Fails when the cast refuses the value, in which case the setter never runs. For example, 2.5
	// for CanvasLayer's `layer` is refused because it differs from its truncated value 2, and the
	// message then names the int type and its range. Success means that the setter was called, not
	// that it kept the value unchanged.
	if (!info->set(object, value)) {
		if (error) {
			*error = "property '" + std::string(property) + "' of " + std::string(object.get_class()) + " wants " +
					 std::string(info->type_name) + (info->range.empty() ? "" : " " + info->range) + ", not " + std::string(Variant::type_name(value.type())) + " " +
					 value.to_string();
		}
		return false;
	}
	return true;
}

Variant ClassDB::get_property(const Object& object, std::string_view property) const {
	const PropertyInfo* info = find_property(object.get_class(), property);
	// An unknown property and one that holds a null Variant look the same here; find_property()
	// tells them apart.
	return info ? info->get(object) : Variant();
}

void register_core_types() {
	// The order below runs from bases to derived classes and should stay so when a class is added.
	// A second run rebuilds each record in place and raises the generation, so property pointers
	// from before it must be looked up again.
	ClassDB& db = ClassDB::get();
	db.register_class<Object>();
	db.register_class<Node>().property(
			"process_mode", &Node::get_process_mode, &Node::set_process_mode);
	db.register_class<CanvasItem>()
			.property("visible", &CanvasItem::is_visible, &CanvasItem::set_visible)
			.property("modulate", &CanvasItem::get_modulate, &CanvasItem::set_modulate)
			.property("self_modulate", &CanvasItem::get_self_modulate, &CanvasItem::set_self_modulate);
	db.register_class<Node2D>()
			.property("position", &Node2D::get_position, &Node2D::set_position)
			.property("rotation", &Node2D::get_rotation, &Node2D::set_rotation)
			.property("rotation_degrees", &Node2D::get_rotation_degrees, &Node2D::set_rotation_degrees)
			.property("scale", &Node2D::get_scale, &Node2D::set_scale)
			.property("z_index", &Node2D::get_z_index, &Node2D::set_z_index)
			.property("z_as_relative", &Node2D::is_z_relative, &Node2D::set_z_as_relative);
	db.register_class<YSort>();
	// The texture is exposed as its path: reading gives the string, and setting builds a new
	// TextureRef from it.
	db.register_class<Sprite2D>()
			.property(
					"texture", [](const Sprite2D& sprite) { return sprite.texture.path(); },
					[](Sprite2D& sprite, const std::string& path) { sprite.texture = TextureRef(path); })
			.property("centered", [](const Sprite2D& sprite) { return sprite.centered; }, &Sprite2D::set_centered)
			.property("offset", [](const Sprite2D& sprite) { return sprite.offset; }, &Sprite2D::set_offset)
			.property("flip_h", [](const Sprite2D& sprite) { return sprite.flip_h; }, &Sprite2D::set_flip_h)
			.property("flip_v", [](const Sprite2D& sprite) { return sprite.flip_v; }, &Sprite2D::set_flip_v)
			.property(
					"hframes", [](const Sprite2D& sprite) { return sprite.hframes; },
					[](Sprite2D& sprite, int frames) { sprite.hframes = frames; })
			.property(
					"vframes", [](const Sprite2D& sprite) { return sprite.vframes; },
					[](Sprite2D& sprite, int frames) { sprite.vframes = frames; })
			.property(
					"frame", [](const Sprite2D& sprite) { return sprite.frame; },
					[](Sprite2D& sprite, int frame) { sprite.frame = frame; });
	// Setting `current` to true goes through make_current(), which clears the other cameras when
	// this one is in a tree; before that only the flag is kept, and _enter_tree() acts on it. The
	// limits and smoothing fields have no entry, so naming one in a file gives the unknown
	// property error.
	db.register_class<Camera2D>()
			.property("zoom", &Camera2D::get_zoom, &Camera2D::set_zoom)
			.property("offset", &Camera2D::get_offset, &Camera2D::set_offset)
			.property("current", &Camera2D::is_current, &Camera2D::set_current);
	db.register_class<CanvasLayer>()
			.property("layer", [](const CanvasLayer& layer) { return layer.layer; }, &CanvasLayer::set_layer)
			.property("offset", [](const CanvasLayer& layer) { return layer.offset; }, &CanvasLayer::set_offset);
	// Classes without properties of their own are registered too, so that they can be found by
	// name and the base chain of classes derived from them is not cut short.
	db.register_class<Resource>();
	db.register_class<PackedScene>();
	db.register_class<Tween>();
	// A setter returns nothing to set_property(), so a list of the right type with bad contents
	// cannot be reported there. The check passes on the player's own error text instead, when
	// check_values() is called.
	db.register_class<AnimationPlayer>()
			.property("speed_scale", &AnimationPlayer::get_speed_scale, &AnimationPlayer::set_speed_scale)
			.property(
					"autoplay", [](const AnimationPlayer& player) { return player.autoplay; },
					[](AnimationPlayer& player, const std::string& name) { player.autoplay = name; })
			.property("animations", &AnimationPlayer::get_animation_descriptions,
					&AnimationPlayer::set_animation_descriptions)
			.check([](const AnimationPlayer& player) { return player.get_animation_description_error(); });
	db.register_class<Timer>()
			.property("wait_time", &Timer::get_wait_time, &Timer::set_wait_time)
			.property("one_shot", [](const Timer& timer) { return timer.one_shot; }, &Timer::set_one_shot)
			.property("autostart", [](const Timer& timer) { return timer.autostart; }, &Timer::set_autostart)
			.property("paused", [](const Timer& timer) { return timer.paused; }, &Timer::set_paused);
	db.register_class<VisibleOnScreenNotifier2D>();
	// Comes after the classes above so that bases registered there are already in place.
	register_canvas_effect_types();
}

} // namespace engine
