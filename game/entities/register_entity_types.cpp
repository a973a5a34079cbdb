/*
 * Registers the arena's node classes with the engine's class database and binds the properties
 * that scene files may set. Two helpers cover the values that need translation: layer names become
 * collision bits, and a map of fields becomes a unit's `Stats` object. Registration runs from
 * `Entity` and `Unit` to the enemies, the player and the pickups, and ends with the combat types.
 */
#include "game/entities/register_entity_types.h"

#include "game/effect_behaviors/enemy_effect_behavior.h"
#include "game/effect_behaviors/player_effect_behavior.h"
#include "game/effect_behaviors/scene_effect_behavior.h"
#include "game/entities/entity.h"
#include "game/entities/units/enemies/register_enemy_kinds.h"
#include "game/entities/units/enemies/register_enemy_types.h"
#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"
#include "game/entities/units/movement_behaviors/movement_behavior.h"
#include "game/entities/units/movement_behaviors/player_movement_behavior.h"
#include "game/entities/units/player/item_attract_area.h"
#include "game/entities/units/player/item_pickup_area.h"
#include "game/entities/units/player/player.h"
#include "game/entities/units/player/weapons_container.h"
#include "game/entities/units/unit/burning_particles.h"
#include "game/entities/units/unit/stats.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/behavior.h"
#include "game/items/consumable.h"
#include "game/items/materials/gold.h"
#include "game/items/materials/gold_bag.h"
#include "game/items/materials/item.h"
#include "game/overlap/collision_layers.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/weapons/register_combat_types.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"

#include <memory>
#include <string>

namespace game {

namespace {

// Scene files name the arena's layers: "collision_layers": ["enemies"].
template <class T>
void layer_names(engine::ClassDB::Builder<T>& builder, std::string owner) {
	// The getter returns an empty list because names are only translated into bits, not back.
	// Reading this property therefore does not show the layers in force.
	builder.property(
			"collision_layers", [](const T&) { return engine::VariantList(); },
			[owner](T& object, const engine::VariantList& names) {
				// `owner` is captured by copy, since the setter is kept by the registry and runs
				// long after this function has returned; it is handed on with the names.
				object.set_collision_layer(collision_layers::from_names(names, owner));
			});
	// Masks use the same names as layers: the layer says what the object is, the mask what it
	// detects.
	builder.property(
			"collision_masks", [](const T&) { return engine::VariantList(); },
			[owner](T& object, const engine::VariantList& names) {
				object.set_collision_mask(collision_layers::from_names(names, owner));
			});
}

// A unit scene's "stats": the fields of a Stats record written in place.
void set_unit_stats(Unit& unit, const engine::VariantMap& fields) {
	// A new object is filled on each call, so fields that the scene does not name keep the
	// defaults of `Stats`.
	auto stats = std::make_shared<Stats>();
	const engine::ClassDB& db = engine::ClassDB::get();
	for (const auto& [name, value] : fields) {
		// Fields are resolved through the database entry for "Stats", so that type has to be
		// registered before a unit scene is loaded.
		const engine::PropertyInfo* property = db.find_property("Stats", name);
		// A bad field costs only itself: it is logged, and the remaining ones are still applied.
		if (property == nullptr || !property->set(*stats, value)) {
			engine::log_warning("Unit: stats field \"" + name + "\" unknown or of the wrong type; skipped");
		}
	}
	// Replaces the unit's previous stats as a whole; nothing is merged with them.
	unit.stats = std::move(stats);
}

} // namespace

void register_entity_types() {
	engine::ClassDB& db = engine::ClassDB::get();
	// The outline setter goes through the entity's own function, which builds the material as well
	// as storing the map. The method is registered by name so that the "death" animation can call
	// it.
	db.register_class<Entity>()
			.property(
					"can_be_boosted", [](const Entity& entity) { return entity.can_be_boosted; },
					[](Entity& entity, bool value) { entity.can_be_boosted = value; })
			.property(
					"get_entity_spawner_ref_on_spawn",
					[](const Entity& entity) { return entity.get_entity_spawner_ref_on_spawn; },
					[](Entity& entity, bool value) { entity.get_entity_spawner_ref_on_spawn = value; })
			.property("outline_material", &Entity::get_outline_material_params, &Entity::set_outline_material_params)
			.method("death_animation_finished", &Entity::death_animation_finished);
	// Makes the fields known that `set_unit_stats` looks up.
	register_stats_type();

	// The builder is kept in a variable because `layer_names` takes it by reference to add two
	// more properties.
	auto unit = db.register_class<Unit>();
	// Effectively write-only: reading gives an empty map, whatever stats the unit holds.
	unit.property(
			"stats", [](const Unit&) { return engine::VariantMap(); },
			[](Unit& target, const engine::VariantMap& fields) { set_unit_stats(target, fields); });
	unit.property(
			"mirror_sprite_with_movement", [](const Unit& u) { return u.mirror_sprite_with_movement; },
			[](Unit& u, bool value) { u.mirror_sprite_with_movement = value; });
	unit.property(
			"always_play_hurt_sound", [](const Unit& u) { return u.always_play_hurt_sound; },
			[](Unit& u, bool value) { u.always_play_hurt_sound = value; });
	unit.property(
			"can_burn", [](const Unit& u) { return u.can_burn; }, [](Unit& u, bool value) { u.can_burn = value; });
	layer_names(unit, "Unit");

	auto hitbox = db.register_class<Hitbox>();
	hitbox.property(
			"deals_damage", [](const Hitbox& h) { return h.deals_damage; },
			[](Hitbox& h, bool value) { h.deals_damage = value; });
	hitbox.property(
			"damage", [](const Hitbox& h) { return h.damage; }, [](Hitbox& h, int value) { h.damage = value; });
	layer_names(hitbox, "Hitbox");

	auto hurtbox = db.register_class<Hurtbox>();
	// Bound to the accessors rather than to a field, so a radius from a scene file takes the same
	// path as one set in code.
	hurtbox.property("radius", &Hurtbox::get_radius, &Hurtbox::set_radius);
	layer_names(hurtbox, "Hurtbox");

	// These classes are registered without properties of their own here; registration is enough
	// for files to name them.
	db.register_class<BurningParticles>();
	db.register_class<Behavior>();
	db.register_class<MovementBehavior>();
	db.register_class<AttackBehavior>();
	db.register_class<UnitEffectBehavior>();
	db.register_class<EnemyEffectBehavior>();
	db.register_class<PlayerEffectBehavior>();
	db.register_class<SceneEffectBehavior>();
	register_enemy_types();
	register_enemy_kinds();

	db.register_class<Player>();
	db.register_class<PlayerMovementBehavior>();
	db.register_class<WeaponsContainer>();
	auto attract = db.register_class<ItemAttractArea>();
	attract.property("radius", &ItemAttractArea::get_radius, &ItemAttractArea::set_radius);
	layer_names(attract, "ItemAttractArea");
	auto pickup = db.register_class<ItemPickupArea>();
	pickup.property("radius", &ItemPickupArea::get_radius, &ItemPickupArea::set_radius);
	layer_names(pickup, "ItemPickupArea");
	auto item = db.register_class<Item>();
	layer_names(item, "Item");
	// No layer properties are added for these two here, unlike for `Item` above and `GoldBag`
	// below.
	db.register_class<Gold>();
	db.register_class<Consumable>();
	auto bag = db.register_class<GoldBag>();
	layer_names(bag, "GoldBag");
	// The weapon kinds and combat nodes, after the units they hang from.
	register_combat_types();
}

} // namespace game
