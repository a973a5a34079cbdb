// Whole runs of the real wave scene, played by the run simulation's bot over
// the base zone and catalogue, headless.
//
// BM_WholeRun: the 20 waves at the zone's own wave durations, seed 1, the
// players invulnerable so every wave is played; reports the wall time, the
// ticks, and the mean and worst tick.
//
// BM_Wave20Crowd: wave 20's scene (Main, loot, texts, the HUD's nodes, the
// bot steering), held at 1,000 enemies and 3,000 player projectiles: the
// enemies, of the wave's own kinds, are forced in through the entity spawner
// (its cap raised, the wave's own groups left out, so no boss ends the wave),
// the projectiles through WeaponService::spawn_projectile from player 1. Reports the mean and worst tick while held, and the
// turnover: enemies and projectiles brought in per tick to hold the counts.
#include "game/entities/units/unit/unit.h"
#include "game/global/entity_spawner.h"
#include "game/main/headless_arena.h"
#include "game/main/main.h"
#include "game/main/run_simulation.h"
#include "game/projectiles/player_projectile.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/singletons/zone_service.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_unit_data.h"

#include "engine/core/math.h"
#include "engine/core/packed_scene.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"

#include "projectile_list.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "clocks.h"

namespace {

using game::RunSimulation;
using Clock = std::chrono::steady_clock;

constexpr int CROWD_ENEMIES = 1000;
constexpr int CROWD_PROJECTILES = 3000;
constexpr int CROWD_SETTLE_TICKS = 10;
constexpr int CROWD_WARM_UP_TICKS = 120;
constexpr double CROWD_MIN_DISTANCE = 200.0; // from player 1, as the spawner keeps them
constexpr int CROWD_TIMED_TICKS = 300;
constexpr int LAST_WAVE = 20;

// Fresh services with the debug switches of a benchmark run, and the arena.
struct Bench {
	game::Services services;
	std::unique_ptr<game::HeadlessArena> arena;

	std::filesystem::path save_dir;

	Bench() {
		game::DebugService::get().flags.invulnerable = true;
		arena = std::make_unique<game::HeadlessArena>(ARENA_SOURCE_CONTENT_DIR);
		// The won run's records go to a folder of the benchmark's own.
		save_dir = std::filesystem::temp_directory_path() /
				("arena-run-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
		game::ProgressData::get().start_up(save_dir);
	}
	~Bench() {
		arena.reset();
		std::error_code ignored;
		std::filesystem::remove_all(save_dir, ignored);
	}
};

// Wall time per tick; with `with_cpu`, the processor time of every thread too (a
// system call on each side of the tick, so left out of the long run).
struct TickTimes {
	bool with_cpu = false;
	double total = 0.0;
	double worst = 0.0;
	double cpu_total = 0.0;
	double cpu_worst = 0.0;
	long long count = 0;

	template <class F>
	void time(F&& tick) {
		const Clock::time_point start = Clock::now();
		const double cpu_start = with_cpu ? bench::cpu_seconds() : 0.0;
		tick();
		const double cpu = with_cpu ? bench::cpu_seconds() - cpu_start : 0.0;
		const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
		total += seconds;
		worst = std::max(worst, seconds);
		cpu_total += cpu;
		cpu_worst = std::max(cpu_worst, cpu);
		++count;
	}
	void report(benchmark::State& state) const {
		const double ticks = count > 0 ? static_cast<double>(count) : 1.0;
		state.counters["ticks"] = static_cast<double>(count);
		state.counters["mean_tick_ms"] = total * 1000.0 / ticks;
		state.counters["worst_tick_ms"] = worst * 1000.0;
		if (with_cpu) {
			state.counters["mean_tick_cpu_ms"] = cpu_total * 1000.0 / ticks;
			state.counters["worst_tick_cpu_ms"] = cpu_worst * 1000.0;
		}
	}
};

void BM_WholeRun(benchmark::State& state) {
	for (auto _ : state) {
		Bench bench;
		RunSimulation::Options options;
		options.track_nodes = false;
		RunSimulation simulation(bench.arena->tree(), bench.arena->input(), options);
		TickTimes times;
		const Clock::time_point start = Clock::now();
		if (simulation.start()) {
			bool going = true;
			while (going) {
				times.time([&] { going = simulation.step(); });
			}
		}
		const double wall = std::chrono::duration<double>(Clock::now() - start).count();
		const RunSimulation::Result& result = simulation.result();
		state.counters["wall_s"] = wall;
		state.counters["waves"] = static_cast<double>(result.waves.size());
		state.counters["won"] = result.outcome == RunSimulation::Ending::WON ? 1.0 : 0.0;
		times.report(state);
		if (!result.error.empty()) {
			state.SkipWithError(result.error.c_str());
		}
	}
}

// Keeps wave 20 at the crowd's size: enemies of the wave's kinds at random
// places of the map, projectiles from player 1 in random directions.
//
// Player projectiles are children of the wave scene (WeaponService spawns them
// there), so the list follows that node's children.
class Crowd {
public:
	Crowd(RunSimulation& simulation, engine::SceneTree& tree)
		: _simulation(simulation), _projectiles(tree, simulation.current_wave()) {
		_rng.seed(20);
		_projectile->damage = 3;
		_projectile->max_range = 800;
		_projectile->projectile_speed = 700;
		_projectile->scaling_stats = {};
		const auto wave = game::ZoneService::get().get_wave_data(game::RunData::get().current_zone, LAST_WAVE);
		if (!wave) {
			return;
		}
		for (const auto& group : wave->groups_data) {
			if (!group || group->is_boss || group->is_neutral) {
				continue;
			}
			for (const auto& unit : group->wave_units_data) {
				engine::ResourceLoader* loader = game::Services::get().resource_loader();
				auto scene = unit && loader ? loader->load_as<engine::PackedScene>(unit->unit_scene) : nullptr;
				if (scene) {
					_scenes.push_back(scene);
				}
			}
		}
	}

	Crowd(const Crowd&) = delete;
	Crowd& operator=(const Crowd&) = delete;

	bool ready() const { return !_scenes.empty(); }

	// Bodies brought in to keep the counts up: the crowd's turnover.
	long long enemies_added = 0;
	long long projectiles_added = 0;

	void hold() {
		game::Main* main = _simulation.current_wave();
		auto* spawner = main ? main->get_node<game::EntitySpawner>("EntitySpawner") : nullptr;
		if (!spawner || main->get_players().empty()) {
			return;
		}
		const engine::Rect2 zone = game::ZoneService::get().get_current_zone_rect();
		std::size_t live = 0;
		spawner->for_each_enemy(false, [&live](const game::Entity*) { ++live; });
		game::Unit* player = main->get_players().front().get();
		if (!player) {
			return;
		}
		const engine::Vector2 player_at = player->get_global_position();
		for (auto count = live; count < static_cast<std::size_t>(CROWD_ENEMIES); ++count) {
			const auto& scene = _scenes[_rng.randi() % _scenes.size()];
			engine::Vector2 at;
			do {
				at = engine::Vector2(
						zone.position.x + _rng.randf() * zone.size.x, zone.position.y + _rng.randf() * zone.size.y);
			} while (at.distance_squared_to(player_at) < CROWD_MIN_DISTANCE * CROWD_MIN_DISTANCE);
			spawner->spawn_entity(*scene, game::SpawnEntityArgs(at, game::EntityType::ENEMY));
			++enemies_added;
		}
		int flying = projectiles();
		game::WeaponService& weapons = game::WeaponService::get();
		for (; flying < CROWD_PROJECTILES; ++flying) {
			game::WeaponServiceSpawnProjectileArgs args;
			args.from_player_index = 0;
			weapons.spawn_projectile(player->get_global_position(), *_projectile, _rng.randf() * engine::TAU, player, args);
			++projectiles_added;
		}
	}

	int enemies() const {
		game::Main* main = _simulation.current_wave();
		auto* spawner = main ? main->get_node<game::EntitySpawner>("EntitySpawner") : nullptr;
		return spawner ? static_cast<int>(spawner->get_all_enemies(false).size()) : 0;
	}
	int projectiles() const { return _projectiles.flying(); }

private:
	RunSimulation& _simulation;
	bench::ProjectileList _projectiles;
	engine::RandomNumberGenerator _rng;
	std::shared_ptr<game::RangedWeaponStats> _projectile = std::make_shared<game::RangedWeaponStats>();
	std::vector<std::shared_ptr<const engine::PackedScene>> _scenes;
};

void BM_Wave20Crowd(benchmark::State& state) {
	for (auto _ : state) {
		Bench bench;
		// Long enough to stay in the wave, with room for the whole crowd; the
		// wave's own groups stay out, so no boss falls and ends it.
		game::DebugFlags& debug = game::DebugService::get().flags;
		debug.custom_wave_duration = 600.0;
		debug.no_enemies = true;
		if (auto wave = game::ZoneService::get().get_wave_data(0, LAST_WAVE)) {
			wave->max_enemies = CROWD_ENEMIES * 2;
		}
		RunSimulation::Options options;
		options.start_wave = LAST_WAVE;
		options.track_nodes = false;
		RunSimulation simulation(bench.arena->tree(), bench.arena->input(), options);
		if (!simulation.start()) {
			state.SkipWithError(simulation.result().error.c_str());
			return;
		}
		Crowd crowd(simulation, bench.arena->tree());
		if (!crowd.ready()) {
			state.SkipWithError("wave 20 has no enemy kinds");
			return;
		}
		// The scene settles first (the players' switches take effect at the end of a tick).
		for (int tick = 0; tick < CROWD_SETTLE_TICKS; ++tick) {
			simulation.step();
		}
		for (int tick = 0; tick < CROWD_WARM_UP_TICKS; ++tick) {
			crowd.hold();
			simulation.step();
		}
		TickTimes times;
		times.with_cpu = true;
		crowd.enemies_added = 0;
		crowd.projectiles_added = 0;
		for (int tick = 0; tick < CROWD_TIMED_TICKS && !simulation.finished(); ++tick) {
			crowd.hold();
			times.time([&] { simulation.step(); });
		}
		times.report(state);
		state.counters["enemies"] = crowd.enemies();
		state.counters["projectiles"] = crowd.projectiles();
		const double ticks = std::max<double>(1.0, static_cast<double>(times.count));
		state.counters["enemies_in_per_tick"] = static_cast<double>(crowd.enemies_added) / ticks;
		state.counters["projectiles_in_per_tick"] = static_cast<double>(crowd.projectiles_added) / ticks;
	}
}

} // namespace

BENCHMARK(BM_WholeRun)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wave20Crowd)->Iterations(1)->Unit(benchmark::kMillisecond);
