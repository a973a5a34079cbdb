/*
 * Tells the engine's class database which view classes exist and which of their values a scene
 * file may set. Each property is a name with a getter and a setter, and most pairs read and write
 * a field directly. Scenes, textures and sounds appear as content paths: a scene is loaded as soon
 * as its property is set, while sound paths are only stored and are loaded when the node is set
 * up. The small helpers before the registration convert between these paths or lists and the
 * fields.
 */
#include "game/visual_effects/register_visual_effect_types.h"

#include "game/global/effects_manager.h"
#include "game/global/my_camera.h"
#include "game/global/my_tile_map.h"
#include "game/global/screenshaker.h"
#include "game/particles/gold_pickup_particles.h"
#include "game/particles/my_particles.h"
#include "game/particles/running_smoke.h"
#include "game/singletons/services.h"
#include "game/visual_effects/damage_vignette.h"
#include "game/visual_effects/flasher.h"
#include "game/visual_effects/floating_text.h"
#include "game/visual_effects/floating_text_manager.h"
#include "game/visual_effects/floating_text_manager_base.h"
#include "game/visual_effects/floating_text_manager_shop.h"
#include "game/visual_effects/hit_effect.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <memory>
#include <string>

namespace game {

namespace {
using engine::PackedScene;
using engine::Variant;
using engine::VariantList;
using SceneRef = std::shared_ptr<const PackedScene>;

// A scene named by a content path, read through the attached loader; null
// (with a log line) when it cannot be read.
SceneRef load_scene(const std::string& path, const char* owner) {
	// An empty path means "no scene" and is no error, so it gives null without a log line.
	if (path.empty()) {
		return nullptr;
	}
	engine::ResourceLoader* loader = Services::get().resource_loader();
	// A missing loader ends the same way as an unreadable file: null and one warning that names
	// the owner and the path.
	SceneRef scene = loader ? loader->load_as<PackedScene>(path) : nullptr;
	if (!scene) {
		engine::log_warning(std::string(owner) + ": cannot read the scene \"" + path + "\"");
	}
	return scene;
}

// Null gives an empty path, which `load_scene` turns back into null, so an unset scene survives
// being read and set again.
std::string path_of(const SceneRef& scene) { return scene ? scene->get_path() : std::string(); }

// Adds one property that is a path on the outside and a loaded scene inside. T is deduced from
// both the builder and the member pointer, so the field must be declared in the registered class
// itself, not in a base of it.
template <class T>
void scene_property(engine::ClassDB::Builder<T>& builder, const char* name, SceneRef T::*member, const char* owner) {
	// The setter stores whatever `load_scene` returns: a path that cannot be read replaces an
	// earlier scene with null, and the property then reads back as empty. `owner` is kept as a
	// bare pointer, so it must outlive the registration; the callers pass string literals.
	builder.property(
			name, [member](const T& object) { return path_of(object.*member); },
			[member, owner](T& object, const std::string& path) { object.*member = load_scene(path, owner); });
}

VariantList strings_to_list(const std::vector<std::string>& strings) {
	VariantList list;
	for (const std::string& s : strings) {
		list.push_back(s);
	}
	return list;
}

std::vector<std::string> list_to_strings(const VariantList& list) {
	std::vector<std::string> strings;
	for (const Variant& v : list) {
		// Entries of another type are dropped and the rest close up: "a", 5, "b" becomes "a", "b".
		// Use this only where an entry's position carries no meaning of its own.
		if (v.is_string()) {
			strings.push_back(v.as_string());
		}
	}
	return strings;
}
} // namespace

void register_visual_effect_types() {
	engine::ClassDB& db = engine::ClassDB::get();
	// The camera's setters store each number as given, with no clamping at this point.
	db.register_class<MyCamera>()
			.property("dynamic_camera_enabled", [](const MyCamera& c) { return c.dynamic_camera_enabled; },
					[](MyCamera& c, bool v) { c.dynamic_camera_enabled = v; })
			.property("move_speed_factor", [](const MyCamera& c) { return c.move_speed_factor; },
					[](MyCamera& c, double v) { c.move_speed_factor = v; })
			.property("zoomed_in_fraction", [](const MyCamera& c) { return c.zoomed_in_fraction; },
					[](MyCamera& c, double v) { c.zoomed_in_fraction = v; })
			.property("zoom_in_speed_factor", [](const MyCamera& c) { return c.zoom_in_speed_factor; },
					[](MyCamera& c, double v) { c.zoom_in_speed_factor = v; })
			.property("zoomed_out_margin", [](const MyCamera& c) { return c.zoomed_out_margin; },
					[](MyCamera& c, double v) { c.zoomed_out_margin = v; })
			.property("zoom_out_speed_factor", [](const MyCamera& c) { return c.zoom_out_speed_factor; },
					[](MyCamera& c, double v) { c.zoom_out_speed_factor = v; })
			.property("snap_duration_secs", [](const MyCamera& c) { return c.snap_duration_secs; },
					[](MyCamera& c, double v) { c.snap_duration_secs = v; });
	db.register_class<MyTileMap>()
			.property(
					"subtile_priorities",
					[](const MyTileMap& m) {
						VariantList list;
						for (int p : m.subtile_priorities) {
							list.push_back(static_cast<long long>(p));
						}
						return list;
					},
					[](MyTileMap& m, const VariantList& list) {
						// The list replaces the old priorities instead of adding to them, so
						// setting the property twice does not double the entries.
						m.subtile_priorities.clear();
						for (const Variant& v : list) {
							// An entry that is no number becomes 1 instead of being dropped, which
							// keeps the later entries at their index. Fractions are cut off: 3,
							// "x", 2.9 gives 3, 1, 2.
							m.subtile_priorities.push_back(v.is_number() ? static_cast<int>(v.as_real()) : 1);
						}
					})
			.property("sheet_size", [](const MyTileMap& m) { return m.sheet_size; },
					[](MyTileMap& m, engine::Vector2 v) { m.sheet_size = v; })
			.property("subtile_size", [](const MyTileMap& m) { return m.subtile_size; },
					[](MyTileMap& m, engine::Vector2 v) { m.subtile_size = v; });
	db.register_class<Screenshaker>();

	// The builder is kept in a variable because `scene_property` takes it by reference and adds
	// one property per call.
	auto effects = db.register_class<EffectsManager>();
	scene_property(effects, "heal_particles", &EffectsManager::heal_particles, "EffectsManager");
	scene_property(effects, "stats_boost_particles", &EffectsManager::stats_boost_particles, "EffectsManager");
	scene_property(effects, "speed_removed_particles", &EffectsManager::speed_removed_particles, "EffectsManager");
	scene_property(effects, "hit_particles", &EffectsManager::hit_particles, "EffectsManager");
	scene_property(effects, "directional_hit_particles", &EffectsManager::directional_hit_particles, "EffectsManager");
	scene_property(effects, "hit_effect", &EffectsManager::hit_effect, "EffectsManager");
	scene_property(effects, "gold_pickup_particles", &EffectsManager::gold_pickup_particles, "EffectsManager");

	db.register_class<MyParticles>();
	db.register_class<GoldPickupParticles>();
	db.register_class<RunningSmoke>().property(
			"take_background_color", [](const RunningSmoke& s) { return s.take_background_color; },
			[](RunningSmoke& s, bool v) { s.take_background_color = v; });
	// The property called "frames" fills `frame_textures`, not the sprite's own frames. HitEffect
	// builds its animation from that list and `speed` in `_ready`, so both have to be set before
	// then.
	db.register_class<HitEffect>()
			.property(
					"frames",
					[](const HitEffect& e) {
						VariantList list;
						for (const engine::TextureRef& t : e.frame_textures) {
							list.push_back(t.path());
						}
						return list;
					},
					[](HitEffect& e, const VariantList& list) {
						e.frame_textures.clear();
						// Going through `list_to_strings` means an entry that is no string adds no
						// frame, which makes the animation shorter.
						for (const std::string& path : list_to_strings(list)) {
							e.frame_textures.emplace_back(path);
						}
					})
			.property("speed", [](const HitEffect& e) { return e.speed; }, [](HitEffect& e, double v) { e.speed = v; });
	db.register_class<DamageVignette>()
			.property("reset_timer", [](const DamageVignette& v) { return v.reset_timer; },
					[](DamageVignette& v, int ticks) { v.reset_timer = ticks; })
			.property("active", [](const DamageVignette& v) { return v.active; },
					[](DamageVignette& v, bool on) { v.active = on; });
	// `node_paths` is replaced as a whole, and entries that are no strings are skipped.
	db.register_class<Flasher>()
			.property("node_paths", [](const Flasher& f) { return strings_to_list(f.node_paths); },
					[](Flasher& f, const VariantList& list) { f.node_paths = list_to_strings(list); })
			.property("hide_after_flash", [](const Flasher& f) { return f.hide_after_flash; },
					[](Flasher& f, bool v) { f.hide_after_flash = v; })
			.property("flash_count", [](const Flasher& f) { return f.flash_count; },
					[](Flasher& f, int v) { f.flash_count = v; });
	db.register_class<FloatingText>().property(
			"font_size", [](const FloatingText& t) { return t.font_size; },
			[](FloatingText& t, int size) {
				t.font_size = size;
				// Assigning `font_size` runs no code of its own, so the current scale is passed
				// through its setter again. The new size must be stored first, so that the setter
				// sees it; the scale itself keeps its value.
				t.set_text_scale(t.get_text_scale());
			});
	auto base = db.register_class<FloatingTextManagerBase>();
	scene_property(base, "floating_text", &FloatingTextManagerBase::floating_text, "FloatingTextManagerBase");
	base.property("direction", [](const FloatingTextManagerBase& m) { return m.direction; },
				[](FloatingTextManagerBase& m, engine::Vector2 v) { m.direction = v; })
			.property("duration", [](const FloatingTextManagerBase& m) { return m.duration; },
					[](FloatingTextManagerBase& m, double v) { m.duration = v; })
			.property("spread", [](const FloatingTextManagerBase& m) { return m.spread; },
					[](FloatingTextManagerBase& m, double v) { m.spread = v; })
			.property(
					"ignored_stats",
					[](const FloatingTextManagerBase& m) {
						// The set is copied into a vector first because `strings_to_list` takes a
						// vector; the keys come out in sorted order.
						return strings_to_list(std::vector<std::string>(m.ignored_stats.begin(), m.ignored_stats.end()));
					},
					[](FloatingTextManagerBase& m, const VariantList& list) {
						std::vector<std::string> keys = list_to_strings(list);
						// The set sorts the keys and drops duplicates, so "b", "a", "b" reads back
						// as "a", "b".
						m.ignored_stats = {keys.begin(), keys.end()};
					});
	using Base = FloatingTextManagerBase;
	using Paths = std::vector<std::string> Base::SoundPaths::*;
	// The four sound lists differ only in name and field, so the loop pairs each name with a
	// pointer to its field in SoundPaths. The first entry spells out the pair type and the others
	// take it from there.
	for (auto [name, member] : {std::pair<const char*, Paths>{"stat_pos_sounds", &Base::SoundPaths::stat_pos},
				 {"stat_neg_sounds", &Base::SoundPaths::stat_neg}, {"harvest_pos_sounds", &Base::SoundPaths::harvest_pos},
				 {"harvest_neg_sounds", &Base::SoundPaths::harvest_neg}}) {
		// These names match the manager's lists of loaded sounds, but the paths go to
		// `sound_paths`. The manager's `_ready` loads them, so a path set later has no effect on
		// the sounds. `member` is captured by value because the loop variable is gone when the
		// accessors run.
		base.property(
				name, [member](const Base& m) { return strings_to_list(m.sound_paths.*member); },
				[member](Base& m, const VariantList& list) { m.sound_paths.*member = list_to_strings(list); });
	}
	db.register_class<FloatingTextManager>();
	// As with the sound lists, "caught_sound" holds the path; the sound itself is loaded in the
	// shop manager's `_ready`.
	db.register_class<FloatingTextManagerShop>().property(
			"caught_sound", [](const FloatingTextManagerShop& m) { return m.caught_sound_path; },
			[](FloatingTextManagerShop& m, const std::string& path) { m.caught_sound_path = path; });
}

} // namespace game
