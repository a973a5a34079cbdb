// crowd_bench's arena with the game's own classes: 4 players circling, each
// carrying six weapons from their content scenes (knife, mace and wrench;
// pistol, crossbow and wand), N enemies of the game's enemy class following
// the nearest player, and 3N player projectiles kept in flight (the weapons'
// own, topped up through WeaponService::spawn_projectile). Every hit goes
// through the hitboxes, hurtboxes and the damage pipeline; a dead enemy is
// replaced by a new one at the edge of the map. Reports milliseconds per
// fixed-rate tick, hits and kills.
#include "game/entities/register_entity_types.h"
#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/movement_behaviors/movement_behavior.h"
#include "game/entities/units/unit/burning_particles.h"
#include "game/entities/units/unit/stats.h"
#include "game/overlap/collision_layers.h"
#include "game/overlap/hit_source.h"
#include "game/overlap/hitbox.h"
#include "game/overlap/hurtbox.h"
#include "game/projectiles/combat_nodes.h"
#include "game/projectiles/player_projectile.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/weapons/weapon.h"

#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/class_db.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/static_body_2d.h"
#include "engine/core/timer.h"

#include "clocks.h"
#include "content_dir.h"
#include "projectile_list.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::CollisionShape2D;
using engine::Node2D;
using engine::RandomNumberGenerator;
using engine::Shape2D;
using engine::Vector2;
namespace layers = game::collision_layers;

// Simulated seconds handed to each step. The time a step takes on the machine is measured apart,
// so a slow machine raises the reported milliseconds but leaves the step length alone. TIMED_TICKS
// steps of it make 5 simulated seconds.
constexpr double TICK = 1.0 / 60.0;
constexpr int TIMED_TICKS = 300;
constexpr double HALF_WORLD = 1000.0;
constexpr double EDGE = 950.0;

// Picks a point on the square outline at 950, 50 units inside the walls' inner faces. The first
// draw picks the sign, the second the place along the side, the third the axis: side -950 and
// along 300 give (-950, 300) or (300, -950). Adding or dropping a draw shifts all later draws of
// the shared generator, and with them the whole layout.
Vector2 edge_point(RandomNumberGenerator& rng) {
	const double side = rng.randi() % 2 == 0 ? -EDGE : EDGE;
	const double along = rng.randf_range(-EDGE, EDGE);
	return rng.randi() % 2 == 0 ? Vector2(side, along) : Vector2(along, side);
}

// A player: a unit that circles the centre, credited with its weapons' hits.
class Carrier final : public game::Unit, public game::HitSource {
	ENGINE_NODE(Carrier, game::Unit)
public:
	int index = 0;
	std::optional<int> get_hit_player_index() const override { return index; }

protected:
	void _physics_process(double) {
		const double tick = static_cast<double>(get_tree()->get_physics_frame());
		// The place follows from the frame number alone, so nothing else that moves a player lasts
		// past this call. At 0.01 radians a tick on radius 500 a player covers 5 units a tick, and
		// the 300 timed ticks turn it 3 radians, just under half a circle. The index term keeps
		// the four a quarter turn apart.
		set_position(Vector2::from_angle(tick * 0.01 + index * engine::PI / 2) * 500.0);
	}
};

// Heads for the nearest player.
class FollowNearest final : public game::MovementBehavior {
	ENGINE_NODE(FollowNearest, game::MovementBehavior)
public:
	// Keeps a reference to the caller's array, not a copy. The array must stay where it is while
	// the enemy moves, and all four entries must be set before the first get_movement(), which
	// dereferences each of them.
	explicit FollowNearest(const std::array<Carrier*, 4>& players) : _players(players) {}
	Vector2 get_movement() override {
		const Node2D* owner = get_parent_node();
		if (owner == nullptr) {
			return Vector2();
		}
		const Vector2 here = owner->get_position();
		double best = 1e300;
		for (const Carrier* player : _players) {
			const double d = here.distance_squared_to(player->get_position());
			// The strict comparison lets the lower index win a tie. The goal is stored as a side
			// effect, and get_target_position() returns the one found by the last get_movement().
			if (d < best) {
				best = d;
				_goal = player->get_position();
			}
		}
		// Returns the whole offset, not a unit vector: from (0, 0) to a player at (30, 40) the
		// squared distance 2500 exceeds 400 and the result is (30, 40). Within 20 units it is
		// zero, so the enemy asks for no movement.
		return best > 20.0 * 20.0 ? _goal - here : Vector2();
	}
	std::optional<Vector2> get_target_position() const override { return _goal; }

private:
	const std::array<Carrier*, 4>& _players;
	Vector2 _goal;
};

template <class U>
void add_unit_parts(U& unit, double hurtbox_radius, std::uint32_t hurtbox_mask) {
	auto& animation = unit.add_child(std::make_unique<Node2D>());
	animation.set_name("Animation");
	animation.add_child(std::make_unique<engine::Sprite2D>()).set_name("Sprite");
	auto& player = unit.add_child(std::make_unique<engine::AnimationPlayer>());
	player.set_name("AnimationPlayer");
	auto death = std::make_shared<engine::Animation>();
	death->set_length(0.2);
	// The only key sits at the very end of the animation, so death_animation_finished is called
	// 0.2 s, or 12 ticks, after the death starts playing.
	death->add_method_track(".").add_key(0.2, &game::Entity::death_animation_finished);
	player.add_animation("death", death);
	unit.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(16))).set_name("Collision");
	unit.add_child(std::make_unique<engine::Node>()).set_name("EffectBehaviors");
	auto& flash = unit.add_child(std::make_unique<engine::Timer>());
	flash.set_name("FlashTimer");
	flash.wait_time = 0.1;
	auto& hurtbox = unit.add_child(std::make_unique<game::Hurtbox>());
	hurtbox.set_name("Hurtbox");
	hurtbox.set_collision_layer(layers::ENEMIES);
	hurtbox.set_collision_mask(hurtbox_mask);
	hurtbox.set_monitorable(false);
	hurtbox.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(hurtbox_radius))).set_name("Collision");
	unit.add_child(std::make_unique<engine::Timer>()).set_name("BurningTimer");
	auto& particles = unit.add_child(std::make_unique<game::BurningParticles>());
	particles.set_name("BurningParticles");
	auto& spread = particles.add_child(std::make_unique<engine::Area2D>());
	spread.set_name("SpreadArea");
	spread.set_collision_layer(0);
	spread.set_collision_mask(layers::ENEMIES);
	spread.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(64))).set_name("Collision");
}

using bench::content_dir;

// The constructor builds the whole scene, and from then on the benchmark alternates tree.step()
// and top_up(). Signal handlers capture this and the enemies refer to players, so an Arena must
// stay at one address. Members are destroyed in reverse order, which lets services outlive the
// tree.
struct Arena {
	game::Services services;
	engine::SceneTree tree;
	engine::ResourceLoader loader{content_dir()};
	RandomNumberGenerator rng{12345};
	std::array<Carrier*, 4> players{};
	Node2D* world = nullptr;
	std::shared_ptr<game::Stats> enemy_stats = std::make_shared<game::Stats>();
	std::shared_ptr<game::RangedWeaponStats> top_up_stats = std::make_shared<game::RangedWeaponStats>();
	int projectile_target = 0;
	long long hits = 0;
	long long kills = 0;
	// Includes the constructor's first fill, so it does not start the timed ticks at zero.
	long long topped_up = 0;
	// The player projectiles under the world, followed as they enter and leave
	// the tree so that counting them does not walk every node of the arena.
	std::unique_ptr<bench::ProjectileList> projectiles;

	explicit Arena(int enemy_count) : projectile_target(3 * enemy_count) {
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		game::RunData::get().set_player_count(4, true);
		game::RunData::get().current_wave = 20;
		engine::PhysicsServer2D::of(tree);
		world = &tree.root().add_child(std::make_unique<Node2D>());
		world->set_name("Main");
		// Counts only direct children of world. Projectiles placed under another node would go
		// unseen, and top_up() would keep adding more.
		projectiles = std::make_unique<bench::ProjectileList>(tree, world);
		tree.set_current_scene(world);
		game::Services::get().attach_scene_tree(&tree);
		game::Services::get().attach_resource_loader(&loader);
		game::WeaponService::get().set_node_hooks(std::make_unique<game::CombatNodes>());

		const double thick = 100.0;
		// Each wall is 2 * (1000 + 100) = 2200 long, so neighbours overlap at the corners and
		// leave no gap. Centres at 1050 with a thickness of 100 put the inner faces exactly at
		// 1000.
		const double length = 2.0 * (HALF_WORLD + thick);
		const Vector2 walls[4][2] = {{{0, -HALF_WORLD - thick / 2}, {length, thick}},
				{{0, HALF_WORLD + thick / 2}, {length, thick}}, {{-HALF_WORLD - thick / 2, 0}, {thick, length}},
				{{HALF_WORLD + thick / 2, 0}, {thick, length}}};
		for (const auto& [center, size] : walls) {
			auto& wall = world->add_child(std::make_unique<engine::StaticBody2D>());
			wall.set_collision_layer(layers::OBSTACLES);
			wall.set_collision_mask(0);
			wall.set_position(center);
			wall.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle(size)));
		}

		auto player_stats = std::make_shared<game::Stats>();
		player_stats->health = 1000000;
		player_stats->health_increase_each_wave = 0.0;
		for (int i = 0; i < 4; ++i) {
			auto carrier = std::make_unique<Carrier>();
			carrier->index = i;
			carrier->stats = player_stats;
			carrier->set_collision_layer(layers::PLAYERS);
			carrier->set_collision_mask(0);
			add_unit_parts(*carrier, 16, 0);
			carrier->add_child(std::make_unique<game::MovementBehavior>()).set_name("MovementBehavior");
			Carrier& placed = world->add_child(std::move(carrier));
			// The same spot that _physics_process() computes for frame 0.
			placed.set_position(Vector2::from_angle(i * engine::PI / 2) * 500.0);
			placed.init(Vector2(-HALF_WORLD, -HALF_WORLD), Vector2(HALF_WORLD, HALF_WORLD));
			placed.init_current_stats();
			// All four entries are filled here before the first spawn_enemy(), because the
			// enemies' movement reads them.
			players[static_cast<std::size_t>(i)] = &placed;
			arm(placed);
		}

		enemy_stats->health = 40;
		// No growth per wave, so the 40 health stands although current_wave is 20. All enemies
		// share this one stats object.
		enemy_stats->health_increase_each_wave = 0.0;
		enemy_stats->speed = 100;
		enemy_stats->armor = 1;
		for (int i = 0; i < enemy_count; ++i) {
			spawn_enemy();
		}

		top_up_stats->damage = 6;
		top_up_stats->max_range = 700;
		top_up_stats->projectile_speed = 600;
		top_up_stats->scaling_stats = {};
		top_up();
	}

	~Arena() {
		// The list disconnects from the tree's signals when destroyed, so it has to go while the
		// tree is alive. Doing it here holds whatever the order of the members.
		projectiles.reset();
	}

	void arm(Carrier& carrier) {
		auto& container = carrier.add_child(std::make_unique<Node2D>());
		container.set_name("Weapons");
		const char* scenes[] = {"scenes/weapons/melee/weapon_knife.json", "scenes/weapons/melee/weapon_mace.json",
				"scenes/weapons/melee/weapon_wrench.json", "scenes/weapons/ranged/weapon_pistol.json",
				"scenes/weapons/ranged/weapon_crossbow.json", "scenes/weapons/ranged/weapon_wand.json"};
		for (int slot = 0; slot < 6; ++slot) {
			auto scene = loader.load_as<engine::PackedScene>(scenes[slot]);
			std::unique_ptr<game::Weapon> weapon = scene ? scene->instantiate_as<game::Weapon>() : nullptr;
			// A scene that fails to load or is not a weapon leaves its slot empty. The run goes on
			// with a lighter load, and the other weapons keep their slot numbers and places.
			if (!weapon) {
				continue;
			}
			std::shared_ptr<game::WeaponStats> stats;
			// The stats type follows from the slot number alone, so the first three paths in
			// scenes must stay the melee ones.
			if (slot < 3) {
				auto melee = std::make_shared<game::MeleeWeaponStats>();
				melee->damage = 12;
				melee->cooldown = 40;
				melee->max_range = 150;
				stats = melee;
			} else {
				auto ranged = std::make_shared<game::RangedWeaponStats>();
				ranged->damage = 8;
				ranged->cooldown = 30;
				ranged->max_range = 450;
				ranged->projectile_speed = 1500;
				ranged->piercing = 1;
				stats = ranged;
			}
			stats->scaling_stats = {};
			weapon->stats = stats;
			weapon->weapon_pos = slot;
			game::Weapon& placed = container.add_child(std::move(weapon));
			// Spaces the slots 60 degrees apart on a circle of radius 30: slot 0 at (30, 0), slot
			// 3 at (-30, 0).
			placed.attach(Vector2::from_angle(slot * engine::TAU / 6) * 30.0, 0.0);
		}
	}

	// Used both for the first crowd and for replacements. Stats, parts and movement are in place
	// before the enemy joins the world; position, init() and the signals follow.
	void spawn_enemy() {
		auto enemy = std::make_unique<game::Enemy>();
		enemy->stats = enemy_stats;
		enemy->set_collision_layer(layers::ENEMIES);
		// Players are not in the mask, so enemies are stopped by walls and by each other but not
		// by the players they chase.
		enemy->set_collision_mask(layers::OBSTACLES | layers::ENEMIES);
		add_unit_parts(*enemy, 20, layers::PLAYER_PROJECTILES);
		enemy->add_child(std::make_unique<FollowNearest>(players)).set_name("MovementBehavior");
		game::Enemy& placed = world->add_child(std::move(enemy));
		placed.set_position(edge_point(rng));
		placed.init(Vector2(-HALF_WORLD, -HALF_WORLD), Vector2(HALF_WORLD, HALF_WORLD));
		placed.init_current_stats();
		placed.took_damage.connect([this](game::Unit*, int, Vector2, double, bool, bool, bool, bool,
										   const game::TakeDamageArgs&, game::HitType) { ++hits; });
		placed.died.connect([this](game::Entity*, const game::Entity::DieArgs&) {
			++kills;
			// The death is signalled from within a tick, so the replacement is deferred instead of
			// adding a child to the world in the middle of that work.
			world->call_deferred([this] { spawn_enemy(); });
		});
	}

	// Fills the arena up to 3N player projectiles from random players in random directions.
	void top_up() {
		// Read once and then counted up locally, so the loop makes exactly the missing number:
		// with a target of 3000 and 2950 flying, 50 spawns. Spent projectiles still in the tree do
		// not count as flying. Above the target nothing is added or removed.
		int flying = projectiles->flying();
		game::WeaponService& service = game::WeaponService::get();
		for (; flying < projectile_target; ++flying) {
			Carrier* from = players[static_cast<std::size_t>(rng.randi_range(0, 3))];
			game::WeaponServiceSpawnProjectileArgs args;
			args.from_player_index = from->index;
			service.spawn_projectile(from->get_position(), *top_up_stats, rng.randf() * engine::TAU, from, args);
			++topped_up;
		}
	}
};

void BM_GameCrowd(benchmark::State& state) {
	const int enemy_count = static_cast<int>(state.range(0));
	Arena arena(enemy_count);
	double seconds = 0.0;
	double cpu_seconds = 0.0;
	for (auto _ : state) {
		const auto start = std::chrono::steady_clock::now();
		const double cpu_start = bench::cpu_seconds();
		for (int tick = 0; tick < TIMED_TICKS; ++tick) {
			arena.tree.step(TICK);
			// Inside the timed span, so the cost of counting and spawning is part of ms_per_tick.
			arena.top_up();
		}
		cpu_seconds += bench::cpu_seconds() - cpu_start;
		seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
	const double ticks = static_cast<double>(state.iterations()) * TIMED_TICKS;
	state.counters["ms_per_tick"] = seconds * 1000.0 / ticks;
	// Processor time: what the tick costs when the machine is shared.
	state.counters["cpu_ms_per_tick"] = cpu_seconds * 1000.0 / ticks;
	// Hits, kills and topped_up are totals for the arena's life, not per tick.
	state.counters["hits"] = static_cast<double>(arena.hits);
	state.counters["kills"] = static_cast<double>(arena.kills);
	state.counters["topped_up"] = static_cast<double>(arena.topped_up);
}

// One iteration per size, since the arena carries its state along: a second pass would start from
// an already played crowd.
BENCHMARK(BM_GameCrowd)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
