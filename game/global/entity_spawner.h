#pragma once

#include "game/entities/entity.h"
#include "game/entities/entity_type.h"
#include "game/global/direction.h"
#include "game/global/ref_list.h"
#include "game/global/spawn_entity_args.h"

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class PackedScene;
class Timer;
} // namespace engine

namespace game {

class Enemy;
class EntityBirth;
class Unit;
class WaveData;
class WaveGroupData;
class WaveUnitData;

// The one object of the wave scene that brings bodies into the arena and
// keeps the lists of what lives there. `init` places the players, chooses
// each player's structures under the turret limit and fills a pool of birth
// markers. During the wave, spawn groups from the wave manager become queued
// requests placed away from the players; the queues drain at a fixed pace
// (newest request first) into birth markers, and a marker that runs out
// becomes an enemy, boss, tree or structure. Structures come on a one-second
// timer; the enemy and structure counts stay under their caps.
// `clean_up_room` kills everything at once; from then on the spawner only
// answers queries.
//
// Bodies and markers are children of the two containers `init` is given,
// not of the spawner. Its scene has the child timer `StructureTimer`
// (one second; made when missing).
class EntitySpawner final : public engine::Node {
	ENGINE_NODE(EntitySpawner, engine::Node)
public:
	using SpawnEntityArgs = game::SpawnEntityArgs;
	using PlayerList = Entity::PlayerList;

	static constexpr int MAX_STRUCTURES = 100;
	static constexpr int INITIAL_MIN_DIST_FROM_PLAYER = 300;
	static constexpr int MIN_DIST_FROM_PLAYER = 25;
	static constexpr int DIST_STEP = 5;
	static constexpr int SPAWN_DELAY = 3;
	static constexpr int QUEUE_LIMIT = 100;
	static constexpr int BIRTH_POOL_SIZE = 50;
	static constexpr int MAX_PLAYERS = 4;
	static constexpr engine::Vector2 POOL_POSITION{-1000.0, -1000.0};
	static constexpr engine::Color STRUCTURE_BIRTH_COLOR{0.39, 0.58, 0.93};
	static constexpr engine::Color ENEMY_BIRTH_COLOR{1.0, 0.2157, 0.2157}; // "#ff3737"

	// One body waiting to be born; the newest of a queue comes first.
	struct SpawnRequest {
		EntityType type = EntityType::ENEMY;
		std::shared_ptr<const engine::PackedScene> scene;
		engine::Vector2 position;
		engine::Variant data;          // a structure's effect, or null
		engine::NodeRef<Unit> source;  // the body that summoned it
		int charmed_by = -1;           // the charming player, -1: none
	};

	engine::Signal<std::shared_ptr<const PlayerList>> players_spawned;
	engine::Signal<Entity*> enemy_spawned; // enemies and bosses
	engine::Signal<Entity*> neutral_spawned;
	engine::Signal<Entity*> structure_spawned;
	engine::Signal<int, int> enemy_number_updated; // enemies alive, markers counting

	// Scene settings.
	std::shared_ptr<const engine::PackedScene> player_scene;
	std::shared_ptr<const engine::PackedScene> entity_birth_scene; // none: a plain marker

	// State, read by the wave's rules and tests.
	int cur_spawn_delay = 0;
	std::vector<engine::NodeRef<EntityBirth>> births;
	std::vector<engine::NodeRef<EntityBirth>> available_births;
	RefList<Entity> enemies;
	RefList<Entity> bosses;
	RefList<Entity> neutrals;
	RefList<Entity> structures;
	std::vector<SpawnRequest> queue_to_spawn;
	std::vector<SpawnRequest> queue_to_spawn_trees;
	std::vector<SpawnRequest> queue_to_spawn_summons;
	std::vector<SpawnRequest> queue_to_spawn_bosses;
	std::array<std::vector<SpawnRequest>, MAX_PLAYERS> queues_to_spawn_structures;
	int enemies_removed_for_perf = 0;
	RefList<Entity> enemies_to_remove_in_priority;
	RefList<Entity> charmed_enemies;

	EntitySpawner();
	~EntitySpawner() override;

	// Places the players (sending `players_spawned` before it returns) and fills the marker pool.
	void init(engine::Node& entities_container, engine::Node& births_container, engine::Vector2 zone_min_pos,
			engine::Vector2 zone_max_pos, std::shared_ptr<WaveData> current_wave_data, engine::Timer& wave_timer);
	// Queues one spawn group (the wave manager's signal).
	void on_group_spawn_timing_reached(std::shared_ptr<WaveGroupData> group_data);
	// Starts a marker for the newest request of `queue`; nothing on an empty queue or while cleaning up.
	void spawn(std::vector<SpawnRequest>& queue, int player_index = -1);

	EntityBirth& get_available_birth();
	void make_birth_available(EntityBirth& birth);
	void spawn_entity_birth(const SpawnRequest& request, int player_index = -1);
	void on_entity_birth_timeout(EntityBirth* birth, SpawnRequest request, int player_index);
	// Builds one body at once, without a marker; null when the scene builds no entity.
	Entity* spawn_entity(const engine::PackedScene& scene, const SpawnEntityArgs& args,
			const engine::Variant& data = engine::Variant(), Unit* source = nullptr, int charmed_by = -1);

	// Positions.
	engine::Vector2 get_spawn_pos_in_area(
			engine::Vector2 base_pos, int area, int spawn_dist_from_edges = 0, bool spawn_edge_of_map = false) const;
	engine::Vector2 get_spawn_pos_away_from_players(
			engine::Vector2 position, engine::Vector2 group_pos, const WaveGroupData& group, const WaveUnitData& unit) const;
	double distance_squared_to_closest_player(engine::Vector2 from_pos) const;
	engine::Vector2 get_group_pos(const WaveGroupData& group) const;
	engine::Vector2 get_group_pos_away_from_players(engine::Vector2 group_pos, const WaveGroupData& group) const;

	// Handlers connected to the bodies it spawns.
	void on_enemy_wanted_to_spawn_an_enemy(
			std::shared_ptr<const engine::PackedScene> enemy_scene, engine::Vector2 at_position, Unit* source, int charmed_by);
	void on_enemy_charmed(Enemy* enemy);
	void on_enemy_died(Entity* enemy, const Entity::DieArgs& args);
	void on_boss_died(Entity* boss, const Entity::DieArgs& args);
	void on_neutral_died(Entity* neutral, const Entity::DieArgs& args);
	void on_structure_died(Entity* structure, const Entity::DieArgs& args);
	// A weapon fired with "reload_turrets_on_shoot": every offensive turret is ready at once.
	void on_weapon_wanted_to_reset_turrets_cooldown();

	// Queries. A random live enemy other than `ignore_unit` (seeded
	// generator); null only when there is no such enemy.
	Entity* get_rand_enemy(const Entity* ignore_unit = nullptr) const;
	int get_number_of_burning_enemies() const;
	std::vector<Entity*> get_all_enemies(bool include_charmed = true) const;
	// Calls `visit` with each enemy get_all_enemies would list, in its order, without making the list.
	template <class F>
	void for_each_enemy(bool include_charmed, F&& visit) const {
		for (const engine::NodeRef<Entity>& ref : enemies) {
			Entity* enemy = ref.get();
			if (enemy != nullptr && (include_charmed || !_is_charmed(enemy))) {
				visit(enemy);
			}
		}
		for (const engine::NodeRef<Entity>& ref : bosses) {
			if (Entity* boss = ref.get()) {
				visit(boss);
			}
		}
	}
	int get_nb_bosses_and_elites_alive() const;
	int get_enemy_cap() const;
	const std::shared_ptr<PlayerList>& get_players() const { return _players; }
	// The structure effects this wave spawns for a player, turrets already limited.
	const engine::VariantList& get_structures_to_spawn(int player_index) const;
	bool is_cleaning_up() const { return _cleaning_up; }

	void clean_up_room();

	// One structure tick (the timer's handler).
	void _on_StructureTimer_timeout();

protected:
	void _ready();
	void _physics_process(double delta);

private:
	EntityBirth& _make_birth(); // a new marker, added to the markers' parent at the end of the frame
	void _spawn_batch();
	void _cull_enemies();
	void _cull_structures();
	void _queue_group_units(const WaveGroupData& group, engine::Vector2 group_pos);
	engine::Vector2 _structure_position(const engine::Variant& effect, int player_index, bool grouped,
			engine::Vector2 base_pos, double group_radius) const;
	engine::Vector2 _player_position(int player_index) const;
	static std::vector<Entity*> _live(const RefList<Entity>& list);
	bool _is_charmed(const Entity* enemy) const;

	bool _cleaning_up = false;
	bool _initialized = false;
	bool _base_structures_spawned = false;
	std::shared_ptr<PlayerList> _players = std::make_shared<PlayerList>();
	std::array<engine::VariantList, MAX_PLAYERS> _structures_to_spawn;
	engine::NodeRef<engine::Node> _entities_container;
	engine::NodeRef<engine::Node> _births_container;
	engine::Vector2 _zone_min_pos;
	engine::Vector2 _zone_max_pos;
	std::shared_ptr<WaveData> _current_wave_data;
	engine::NodeRef<engine::Timer> _wave_timer;
	engine::Timer* _structure_timer = nullptr; // own child
	std::vector<std::unique_ptr<EntityBirth>> _births_to_add; // made this frame, added at its end
	const std::vector<Direction> _possible_edge_spawns{Direction::TOP, Direction::LEFT, Direction::BOTTOM, Direction::RIGHT};
};

} // namespace game
