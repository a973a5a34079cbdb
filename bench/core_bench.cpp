// Costs of the engine core the game pays every tick: signal emission and the
// fixed-rate walk over a large tree; and of the game's core records: a stat
// read through its three layers and an effect given and taken back.
#include "game/effects/effect.h"
#include "game/entities/register_entity_types.h"
#include "game/projectiles/combat_nodes.h"
#include "game/projectiles/player_projectile.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/camera_2d.h"
#include "engine/core/class_db.h"
#include "engine/core/node.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/core/worker_pool.h"

#include "content_dir.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class Counter : public engine::Node {
	ENGINE_NODE(Counter, engine::Node)
public:
	void hit(int amount) { total += amount; }
	long long total = 0;
};

void BM_SignalEmit(benchmark::State& state) {
	engine::Signal<int> hit;
	std::vector<std::unique_ptr<Counter>> receivers;
	for (int i = 0; i < state.range(0); ++i) {
		receivers.push_back(std::make_unique<Counter>());
		hit.connect(receivers.back().get(), &Counter::hit);
	}
	for (auto _ : state) {
		hit.emit(1);
	}
	benchmark::DoNotOptimize(receivers.front()->total);
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalEmit)->Arg(1)->Arg(8)->Arg(64);

void BM_SignalEmitLambda(benchmark::State& state) {
	engine::Signal<int> hit;
	long long total = 0;
	hit.connect([&total](int amount) { total += amount; });
	for (auto _ : state) {
		hit.emit(1);
	}
	benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SignalEmitLambda);

// A spawned body's wiring: a few signals each get a method or two and a
// callable, then the signals go with the body.
void BM_SignalConnectAndDrop(benchmark::State& state) {
	Counter receiver;
	long long total = 0;
	for (auto _ : state) {
		engine::Signal<int> hit;
		engine::Signal<> died;
		engine::Signal<int> healed;
		hit.connect(&receiver, &Counter::hit);
		hit.connect([&total](int amount) { total += amount; });
		died.connect(&receiver, [&total] { ++total; });
		healed.connect(&receiver, &Counter::hit);
		healed.connect(&receiver, &Counter::hit, engine::Connect::DEFAULT);
		healed.connect([&total](int amount) { total -= amount; });
		benchmark::DoNotOptimize(&hit);
		benchmark::DoNotOptimize(&died);
		benchmark::DoNotOptimize(&healed);
	}
	benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SignalConnectAndDrop);

// A node that asks for the fixed-rate callback and does nothing in it.
class Idler : public engine::Node {
	ENGINE_NODE(Idler, engine::Node)
protected:
	void _physics_process(double) {}
};

template <class NodeClass>
void BM_FixedTickIdleTree(benchmark::State& state) {
	engine::SceneTree tree;
	auto world = std::make_unique<engine::Node>();
	world->set_name("World");
	// Ten branches of a thousand, closer to a game's tree than one flat list.
	for (int branch = 0; branch < 10; ++branch) {
		auto group = std::make_unique<engine::Node>();
		for (int i = 0; i < state.range(0) / 10; ++i) {
			group->add_child(std::make_unique<NodeClass>());
		}
		world->add_child(std::move(group));
	}
	tree.root().add_child(std::move(world));
	tree.process_frame(1.0 / 60.0);
	for (auto _ : state) {
		tree.physics_step(1.0 / 60.0);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FixedTickIdleTree<engine::Node>)->Arg(10'000);
BENCHMARK(BM_FixedTickIdleTree<Idler>)->Arg(10'000);

// One stat read as the rules read it: the permanent, temporary and linked
// layers summed, with the key's case settled first.
void BM_StatReadThreeLayers(benchmark::State& state) {
	game::Services& services = game::Services::reset_for_tests();
	services.run_data().reset();
	services.run_data().add_stat("stat_armor", 3, 0);
	services.temp_stats().add_stat("stat_armor", 2, 0);
	services.linked_stats().add_stat("stat_armor", 1, 0);
	const game::Utils& utils = game::Utils::get();
	double total = 0.0;
	for (auto _ : state) {
		total += utils.get_stat("stat_armor", 0);
	}
	benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_StatReadThreeLayers);

// A stat effect given to a player and taken back: the cost of every item
// bought and sold.
void BM_EffectApplyUnapply(benchmark::State& state) {
	game::Services::reset_for_tests().run_data().reset();
	game::Effect effect;
	effect.key = "stat_armor";
	effect.value = 2;
	for (auto _ : state) {
		effect.apply(0);
		effect.unapply(0);
	}
	benchmark::DoNotOptimize(game::RunData::get().get_stat("stat_armor", 0));
	state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EffectApplyUnapply);

// A small scene made from a file, the way shots and enemies are: a 2D root
// with a timer, a notifier and an idle animation.
constexpr const char* SHOT_SCENE = R"({"type": "PackedScene", "root": {"class": "Node2D", "name": "Shot",
	"groups": ["shots"], "children": [
		{"class": "Node2D", "name": "Body", "children": [{"class": "Node2D", "name": "Sprite"}]},
		{"class": "Timer", "name": "DestroyTimer", "properties": {"wait_time": 1.0, "one_shot": true}},
		{"class": "VisibleOnScreenNotifier2D", "name": "VisibleOnScreenNotifier2D"},
		{"class": "AnimationPlayer", "name": "AnimationPlayer", "properties": {"autoplay": "idle", "animations": {
			"idle": {"length": 1.0, "loop": true, "tracks": [
				{"path": "Body", "property": "scale", "keys": [[0, [1, 1]], [0.5, [1.06, 0.94]], [1.0, [1, 1]]]}]}}}}]}})";

// The scene's file in a folder of its own, loaded once.
struct ShotScene {
	std::filesystem::path dir = std::filesystem::temp_directory_path() /
			("core_bench_" + std::to_string(static_cast<long long>(::getpid())));
	std::shared_ptr<engine::PackedScene> scene;
	ShotScene() {
		engine::register_core_types();
		std::filesystem::create_directories(dir);
		std::ofstream(dir / "shot.json") << SHOT_SCENE;
		engine::ResourceLoader loader(dir);
		scene = loader.load_as<engine::PackedScene>("shot.json");
	}
	~ShotScene() {
		std::error_code ignored;
		std::filesystem::remove_all(dir, ignored);
	}
};

// A tree holding `count` shots under one container between two others, and a camera.
struct ShotTree {
	engine::SceneTree tree;
	engine::Node2D* shots = nullptr;
	ShotTree(const engine::PackedScene& scene, int count) {
		auto& main = tree.root().add_child(std::make_unique<engine::Node2D>());
		main.add_child(std::make_unique<engine::Node2D>());
		shots = &main.add_child(std::make_unique<engine::Node2D>());
		main.add_child(std::make_unique<engine::Node2D>());
		main.add_child(std::make_unique<engine::Camera2D>()).make_current();
		for (int i = 0; i < count; ++i) {
			auto shot = scene.instantiate_as<engine::Node2D>();
			shot->set_position({static_cast<double>(i % 100) * 40.0, static_cast<double>(i / 100) * 40.0});
			shots->add_child(std::move(shot));
		}
		tree.step(1.0 / 60.0);
	}
};

// A tick's turnover: a hundred shots made and a hundred of the oldest freed,
// among three thousand; the tick's passes run too.
void BM_ShotsMadeAndFreed(benchmark::State& state) {
	ShotScene shot;
	ShotTree world(*shot.scene, 3000);
	for (auto _ : state) {
		for (int i = 0; i < 100; ++i) {
			world.shots->get_child(i)->queue_free();
			world.shots->add_child(shot.scene->instantiate_as<engine::Node2D>());
		}
		world.tree.step(1.0 / 60.0);
	}
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ShotsMadeAndFreed);

// A tick of a steady crowd: every shot's idle animation and notifier, and
// the walk over the rest.
void BM_ShotsIdleTick(benchmark::State& state) {
	ShotScene shot;
	ShotTree world(*shot.scene, static_cast<int>(state.range(0)));
	for (auto _ : state) {
		world.tree.step(1.0 / 60.0);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShotsIdleTick)->Arg(3000);

// A tick's turnover of the game's own bullets: three thousand fly in the
// wave scene; every tick the hundred oldest are spent and a hundred more are
// fired through WeaponService from the same weapon record.
void BM_ShotsBulletsFiredAndSpent(benchmark::State& state) {
	game::Services services;
	engine::SceneTree tree;
	engine::ResourceLoader loader(bench::content_dir());
	engine::register_core_types();
	engine::register_physics_types();
	game::register_entity_types();
	engine::PhysicsServer2D::of(tree);
	auto& world = tree.root().add_child(std::make_unique<engine::Node2D>());
	world.set_name("Main");
	tree.set_current_scene(&world);
	game::Services::get().attach_scene_tree(&tree);
	game::Services::get().attach_resource_loader(&loader);
	game::WeaponService& weapons = game::WeaponService::get();
	weapons.set_node_hooks(std::make_unique<game::CombatNodes>());
	auto& camera = world.add_child(std::make_unique<engine::Camera2D>());
	camera.make_current();

	game::RangedWeaponStats stats;
	stats.damage = 3;
	stats.max_range = 100000;
	stats.projectile_speed = 60;
	stats.scaling_stats = {{"stat_ranged_damage", 1.0}};
	stats.shooting_sounds = {"sounds/weapons/pistol_shot_1.wav", "sounds/weapons/pistol_shot_2.wav"};
	engine::RandomNumberGenerator rng(7);
	std::deque<engine::NodeRef<game::PlayerProjectile>> flying;
	const auto fire = [&] {
		game::WeaponServiceSpawnProjectileArgs args;
		engine::Node* made = weapons.spawn_projectile(
				engine::Vector2(rng.randf_range(-400.0, 400.0), rng.randf_range(-300.0, 300.0)), stats,
				rng.randf() * 6.283185307179586, nullptr, args);
		flying.emplace_back(dynamic_cast<game::PlayerProjectile*>(made));
	};
	for (int i = 0; i < 3000; ++i) {
		fire();
	}
	tree.step(1.0 / 60.0);
	for (auto _ : state) {
		for (int i = 0; i < 100; ++i) {
			if (game::PlayerProjectile* oldest = flying.front().get()) {
				oldest->set_to_be_destroyed();
			}
			flying.pop_front();
			fire();
		}
		tree.step(1.0 / 60.0);
	}
	state.SetItemsProcessed(state.iterations() * 100);
	weapons.set_node_hooks(nullptr);
	game::Services::get().attach_scene_tree(nullptr);
	game::Services::get().attach_resource_loader(nullptr);
}
BENCHMARK(BM_ShotsBulletsFiredAndSpent)->Unit(benchmark::kMicrosecond);

// What one parallel loop costs beyond its work: waking the workers, handing
// out chunks and waiting for the last. Arg: threads.
void BM_WorkerPoolLoop(benchmark::State& state) {
	engine::WorkerPool pool(static_cast<int>(state.range(0)));
	std::vector<float> values(4096, 1.0f);
	for (auto _ : state) {
		pool.for_ranges(values.size(), 256, [&](std::size_t begin, std::size_t end) {
			for (std::size_t i = begin; i < end; ++i) {
				values[i] = values[i] * 0.5f + 1.0f;
			}
		});
		benchmark::DoNotOptimize(values.data());
	}
}
BENCHMARK(BM_WorkerPoolLoop)->Arg(1)->Arg(4)->Arg(8);

} // namespace
