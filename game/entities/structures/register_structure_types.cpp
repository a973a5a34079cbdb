/*
 * Tells the class database which structure classes exist and which of their fields a scene may
 * set. Each property pairs a getter with a setter, and lists of paths go through `paths_of` and
 * `list_of` to turn variants into strings and back. Structure is registered ahead of Turret, and
 * Turret ahead of FlameTurret, Garden and BuilderTurret, which derive from it.
 */
#include "game/entities/structures/register_structure_types.h"

#include "game/entities/structures/builder_turret.h"
#include "game/entities/structures/flame_turret.h"
#include "game/entities/structures/garden.h"
#include "game/entities/structures/landmine.h"
#include "game/entities/structures/structure.h"
#include "game/entities/structures/turret.h"
#include "game/entities/structures/wandering_bot.h"
#include "game/overlap/collision_layer_properties.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/texture_ref.h"
#include "engine/core/variant.h"

#include <string>
#include <vector>

namespace game {

namespace {

// A scene's list of paths; entries that are no text are logged and left out.
std::vector<std::string> paths_of(const engine::VariantList& list, const std::string& owner) {
	// Skipping an entry closes the gap: in a list of four whose second entry is no text, the third
	// moves to index 1. Callers that read the list by position see the shift.
	std::vector<std::string> paths;
	for (const engine::Variant& value : list) {
		if (value.is_string()) {
			paths.push_back(value.as_string());
		} else {
			engine::log_warning(owner + ": a path in a list is no text; skipped");
		}
	}
	return paths;
}

// The inverse of `paths_of`, used by the getters; each path becomes one text variant, in the same
// order.
engine::VariantList list_of(const std::vector<std::string>& paths) {
	engine::VariantList list;
	for (const std::string& path : paths) {
		list.emplace_back(path);
	}
	return list;
}

} // namespace

void register_structure_types() {
	engine::ClassDB& db = engine::ClassDB::get();
	auto structure = db.register_class<Structure>();
	// Only the path is kept here; the scene behind it is loaded when a cursed structure becomes
	// ready.
	structure.property(
			"curse_particles", [](const Structure& s) { return s.curse_particles; },
			[](Structure& s, const std::string& path) { s.curse_particles = path; });
	// Read once in `Structure::_ready`, and only if the scene has no "death" animation, so a later
	// change has no effect on an animation already made.
	structure.property(
			"death_animation_length", [](const Structure& s) { return s.death_animation_length; },
			[](Structure& s, double value) { s.death_animation_length = value; });
	add_collision_layer_properties(structure, "Structure");

	auto turret = db.register_class<Turret>();
	turret.property(
			"max_turret_anim_speed", [](const Turret& t) { return t.max_turret_anim_speed; },
			[](Turret& t, double value) { t.max_turret_anim_speed = value; });
	turret.property(
			"shoot_animation_length", [](const Turret& t) { return t.shoot_animation_length; },
			[](Turret& t, double value) { t.shoot_animation_length = value; });
	turret.property(
			"shoot_key_time", [](const Turret& t) { return t.shoot_key_time; },
			[](Turret& t, double value) { t.shoot_key_time = value; });
	// An empty string means the settings pass; any other text is the complaint.
	turret.check([](const Turret& t) -> std::string {
		// Both ends are allowed: with an animation of 0.5 seconds, a key at 0 or 0.5 passes and
		// one at 0.6 is reported.
		if (t.shoot_key_time < 0.0 || t.shoot_key_time > t.shoot_animation_length) {
			return "Turret: shoot_key_time lies outside the shoot animation; it would never fire";
		}
		return "";
	});

	// These two add no scene settings of their own here.
	db.register_class<FlameTurret>();
	db.register_class<Garden>();

	db.register_class<WanderingBot>().property(
			"slow_sound", [](const WanderingBot& b) { return list_of(b.slow_sound); },
			[](WanderingBot& b, const engine::VariantList& list) { b.slow_sound = paths_of(list, "WanderingBot"); });

	auto landmine = db.register_class<Landmine>();
	// The scene stores a path while the mine holds a texture reference. `Landmine::is_pressed`
	// compares the sprite with this same reference, so the setting is both the look and the mark
	// of a pressed mine.
	landmine.property(
			"pressed_sprite", [](const Landmine& l) { return l.pressed_sprite.path(); },
			[](Landmine& l, const std::string& path) { l.pressed_sprite = engine::TextureRef(path); });
	landmine.property(
			"pressed_sounds", [](const Landmine& l) { return list_of(l.pressed_sounds); },
			[](Landmine& l, const engine::VariantList& list) { l.pressed_sounds = paths_of(list, "Landmine"); });

	auto builder = db.register_class<BuilderTurret>();
	builder.property(
			"turret_sprites",
			[](const BuilderTurret& b) {
				engine::VariantList list;
				for (const auto& texture : b.turret_sprites) {
					list.emplace_back(texture.path());
				}
				return list;
			},
			[](BuilderTurret& b, const engine::VariantList& list) {
				// Emptied first, so setting the property again replaces the sprites instead of
				// adding to them.
				b.turret_sprites.clear();
				// Order matters, since a sprite's index is the turret level it belongs to.
				for (const std::string& path : paths_of(list, "BuilderTurret")) {
					b.turret_sprites.emplace_back(path);
				}
			});
	builder.property(
			"upgrade_sounds", [](const BuilderTurret& b) { return list_of(b.upgrade_sounds); },
			[](BuilderTurret& b, const engine::VariantList& list) { b.upgrade_sounds = paths_of(list, "BuilderTurret"); });
}

} // namespace game
