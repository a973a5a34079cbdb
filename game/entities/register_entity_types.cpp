#include "game/entities/register_entity_types.h"

#include "game/entities/entity.h"
#include "game/entities/units/unit/stats.h"

#include "engine/core/class_db.h"

namespace game {

void register_entity_types() {
	engine::ClassDB& db = engine::ClassDB::get();
	db.register_class<Entity>()
			.property(
					"can_be_boosted", [](const Entity& entity) { return entity.can_be_boosted; },
					[](Entity& entity, bool value) { entity.can_be_boosted = value; })
			.property(
					"get_entity_spawner_ref_on_spawn",
					[](const Entity& entity) { return entity.get_entity_spawner_ref_on_spawn; },
					[](Entity& entity, bool value) { entity.get_entity_spawner_ref_on_spawn = value; })
			.property("outline_material", &Entity::get_outline_material_params, &Entity::set_outline_material_params);
	register_stats_type();
}

} // namespace game
