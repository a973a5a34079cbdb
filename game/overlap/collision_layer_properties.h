#pragma once

#include "game/overlap/collision_layers.h"

#include "engine/core/class_db.h"
#include "engine/core/variant.h"

#include <string>

namespace game {

// Lets scene files name the arena's layers of a class with collision
// layers: "collision_layers": ["enemies"], "collision_masks": [...].
// `owner` prefixes the warning about an unknown name.
template <class T>
void add_collision_layer_properties(engine::ClassDB::Builder<T>& builder, std::string owner) {
	builder.property(
			"collision_layers", [](const T&) { return engine::VariantList(); },
			[owner](T& object, const engine::VariantList& names) {
				object.set_collision_layer(collision_layers::from_names(names, owner));
			});
	builder.property(
			"collision_masks", [](const T&) { return engine::VariantList(); },
			[owner](T& object, const engine::VariantList& names) {
				object.set_collision_mask(collision_layers::from_names(names, owner));
			});
}

} // namespace game
