// One late-wave frame of the real wave scene, drawn off-screen at 1920x1080
// with SDL's software renderer: the run at wave 18 with one player and its
// starting weapon, 1,000 enemies of the zone's kinds built from their scenes
// (dead ones replaced), 3,000 player projectiles kept in flight, 50
// materials on the floor, and both caps full: 100 graphical effects and 100
// floating texts alive. A frame is one fixed-rate tick, the frame update and
// the draw (the tree, the HUD and the interface overlays, read back so the
// software renderer has finished). Reports milliseconds of processor time
// per frame for the update (tick + frame update) and the draw apart.
// FRAME_BENCH_PNG=path writes the last frame drawn as a PNG.
#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/effect_behaviors/base_effect_behaviors.h"
#include "game/entities/units/player/player.h"
#include "game/global/effects_manager.h"
#include "game/global/entity_spawner.h"
#include "game/items/materials/item.h"
#include "game/main/main.h"
#include "game/main/register_main_types.h"
#include "game/main/start_wave_options.h"
#include "game/projectiles/combat_nodes.h"
#include "game/projectiles/player_projectile.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/singletons/zone_service.h"
#include "game/ui/menus/global/game_theme.h"
#include "game/visual_effects/floating_text_manager.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/texture_cache.h"
#include "engine/sdl/texture_pixels.h"
#include "engine/sdl/ui_painter.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"

#include "clocks.h"
#include "content_dir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector2;

// Each frame advances the simulation by this fixed step, however long the frame takes to compute,
// so a slow machine plays through the same game time as a fast one.
constexpr double TICK = 1.0 / 60.0;
constexpr int ENEMIES = 1000;
constexpr int PROJECTILES = 3000;
constexpr int MATERIALS = 50;
constexpr int WARM_UP_FRAMES = 30;
constexpr engine::PixelSize SCREEN{1920, 1080};

using bench::content_dir;

// Owns everything one run of the benchmark needs. Members are destroyed in reverse order of
// declaration, so keep this order: the painter goes before the renderer whose textures it points
// at, both go before the off-screen target they draw to, and the SDL context goes last. The raw
// pointers are borrowed views into the tree and own nothing.
struct LateWave {
	engine::SdlContext sdl{{.headless = true}};
	engine::ResourceLoader loader{content_dir()};
	engine::SceneTree tree;
	std::unique_ptr<game::Services> services;
	std::unique_ptr<engine::Offscreen> target;
	std::unique_ptr<engine::Renderer> renderer;
	std::unique_ptr<engine::UiPainter> painter;
	engine::Gui* gui = nullptr;
	game::Main* main = nullptr;
	game::EntitySpawner* spawner = nullptr;
	game::EffectsManager* effects = nullptr;
	game::FloatingTextManager* texts = nullptr;
	engine::Node* items = nullptr;
	engine::RandomNumberGenerator rng{4242};
	std::vector<std::shared_ptr<const engine::PackedScene>> kinds;
	std::shared_ptr<const engine::PackedScene> gold;
	game::RangedWeaponStats shot;
	// Stays false when the constructor returns early. The pointers above may then be null, so
	// check it before calling top_up, frame_update or draw.
	bool ready = false;

	// Builds in dependency order: types, services and catalogue first, then the drawing side, then
	// the run and its scene, and last the warm-up. A failure prints its reason and returns with
	// `ready` still false instead of throwing.
	LateWave() {
		game::register_game_types();
		services = std::make_unique<game::Services>();
		const game::ContentErrors errors = game::load_base_catalogue(*services, loader);
		if (errors.has_errors()) {
			std::fprintf(stderr, "frame_bench: %s\n", errors.to_text().c_str());
			return;
		}
		game::base_effect_behaviors::install(services->effect_behavior_service(), loader);
		services->weapon_service().set_node_hooks(std::make_unique<game::CombatNodes>());
		services->attach_resource_loader(&loader);
		services->attach_scene_tree(&tree);
		engine::PhysicsServer2D::of(tree);
		gui = &engine::Gui::install(tree, {.content_dir = content_dir(), .font_dir = {}, .viewport_size = {1920, 1080}});
		gui->set_default_theme(game::GameTheme::make(content_dir() + "/fonts"));
		target = engine::Offscreen::create(SCREEN);
		renderer = std::make_unique<engine::Renderer>(
				target->renderer(), engine::Renderer::Options{.content_dir = content_dir(), .logical_size = SCREEN});
		painter = std::make_unique<engine::UiPainter>(target->renderer(), &renderer->textures());
		renderer->add_item_drawer(painter->item_drawer());
		// The callback captures `this` and looks the renderer up at call time, so a LateWave must
		// stay at the address where it was built.
		services->utils().set_texture_size_source([this](const engine::TextureRef& texture) {
			const engine::PixelSize size = renderer->textures().get(texture).size;
			return Vector2(size.width, size.height);
		});
		// Seeding comes before the run and the scene are built, so that random draws made while
		// building them repeat too. The crowd's own placement uses the separate `rng` member,
		// which has its own fixed seed.
		engine::global_rng().seed(3);
		services->utils().seed_gameplay(3);
		services->utils().cosmetic_rng().seed(3); // the same frame, item for item, on every run
		game::DebugService::get().flags.custom_wave_duration = 100000.0; // the wave never ends here

		game::StartWaveOptions options;
		options.wave = 18;
		if (const std::string error = options.build_run(); !error.empty()) {
			std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
			return;
		}
		game::RunData::get().invulnerable = true;
		auto scene = loader.load_as<engine::PackedScene>("scenes/main.json");
		main = &tree.root().add_child(scene->instantiate_as<game::Main>());
		tree.set_current_scene(main);
		spawner = main->get_node<game::EntitySpawner>("EntitySpawner");
		effects = main->get_node<game::EffectsManager>("EffectsManager");
		texts = main->get_node<game::FloatingTextManager>("FloatingTextManager");
		items = main->get_node_or_null("Items");
		// A kind whose load gives null is left out, and the crowd is then drawn from the others.
		// Only an empty list makes the setup fail.
		for (const char* kind : {"slime", "charger", "spitter", "swarmer", "fly", "pursuer", "bruiser", "sniper"}) {
			if (auto made = loader.load_as<engine::PackedScene>(std::string("scenes/entities/enemies/") + kind + ".json")) {
				kinds.push_back(std::move(made));
			}
		}
		gold = loader.load_as<engine::PackedScene>("scenes/items/gold.json");
		shot.damage = 3;
		shot.max_range = 900;
		shot.projectile_speed = 500;
		shot.piercing = 0;
		shot.scaling_stats = {};
		// Tested before the warm-up because top_up dereferences these pointers without checks and
		// takes a remainder by kinds.size(), which must not be zero.
		ready = main && spawner && effects && texts && items && !kinds.empty() && gold;
		if (!ready) {
			std::fprintf(stderr, "frame_bench: the wave scene lacks its parts\n");
			return;
		}
		// One frame before the crowd comes: the invulnerable player's hurtbox is switched off late in it.
		frame_update();
		// The first pass spawns the whole crowd and later ones only replace losses. Thirty frames
		// are half a second of game time, and drawing them too keeps first-use costs out of the
		// measured frames.
		for (int i = 0; i < WARM_UP_FRAMES; ++i) {
			top_up();
			frame_update();
			draw();
		}
	}

	// Runs before any member is destroyed, so the scene leaves the tree while the services and the
	// renderer still exist. Only then do the services let go of the tree and the loader.
	~LateWave() {
		for (engine::Node* child : tree.root().get_children()) {
			tree.root().remove_child(*child);
		}
		if (services) {
			services->attach_scene_tree(nullptr);
			services->attach_resource_loader(nullptr);
		}
	}

	// May return null, so callers check the result.
	game::Unit* player() const {
		return main->get_players().empty() ? nullptr : main->get_players()[0].get();
	}

	// Keeps 64 px clear of each side: with a zone maximum of 2000, x runs from 64 to 1936. The
	// zone must be more than 128 px wide and high for the range to hold.
	Vector2 random_point() {
		const Vector2 max = game::ZoneService::get().current_zone_max_position;
		return {rng.randf_range(64.0, max.x - 64.0), rng.randf_range(64.0, max.y - 64.0)};
	}

	// Back to the crowd, the projectiles, the materials and both caps of a late wave.
	void top_up() {
		// References that no longer resolve and enemies already dead don't count. With 1000 listed
		// and 12 of them dead, alive is 988 and 12 are spawned.
		int alive = 0;
		for (const auto& ref : spawner->enemies) {
			if (const game::Entity* enemy = ref.get(); enemy && !enemy->dead) {
				++alive;
			}
		}
		for (; alive < ENEMIES; ++alive) {
			const auto& kind = kinds[static_cast<std::size_t>(rng.randi() % kinds.size())];
			spawner->spawn_entity(*kind, {random_point(), game::EntityType::ENEMY});
		}
		game::Unit* from = player();
		int flying = 0;
		// Counts only direct children of the main node, and skips shots already marked for
		// destruction though still in the tree.
		for (engine::Node* child : main->get_children()) {
			if (auto* projectile = dynamic_cast<game::PlayerProjectile*>(child); projectile && !projectile->to_be_destroyed) {
				++flying;
			}
		}
		game::WeaponService& weapons = game::WeaponService::get();
		// Without a player nothing is fired, and the loop ends at once.
		for (; flying < PROJECTILES && from; ++flying) {
			game::WeaponServiceSpawnProjectileArgs args;
			args.from_player_index = 0;
			// The radius is uniform, not the area, so shots bunch around the player: half start
			// within 350 px, a quarter of the disc.
			const Vector2 start = from->get_global_position() + Vector2::from_angle(rng.randf() * engine::TAU) * rng.randf_range(0.0, 700.0);
			weapons.spawn_projectile(start, shot, rng.randf() * engine::TAU, from, args);
		}
		int lying = 0;
		for (engine::Node* child : items->get_children()) {
			// An item queued for deletion is still a child until it is freed, so it is left out of
			// the count.
			if (auto* item = dynamic_cast<game::Item*>(child); item && !item->is_queued_for_deletion()) {
				++lying;
			}
		}
		for (; lying < MATERIALS; ++lying) {
			std::unique_ptr<game::Item> made = gold->instantiate_as<game::Item>();
			made->set_position(random_point());
			items->add_child(std::move(made));
		}
		const Vector2 centre = from ? from->get_global_position() : Vector2();
		// Ends when the count passes the cap or when play returns false, so a refused effect
		// cannot make it spin. The texts below follow the same pattern.
		while (effects->current_graphical_effects <= game::EffectsManager::MAX_GRAPHICAL_EFFECTS &&
				effects->play(effects->hit_particles, centre + Vector2(rng.randf_range(-900, 900), rng.randf_range(-500, 500)),
						Vector2(1, 0))) {
		}
		while (texts->current_nb_of_texts <= game::FloatingTextManagerBase::MAX_TEXTS &&
				texts->display(std::to_string(rng.randi() % 40 + 1),
						centre + Vector2(rng.randf_range(-900, 900), rng.randf_range(-500, 500)))) {
		}
	}

	void frame_update() {
		tree.physics_step(TICK);
		tree.process_frame(TICK);
	}

	// Overlays go on after the tree so that they cover it. The pixel is read last, and
	// DoNotOptimize keeps that read from being dropped.
	void draw() {
		renderer->draw_tree(tree);
		painter->draw_overlays(*gui);
		benchmark::DoNotOptimize(target->pixel(0, 0));
	}
};

void BM_LateWaveFrame(benchmark::State& state) {
	LateWave wave;
	if (!wave.ready) {
		state.SkipWithError("the late wave could not be built");
		return;
	}
	double update_seconds = 0.0;
	double draw_seconds = 0.0;
	double cpu_seconds = 0.0;
	for (auto _ : state) {
		state.PauseTiming();
		// Refilling is kept out of both the library's timer and the clocks below, so spawning
		// replacements is not charged to the frame.
		wave.top_up();
		state.ResumeTiming();
		// The processor clock is read outside the wall clock readings and spans update and draw
		// together. The split between the two comes from wall time.
		const double cpu_start = bench::cpu_seconds();
		const double start = bench::wall_seconds();
		wave.frame_update();
		const double updated = bench::wall_seconds();
		wave.draw();
		const double drawn = bench::wall_seconds();
		cpu_seconds += bench::cpu_seconds() - cpu_start;
		update_seconds += updated - start;
		draw_seconds += drawn - updated;
	}
	const double frames = static_cast<double>(state.iterations());
	// Seconds summed over all frames become milliseconds per frame: 2.4 s over 200 frames gives 12
	// ms.
	state.counters["update_ms"] = update_seconds * 1000.0 / frames;
	state.counters["draw_ms"] = draw_seconds * 1000.0 / frames;
	state.counters["frame_ms"] = (update_seconds + draw_seconds) * 1000.0 / frames;
	// Processor time over every thread: what the frame costs in all.
	state.counters["frame_cpu_ms"] = cpu_seconds * 1000.0 / frames;
	// Read after the last frame with no refill in between, so these counts can differ from the
	// targets. The enemy figure is the length of the list, which can include dead ones.
	state.counters["enemies"] = static_cast<double>(wave.spawner->enemies.size());
	state.counters["effects"] = wave.effects->current_graphical_effects;
	state.counters["texts"] = wave.texts->current_nb_of_texts;
	state.counters["batches"] = wave.renderer->stats().batches;
	// The software renderer's own copy of every picture's pixels (see TexturePixels).
	state.counters["kept_pixels_mb"] = static_cast<double>(engine::TexturePixels::kept_bytes()) / (1024.0 * 1024.0);
	// FRAME_BENCH_PNG=path keeps the last frame, to look at what was measured.
	if (const char* path = std::getenv("FRAME_BENCH_PNG")) {
		wave.target->save_png(path);
	}
}
// A fixed count stops the library from calling the function again with growing counts to find one,
// which would rebuild the whole wave each time.
BENCHMARK(BM_LateWaveFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
