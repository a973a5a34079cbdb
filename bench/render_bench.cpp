// Drawing cost of a crowded arena: thousands of sprites through the whole
// renderer (tree walk, sorting, batching) into an off-screen 1920x1080
// picture with SDL's software renderer, so it runs on any machine. A GPU
// renderer draws faster; the walk and batching costs are the same.
#include "engine/core/camera_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/material.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"
#include "engine/core/worker_pool.h"
#include "engine/core/y_sort.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/software_blitter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr const char* TEXTURES[] = {"art/test/hero.png", "art/test/crate.png", "art/test/tree.png"};

// `count` sprites spread over the screen under a y-sorted container;
// every `outline_every`-th one outlined (0: none).
struct Arena {
	engine::SdlContext sdl{{.headless = true}};
	std::unique_ptr<engine::Offscreen> target = engine::Offscreen::create({1920, 1080});
	engine::Renderer renderer{target->renderer(), {.content_dir = ARENA_SOURCE_CONTENT_DIR}};
	engine::SceneTree tree;

	Arena(int count, int outline_every, bool grouped_textures) {
		auto& units = tree.root().add_child(std::make_unique<engine::YSort>());
		auto outline = std::make_shared<engine::Material>();
		outline->outline_colors[0] = engine::Color::from_html("a30000");
		for (int i = 0; i < count; ++i) {
			auto& sprite = units.add_child(std::make_unique<engine::Sprite2D>());
			// Grouped: long runs of one texture, as a wave of one enemy kind gives.
			int kind = grouped_textures ? i * 3 / count : i % 3;
			sprite.texture = TEXTURES[kind];
			sprite.set_position({(i * 7919) % 1900 + 10.0, (i * 104729) % 1060 + 10.0});
			if (outline_every > 0 && i % outline_every == 0) {
				sprite.set_material(outline);
			}
		}
		auto& camera = tree.root().add_child(std::make_unique<engine::Camera2D>());
		camera.set_position({960, 540});
		camera.make_current();
	}
};

void BM_DrawSprites(benchmark::State& state) {
	Arena arena(static_cast<int>(state.range(0)), 0, state.range(1) != 0);
	for (auto _ : state) {
		arena.renderer.draw_tree(arena.tree);
		benchmark::DoNotOptimize(arena.target->pixel(0, 0));
	}
	state.counters["batches"] = arena.renderer.stats().batches;
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawSprites)->Args({5000, 1})->Args({5000, 0})->Unit(benchmark::kMillisecond);

// The same sprites, some mirrored, tinted and see-through, copied by
// SoftwareBlitter (1) or left to SDL's blitters (0).
void BM_DrawSpritesBlitter(benchmark::State& state) {
	Arena arena(5000, 0, true);
	int i = 0;
	for (engine::Node* unit : arena.tree.root().get_child(0)->get_children()) {
		auto* sprite = static_cast<engine::Sprite2D*>(unit);
		sprite->flip_h = i % 2 == 0;
		if (i % 5 == 0) {
			sprite->modulate = engine::Color(1.0, 0.6, 0.6, i % 10 == 0 ? 0.5 : 1.0);
		}
		++i;
	}
	engine::SoftwareBlitter::set_enabled(state.range(0) != 0);
	for (auto _ : state) {
		arena.renderer.draw_tree(arena.tree);
		benchmark::DoNotOptimize(arena.target->pixel(0, 0));
	}
	engine::SoftwareBlitter::set_enabled(true);
	state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_DrawSpritesBlitter)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same sprites drawn by the blitter on 1, 2, 4 or 8 threads.
void BM_DrawSpritesThreads(benchmark::State& state) {
	engine::WorkerPool::set_shared_thread_count(static_cast<int>(state.range(0)));
	Arena arena(5000, 0, true);
	for (auto _ : state) {
		arena.renderer.draw_tree(arena.tree);
		benchmark::DoNotOptimize(arena.target->pixel(0, 0));
	}
	engine::WorkerPool::set_shared_thread_count(0);
	state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_DrawSpritesThreads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawSpritesOneInTenOutlined(benchmark::State& state) {
	Arena arena(static_cast<int>(state.range(0)), 10, true);
	for (auto _ : state) {
		arena.renderer.draw_tree(arena.tree);
		benchmark::DoNotOptimize(arena.target->pixel(0, 0));
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawSpritesOneInTenOutlined)->Arg(5000)->Unit(benchmark::kMillisecond);

// The walk, sorting and batching alone: every sprite off screen is culled
// after its transform is known, so nothing reaches the pixels.
void BM_WalkAndCull(benchmark::State& state) {
	Arena arena(static_cast<int>(state.range(0)), 0, true);
	auto* camera = engine::Camera2D::get_current(arena.tree.root());
	camera->set_position({100000, 100000});
	for (auto _ : state) {
		arena.renderer.draw_tree(arena.tree);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkAndCull)->Arg(5000)->Unit(benchmark::kMillisecond);

// The walk over units built as the game's are: a y-sorted crowd of units,
// each a few drawn sprites among many nodes that draw nothing (collision
// shapes in areas, timers, behaviours), the parts of all units made in
// turn so one unit's nodes lie apart in memory, as they do after a wave of
// spawning. The camera looks away: what is measured is finding what to draw.
void BM_WalkUnitsWithParts(benchmark::State& state) {
	engine::SdlContext sdl{{.headless = true}};
	auto target = engine::Offscreen::create({1920, 1080});
	engine::Renderer renderer{target->renderer(), {.content_dir = ARENA_SOURCE_CONTENT_DIR}};
	engine::SceneTree tree;
	auto& units = tree.root().add_child(std::make_unique<engine::YSort>());
	const int count = static_cast<int>(state.range(0));
	std::vector<engine::Node2D*> made;
	for (int i = 0; i < count; ++i) {
		auto& unit = units.add_child(std::make_unique<engine::Node2D>());
		unit.set_position({(i * 7919) % 1900 + 10.0, (i * 104729) % 1060 + 10.0});
		made.push_back(&unit);
	}
	for (int part = 0; part < 6; ++part) {
		for (engine::Node2D* unit : made) {
			switch (part) {
			case 0: {
				auto& look = unit->add_child(std::make_unique<engine::Node2D>());
				look.add_child(std::make_unique<engine::Sprite2D>()).texture = TEXTURES[0];
				break;
			}
			case 1:
			case 2: {
				auto& area = unit->add_child(std::make_unique<engine::Node2D>());
				area.add_child(std::make_unique<engine::CollisionShape2D>());
				break;
			}
			case 3:
				unit->add_child(std::make_unique<engine::CollisionShape2D>());
				break;
			case 4:
				unit->add_child(std::make_unique<engine::Timer>());
				unit->add_child(std::make_unique<engine::Timer>());
				break;
			default:
				unit->add_child(std::make_unique<engine::Node>());
				unit->add_child(std::make_unique<engine::Node>());
				break;
			}
		}
	}
	auto& camera = tree.root().add_child(std::make_unique<engine::Camera2D>());
	camera.set_position({100000, 100000});
	camera.make_current();
	for (auto _ : state) {
		renderer.draw_tree(tree);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkUnitsWithParts)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
