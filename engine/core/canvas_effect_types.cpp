/*
 * Describes the particle emitter, animated sprite and tile grid to the class registry, so that
 * files can set their properties by name. Each entry pairs a getter with a setter; the getter's
 * return type picks the VariantCast that converts the value before the setter runs. The colour
 * ramp has no cast of its own, so it travels as a plain list and the two helpers here translate
 * it. register_core_types() runs this after its own classes.
 */
#include "engine/core/canvas_effect_types.h"

#include "engine/core/animated_sprite_2d.h"
#include "engine/core/class_db.h"
#include "engine/core/particles_2d.h"
#include "engine/core/tile_map.h"

namespace engine {

namespace {
// A ramp is written as a list of [offset, colour] pairs.
VariantList ramp_to_variant(const std::vector<ColorStop>& ramp) {
	VariantList list;
	for (const ColorStop& stop : ramp) {
		// The colour is written as "#" text whatever form it was read from: a stop read as [0.5,
		// [1, 0, 0]] keeps its offset but comes back with a string for its colour.
		list.push_back(VariantList{stop.offset, VariantCast<Color>::to(stop.color)});
	}
	return list;
}

// Builds the ramp in a local vector and hands it over only when every entry is good, so a failure
// leaves `out` untouched. An empty list succeeds and gives an empty ramp. Stops keep the order of
// the list; nothing here sorts them or limits their offsets.
bool ramp_from_variant(const VariantList& list, std::vector<ColorStop>& out) {
	std::vector<ColorStop> ramp;
	for (const Variant& entry : list) {
		// The order of these tests matters: the entry must be known to be a list before as_list(),
		// and to hold two items before the first is read.
		if (!entry.is_list() || entry.as_list().size() != 2 || !entry.as_list()[0].is_number()) {
			return false;
		}
		ColorStop stop;
		stop.offset = entry.as_list()[0].as_real();
		// Takes both colour forms, a hex string or a list of three or four numbers.
		if (!VariantCast<Color>::from(entry.as_list()[1], stop.color)) {
			return false;
		}
		ramp.push_back(stop);
	}
	out = std::move(ramp);
	return true;
}
} // namespace

void register_canvas_effect_types() {
	// Running this again does not double the entries, because registering a known class clears its
	// properties first.
	ClassDB& db = ClassDB::get();
	using P = Particles2D;
	// Properties given a member setter go through that method, while the lambdas write the field
	// directly. Since the getter decides the value type, `texture` travels as a path string and
	// its setter builds a new TextureRef from it.
	db.register_class<Particles2D>()
			.property("emitting", [](const P& p) { return p.emitting; }, &P::set_emitting)
			.property("amount", &P::get_amount, &P::set_amount)
			.property("lifetime", [](const P& p) { return p.lifetime; }, &P::set_lifetime)
			.property("one_shot", [](const P& p) { return p.one_shot; }, &P::set_one_shot)
			.property("explosiveness", [](const P& p) { return p.explosiveness; },
					[](P& p, double v) { p.explosiveness = v; })
			.property("lifetime_randomness", [](const P& p) { return p.lifetime_randomness; },
					[](P& p, double v) { p.lifetime_randomness = v; })
			.property("local_coords", [](const P& p) { return p.local_coords; }, [](P& p, bool v) { p.local_coords = v; })
			.property("texture", [](const P& p) { return p.texture.path(); },
					[](P& p, const std::string& path) { p.texture = TextureRef(path); })
			.property("direction", [](const P& p) { return p.direction; }, [](P& p, Vector2 v) { p.direction = v; })
			.property("spread", [](const P& p) { return p.spread; }, [](P& p, double v) { p.spread = v; })
			.property("initial_velocity_min", [](const P& p) { return p.initial_velocity_min; },
					[](P& p, double v) { p.initial_velocity_min = v; })
			.property("initial_velocity_max", [](const P& p) { return p.initial_velocity_max; },
					[](P& p, double v) { p.initial_velocity_max = v; })
			.property("gravity", [](const P& p) { return p.gravity; }, [](P& p, Vector2 v) { p.gravity = v; })
			.property("damping", [](const P& p) { return p.damping; }, [](P& p, double v) { p.damping = v; })
			.property("emission_radius", [](const P& p) { return p.emission_radius; },
					[](P& p, double v) { p.emission_radius = v; })
			.property("scale_amount_min", [](const P& p) { return p.scale_amount_min; },
					[](P& p, double v) { p.scale_amount_min = v; })
			.property("scale_amount_max", [](const P& p) { return p.scale_amount_max; },
					[](P& p, double v) { p.scale_amount_max = v; })
			.property("scale_end", [](const P& p) { return p.scale_end; }, [](P& p, double v) { p.scale_end = v; })
			.property("color", [](const P& p) { return p.color; }, [](P& p, Color v) { p.color = v; })
			.property(
					"color_ramp", [](const P& p) { return ramp_to_variant(p.color_ramp); },
					[](P& p, const VariantList& list) {
						// The cast before this setter only checks that the value is a list. A list
						// with a malformed stop therefore still counts as a successful set, and
						// the ramp ends up empty instead of keeping its earlier stops.
						if (!ramp_from_variant(list, p.color_ramp)) {
							p.color_ramp.clear();
						}
					});
	// Frames are set in code (or by a subclass that reads them from its scene).
	using A = AnimatedSprite2D;
	db.register_class<AnimatedSprite2D>()
			.property("centered", [](const A& a) { return a.centered; }, [](A& a, bool v) { a.centered = v; })
			.property("offset", [](const A& a) { return a.offset; }, [](A& a, Vector2 v) { a.offset = v; })
			.property("flip_h", [](const A& a) { return a.flip_h; }, [](A& a, bool v) { a.flip_h = v; })
			.property("flip_v", [](const A& a) { return a.flip_v; }, [](A& a, bool v) { a.flip_v = v; })
			.property("speed_scale", [](const A& a) { return a.speed_scale; }, [](A& a, double v) { a.speed_scale = v; });
	// A file gives the size as two numbers, such as [16, 16]; a list of another length is refused
	// before the setter runs.
	db.register_class<TileMap>().property(
			"cell_size", [](const TileMap& map) { return map.cell_size; },
			[](TileMap& map, Vector2 size) { map.cell_size = size; });
}

} // namespace engine
