/*
 * Brings a wave's bodies into the arena and keeps track of them until they die. `init` must run
 * first: it builds the players, fills the marker pool and starts the structure timer. Wave groups,
 * summoning enemies and the structure timer only put requests in queues; the physics tick moves
 * them from there to a marker, and the marker's timeout builds the body through `spawn_entity`,
 * which lists it and connects its death. The death handlers take it off the lists again.
 * `clean_up_room` raises a flag that stops these paths, then drops the queues and kills what is
 * left.
 */
#include "game/global/entity_spawner.h"

#include "game/effects/items/structure_effect.h"
#include "game/entities/structures/turret.h"
#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/movement_behaviors/player_movement_behavior.h"
#include "game/entities/units/player/player.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/entity_birth.h"
#include "game/global/spawnable.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/entity_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/singletons/zone_service.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/weapons/weapon.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_unit_data.h"

#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Gives null silently for an empty path or when there is no loader, and logs a warning when
// loading fails. Callers skip the entry on null.
std::shared_ptr<const engine::PackedScene> load_scene(const std::string& path) {
	engine::ResourceLoader* loader = Services::get().resource_loader();
	if (path.empty() || loader == nullptr) {
		return nullptr;
	}
	std::string error;
	std::shared_ptr<engine::PackedScene> scene = loader->load_as<engine::PackedScene>(path, &error);
	if (!scene) {
		engine::log_warning("EntitySpawner: scene \"" + path + "\" cannot be loaded: " + error);
	}
	return scene;
}

} // namespace

EntitySpawner::EntitySpawner() = default;
EntitySpawner::~EntitySpawner() = default;

void EntitySpawner::_ready() {
	_structure_timer = get_node<engine::Timer>("StructureTimer");
	if (_structure_timer == nullptr) {
		auto timer = std::make_unique<engine::Timer>();
		timer->set_name("StructureTimer");
		timer->wait_time = 1.0;
		_structure_timer = &add_child(std::move(timer));
	}
	_structure_timer->timeout.connect(this, &EntitySpawner::_on_StructureTimer_timeout);
}

// Stores the containers and the zone first, because `spawn_entity` already needs them to place the
// players. A player that cannot be built is logged and the rest of the setup goes on.
void EntitySpawner::init(engine::Node& entities_container, engine::Node& births_container, engine::Vector2 zone_min_pos,
		engine::Vector2 zone_max_pos, std::shared_ptr<WaveData> current_wave_data, engine::Timer& wave_timer) {
	_entities_container = &entities_container;
	_births_container = &births_container;
	_zone_min_pos = zone_min_pos;
	_zone_max_pos = zone_max_pos;
	_current_wave_data = std::move(current_wave_data);
	_wave_timer = &wave_timer;
	_initialized = true;

	RunData& run = RunData::get();
	const int player_count = std::min(run.get_player_count(), MAX_PLAYERS);
	for (int i = 0; i < player_count; ++i) {
		Unit* player = nullptr;
		if (player_scene) {
			SpawnEntityArgs args(_player_position(i), EntityType::PLAYER);
			args.player_index = i;
			player = dynamic_cast<Unit*>(spawn_entity(*player_scene, args));
		}
		if (player == nullptr) {
			engine::log_error("EntitySpawner: the player scene builds no unit; player " + std::to_string(i + 1) +
					" is missing this wave");
		} else if (run.is_coop_run) {
			const auto& connected = CoopService::get().connected_players();
			auto* movement = dynamic_cast<PlayerMovementBehavior*>(player->get_current_movement_behavior());
			if (movement && i < static_cast<int>(connected.size())) {
				movement->device = connected[static_cast<std::size_t>(i)].device;
			}
		}
		// A missing player is pushed as null too, so that a position in this list stays equal to
		// the player index, which the structure code relies on.
		_players->push_back(player);

		// The turret limit picks what is spawned; the player's own list keeps every effect.
		_structures_to_spawn[static_cast<std::size_t>(i)] = EntityService::get().get_structures_to_spawn(i);
		long long turrets = 0;
		for (const engine::Variant& entry : run.get_player_effect("structures", i).as_list()) {
			if (const auto* effect = entry.as<Effect>(); effect && EntityService::is_considered_turret(*effect)) {
				++turrets;
			}
		}
		ChallengeService::get().try_complete_challenge("chal_turrets", turrets);
	}
	for (const engine::NodeRef<Unit>& ref : *_players) {
		if (auto* player = dynamic_cast<Player*>(ref.get())) {
			for (Weapon* weapon : player->get_current_weapons()) {
				weapon->wanted_to_reset_turrets_cooldown.connect(this, &EntitySpawner::on_weapon_wanted_to_reset_turrets_cooldown);
			}
		}
	}

	for (int i = 0; i < BIRTH_POOL_SIZE; ++i) {
		make_birth_available(_make_birth());
	}
	if (_structure_timer) {
		_structure_timer->start();
	}
	players_spawned.emit(_players);
}

// A lone player starts at the centre. With more, the index picks a cell in a grid of two columns
// and two rows: for a centre of (1000, 800), players 0 to 3 get (900, 800), (1000, 800), (900,
// 900) and (1000, 900).
engine::Vector2 EntitySpawner::_player_position(int player_index) const {
	const engine::Vector2 center(std::floor(_zone_max_pos.x / 2.0), std::floor(_zone_max_pos.y / 2.0));
	if (RunData::get().get_player_count() <= 1) {
		return center;
	}
	return {center.x - 100.0 + (player_index % 2) * 100.0, center.y + ((player_index / 2) % 2) * 100.0};
}

void EntitySpawner::_physics_process(double) {
	if (_cleaning_up || !_initialized) {
		return;
	}
	if (++cur_spawn_delay >= SPAWN_DELAY) {
		cur_spawn_delay = 0;
		_spawn_batch();
	}
}

// Starts at most one structure marker per batch, for a player drawn at random among those with
// something waiting, so that one long queue does not hold the others back. Trees, bosses and
// summons get one each, ordinary enemies one or two.
void EntitySpawner::_spawn_batch() {
	for (int player_index : Utils::shuffled_range(MAX_PLAYERS)) {
		auto& queue = queues_to_spawn_structures[static_cast<std::size_t>(player_index)];
		if (!queue.empty()) {
			spawn(queue, player_index);
			break;
		}
	}
	spawn(queue_to_spawn_trees);
	spawn(queue_to_spawn_bosses);
	spawn(queue_to_spawn_summons);
	int count = 1;
	const int waiting = static_cast<int>(queue_to_spawn.size());
	if (waiting >= QUEUE_LIMIT) {
		// A second enemy needs 20 waiting beyond the limit: 5 over gives 0, raised to 1; 25 over
		// gives 2; 60 over gives 6, cut to 2.
		count = std::clamp((waiting - QUEUE_LIMIT) / 10, 1, 2);
	}
	for (int i = 0; i < count; ++i) {
		spawn(queue_to_spawn);
	}
}

void EntitySpawner::spawn(std::vector<SpawnRequest>& queue, int player_index) {
	if (_cleaning_up || queue.empty()) {
		return;
	}
	// Taken from the back, so the newest request goes first.
	SpawnRequest request = std::move(queue.back());
	queue.pop_back();
	spawn_entity_birth(request, player_index);
}

// Pooled references can outlive their marker, so gone ones are dropped on the way; when the pool
// runs dry a new marker is made.
EntityBirth& EntitySpawner::get_available_birth() {
	while (!available_births.empty()) {
		engine::NodeRef<EntityBirth> last = available_births.back();
		available_births.pop_back();
		if (EntityBirth* birth = last.get()) {
			return *birth;
		}
	}
	return _make_birth();
}

// Returns the marker at once but lets it join the scene later, in a deferred call. Until then
// `_births_to_add` owns it, and the caller may already place and start it.
EntityBirth& EntitySpawner::_make_birth() {
	std::unique_ptr<EntityBirth> birth;
	if (entity_birth_scene) {
		birth = entity_birth_scene->instantiate_as<EntityBirth>();
	}
	if (!birth) {
		birth = std::make_unique<EntityBirth>();
		birth->set_name("EntityBirth");
		birth->add_child(std::make_unique<engine::Sprite2D>()).set_name("Sprite");
	}
	birth->set_position(POOL_POSITION);
	EntityBirth& made = *birth;
	_births_to_add.push_back(std::move(birth));
	call_deferred([this] {
		engine::Node* container = _births_container.get();
		// The first deferred call empties the whole list, so the calls of other markers made
		// before it ran find nothing to do. Without a container the clear destroys the waiting
		// markers.
		for (auto& pending : _births_to_add) {
			if (container) {
				container->add_child(std::move(pending));
			}
		}
		_births_to_add.clear();
	});
	return made;
}

void EntitySpawner::make_birth_available(EntityBirth& birth) {
	// The connection carries the old request; left in place, it would build that unit again
	// alongside the marker's next one.
	birth.birth_timeout.disconnect(this, &EntitySpawner::on_entity_birth_timeout);
	birth.started = false;
	birth.set_global_position(POOL_POSITION);
	available_births.push_back(&birth);
}

void EntitySpawner::spawn_entity_birth(const SpawnRequest& request, int player_index) {
	EntityBirth& birth = get_available_birth();
	// Charm is tested before the type, so a charmed summon shows the charm colour and not the
	// enemy one.
	if (request.charmed_by >= 0) {
		birth.color = Utils::CHARM_COLOR;
	} else if (request.type == EntityType::NEUTRAL) {
		birth.color = Utils::GOLD_COLOR;
	} else if (request.type == EntityType::STRUCTURE) {
		birth.color = STRUCTURE_BIRTH_COLOR;
		_cull_structures();
	} else {
		birth.color = ENEMY_BIRTH_COLOR;
	}
	birth.set_global_position(request.position);
	birth.type = request.type;
	birth.birth_timeout.connect(this, &EntitySpawner::on_entity_birth_timeout, engine::Connect::DEFAULT, &birth,
			request, player_index);
	// Comes after colour and position, because `start` copies the colour to the sprite and plays
	// the opening sound where the marker stands.
	birth.start();
	births.push_back(&birth);
}

// Runs when a structure marker is placed, before the new structure exists. With MAX_STRUCTURES + 2
// alive, two random ones die; at exactly the limit none does. Builder turrets count towards the
// number alive but are not drawn, and the loop ends early when nothing else is left.
void EntitySpawner::_cull_structures() {
	// Builder turrets never die this way (their `die` does nothing), so they are not counted as cut.
	std::vector<Entity*> candidates;
	int alive = 0;
	for (Entity* structure : _live(structures)) {
		++alive;
		if (!structure->is_class("BuilderTurret")) {
			candidates.push_back(structure);
		}
	}
	for (int excess = alive - MAX_STRUCTURES; excess > 0 && !candidates.empty(); --excess) {
		const auto index = static_cast<std::size_t>(
				Utils::get().randi_range(0, static_cast<std::int64_t>(candidates.size()) - 1));
		Entity* victim = candidates[index];
		candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
		victim->die();
	}
}

void EntitySpawner::on_entity_birth_timeout(EntityBirth* birth, SpawnRequest request, int player_index) {
	std::erase_if(births, [birth](const engine::NodeRef<EntityBirth>& b) { return b.get() == birth; });
	if (_cleaning_up) {
		return;
	}
	if (request.scene) {
		// The position comes from the marker and not from the request, since an enemy marker with
		// a body on it may have jumped elsewhere.
		SpawnEntityArgs args(birth->get_global_position(), birth->type);
		args.player_index = player_index;
		spawn_entity(*request.scene, args, request.data, request.source.get(), request.charmed_by);
	}
	make_birth_available(*birth);
}

// Index, position, data, source and spawner are set while the body is still outside the container,
// so that code run on joining finds them. Returns null when the scene gives no entity or the
// container is gone; otherwise the container owns the body and the returned pointer is only
// borrowed.
Entity* EntitySpawner::spawn_entity(const engine::PackedScene& scene, const SpawnEntityArgs& args,
		const engine::Variant& data, Unit* source, int charmed_by) {
	std::unique_ptr<Entity> instance = scene.instantiate_as<Entity>();
	engine::Node* container = _entities_container.get();
	if (!instance || container == nullptr) {
		engine::log_error("EntitySpawner: the scene builds no entity, or there is no place to put it");
		return nullptr;
	}
	auto* spawnable = dynamic_cast<Spawnable*>(instance.get());
	auto* player = dynamic_cast<Player*>(instance.get());
	if (args.player_index >= 0) {
		if (player) {
			player->player_index = args.player_index;
		} else if (spawnable) {
			spawnable->set_spawn_player_index(args.player_index);
		}
	}
	if (args.type == EntityType::PLAYER) {
		DebugService::get().handle_player_spawn_debug_options(args.player_index);
	}
	instance->set_position(args.position);
	if (spawnable && !data.is_nil()) {
		spawnable->set_spawn_data(data);
	}
	auto* enemy = dynamic_cast<Enemy*>(instance.get());
	if (enemy && source) {
		enemy->set_source(source);
	}
	if (instance->get_entity_spawner_ref_on_spawn) {
		instance->entity_spawner = this;
	}
	Entity& body = container->add_child(std::move(instance));
	if (args.type == EntityType::PLAYER && player) {
		player->apply_items_effects();
	}
	body.init(_zone_min_pos, _zone_max_pos, _players, this);
	if (enemy && charmed_by >= 0) {
		enemy->set_charmed(charmed_by);
	}
	switch (args.type) {
	case EntityType::ENEMY:
		enemies.push_back(&body);
		if (enemy && enemy->to_be_removed_in_priority) {
			enemies_to_remove_in_priority.push_back(&body);
		}
		body.died.connect(this, &EntitySpawner::on_enemy_died);
		if (enemy) {
			enemy->wanted_to_spawn_an_enemy.connect(this, &EntitySpawner::on_enemy_wanted_to_spawn_an_enemy);
			enemy->charmed.connect(this, &EntitySpawner::on_enemy_charmed);
		}
		enemy_spawned.emit(&body);
		break;
	case EntityType::BOSS:
		bosses.push_back(&body);
		body.died.connect(this, &EntitySpawner::on_boss_died);
		if (enemy) {
			enemy->wanted_to_spawn_an_enemy.connect(this, &EntitySpawner::on_enemy_wanted_to_spawn_an_enemy);
		}
		enemy_spawned.emit(&body);
		break;
	case EntityType::NEUTRAL:
		neutrals.push_back(&body);
		body.died.connect(this, &EntitySpawner::on_neutral_died);
		neutral_spawned.emit(&body);
		break;
	case EntityType::STRUCTURE:
		structures.push_back(&body);
		body.died.connect(this, &EntitySpawner::on_structure_died);
		structure_spawned.emit(&body);
		break;
	case EntityType::PLAYER:
		break;
	}
	return &body;
}

// Culls before it queues, to make room for the group. One spot is settled for the whole group, and
// its units are then placed from it.
void EntitySpawner::on_group_spawn_timing_reached(std::shared_ptr<WaveGroupData> group_data) {
	if (_cleaning_up || !group_data) {
		return;
	}
	_cull_enemies();
	const engine::Vector2 group_pos = get_group_pos_away_from_players(get_group_pos(*group_data), *group_data);
	_queue_group_units(*group_data, group_pos);
}

// Each player after the first adds an eighth of the wave's limit, and the sum is cut to a whole
// number: a limit of 100 gives 100, 112, 125 and 137 for one to four players.
int EntitySpawner::get_enemy_cap() const {
	const double max_enemies = _current_wave_data ? _current_wave_data->max_enemies : 100.0;
	const int extra_players = std::max(0, RunData::get().get_player_count() - 1);
	return static_cast<int>(max_enemies + extra_players * max_enemies / 8.0);
}

// Runs one round for each live enemy over the cap: 103 alive against 100 gives three. As long as
// the priority list has a live body, victims come from there. Enemies still queued or under a
// marker are not counted.
void EntitySpawner::_cull_enemies() {
	const int excess = static_cast<int>(_live(enemies).size()) - get_enemy_cap();
	// The live bodies of the list drawn from, kept from one victim to the
	// next while only the victim left it (else listed again).
	const RefList<Entity>* drawn_from = nullptr;
	std::uint64_t drawn_revision = 0;
	std::vector<Entity*> pool;
	const auto has_live = [](const RefList<Entity>& list) {
		return std::any_of(list.begin(), list.end(), [](const engine::NodeRef<Entity>& ref) { return ref.is_valid(); });
	};
	for (int i = 0; i < excess; ++i) {
		const RefList<Entity>* list =
				has_live(enemies_to_remove_in_priority) ? &enemies_to_remove_in_priority : &enemies;
		if (drawn_from != list || drawn_revision != list->revision()) {
			pool = _live(*list);
			drawn_from = list;
			drawn_revision = list->revision();
		}
		if (pool.empty()) {
			return;
		}
		Utils& utils = Utils::get();
		const auto index = static_cast<std::size_t>(utils.randi_range(0, static_cast<std::int64_t>(pool.size()) - 1));
		Entity* victim = pool[index];
		if (auto* unit = dynamic_cast<Unit*>(victim)) {
			unit->can_drop_loot = false;
		}
		victim->die();
		++enemies_removed_for_perf;
		// A body whose death sent nothing still leaves the lists.
		enemies.erase(victim);
		enemies_to_remove_in_priority.erase(victim);
		charmed_enemies.erase(victim);
		// One step up in the revision means that the victim alone left the list, so the same entry
		// leaves the pool. Any other change, such as a death that took others along, makes the
		// next round list the bodies anew.
		if (list->revision() == drawn_revision + 1) {
			pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
			drawn_revision = list->revision();
		}
	}
}

// Turns each entry of the group into a number of requests. For an enemy with a draw of 4, a co-op
// factor of 0.5 and +25% enemies: 4 + 2 = 6, times 1.25 = 7.5, so at spawn chance 1 it queues 7
// and has an even chance of an eighth. Loot groups skip both of these bonuses.
void EntitySpawner::_queue_group_units(const WaveGroupData& group, engine::Vector2 group_pos) {
	RunData& run = RunData::get();
	const int player_count = run.get_player_count();
	const double coop_factor = (player_count - 1) * CoopService::get().additional_enemies_per_coop_player;
	const double enemy_modifier = static_cast<double>(run.sum_all_player_effects("number_of_enemies")) / 100.0;
	const double tree_bonus = static_cast<double>(run.sum_all_player_effects("trees"));
	const double debug_mult = DebugService::get().flags.nb_enemies_mult;
	for (const auto& unit : group.wave_units_data) {
		if (!unit) {
			continue;
		}
		double number = static_cast<double>(Utils::get().randi_range(unit->min_number, unit->max_number)) * debug_mult;
		if (unit->type == WaveUnitData::ENEMY && !group.is_loot) {
			number += number * coop_factor;
			// The floor of 1 holds before the spawn chance is applied: a modifier of −100% still
			// leaves 1, and a spawn chance of 0.3 then makes that a 30% chance of one enemy.
			number = std::max(1.0, number * (1.0 + enemy_modifier));
		} else if (unit->type == WaveUnitData::NEUTRAL) {
			number += tree_bonus;
		}
		number *= unit->spawn_chance;
		const double whole = std::floor(number);
		int count = static_cast<int>(whole);
		if (number - whole > 0.0 && Utils::get_chance_success(number - whole)) {
			++count;
		}
		if (count <= 0) {
			continue;
		}
		std::vector<SpawnRequest>* queue = nullptr;
		// A boss group's entries go to the boss queue whatever their type; elsewhere, types other
		// than enemy and neutral are skipped.
		if (group.is_boss) {
			queue = &queue_to_spawn_bosses;
		} else if (unit->type == WaveUnitData::ENEMY) {
			queue = &queue_to_spawn;
		} else if (unit->type == WaveUnitData::NEUTRAL) {
			queue = &queue_to_spawn_trees;
		} else {
			continue;
		}
		std::shared_ptr<const engine::PackedScene> scene = load_scene(unit->unit_scene);
		if (!scene) {
			continue;
		}
		for (int n = 0; n < count; ++n) {
			engine::Vector2 position =
					get_spawn_pos_in_area(group_pos, group.area, group.spawn_dist_away_from_edges, group.spawn_edge_of_map);
			position = get_spawn_pos_away_from_players(position, group_pos, group, *unit);
			SpawnRequest request;
			// Taken over by number, so both enumerations must keep the same values for the same
			// kinds.
			request.type = static_cast<EntityType>(unit->type);
			request.scene = scene;
			request.position = position;
			queue->push_back(std::move(request));
		}
	}
}

engine::Vector2 EntitySpawner::get_spawn_pos_in_area(
		engine::Vector2 base_pos, int area, int spawn_dist_from_edges, bool spawn_edge_of_map) const {
	if (spawn_edge_of_map) {
		const auto side = static_cast<std::size_t>(Utils::get().randi() % 4u);
		return Utils::get().get_rand_pos_from_direction_at_distance(
				_possible_edge_spawns[side], _zone_min_pos, _zone_max_pos, Utils::EDGE_MAP_DIST);
	}
	// −1 stands for the whole zone less a margin: from 0 to 2000 with a margin of 50, x falls
	// between 50 and 1950. The margin must stay under half the zone for the range to keep its
	// order.
	if (area == -1) {
		engine::RandomNumberGenerator& rng = Utils::get().rng();
		const double d = spawn_dist_from_edges;
		return {rng.randf_range(_zone_min_pos.x + d, _zone_max_pos.x - d),
				rng.randf_range(_zone_min_pos.y + d, _zone_max_pos.y - d)};
	}
	return ZoneService::get().get_rand_pos_in_area(base_pos, area);
}

engine::Vector2 EntitySpawner::get_spawn_pos_away_from_players(
		engine::Vector2 position, engine::Vector2 group_pos, const WaveGroupData& group, const WaveUnitData& unit) const {
	// The required distance falls by DIST_STEP a draw and the search ends at
	// MIN_DIST_FROM_PLAYER: 55 re-draws from the initial distance, more with
	// an entry's extra distance.
	int required = INITIAL_MIN_DIST_FROM_PLAYER + static_cast<int>(unit.additional_min_distance_from_player);
	while (required > MIN_DIST_FROM_PLAYER &&
			distance_squared_to_closest_player(position) < static_cast<double>(required) * required) {
		position = get_spawn_pos_in_area(group_pos, group.area, group.spawn_dist_away_from_edges, group.spawn_edge_of_map);
		required = std::max(MIN_DIST_FROM_PLAYER, required - DIST_STEP); // at the floor the last draw stays untested
	}
	return position;
}

// With no player left it returns the square of about 10000 units, so the position searches
// normally accept their first draw. A dead player whose body is still there counts.
double EntitySpawner::distance_squared_to_closest_player(engine::Vector2 from_pos) const {
	double closest = 99999999.0;
	for (const engine::NodeRef<Unit>& ref : *_players) {
		if (const Unit* player = ref.get()) {
			closest = std::min(closest, from_pos.distance_squared_to(player->get_global_position()));
		}
	}
	return closest;
}

// An area of 300 with an edge distance of 50 asks for a margin of 300 / 2 + 50 = 200; area −1 adds
// nothing and asks for 50.
engine::Vector2 EntitySpawner::get_group_pos(const WaveGroupData& group) const {
	const int edge = group.area != -1 ? group.area / 2 + group.spawn_dist_away_from_edges : group.spawn_dist_away_from_edges;
	return ZoneService::get().get_rand_pos(edge);
}

engine::Vector2 EntitySpawner::get_group_pos_away_from_players(engine::Vector2 group_pos, const WaveGroupData& group) const {
	// Half the longer side caps the demand, so that a small map is not asked for a distance it can
	// hardly offer: 1000 by 800 caps it at 500.
	const int cap = static_cast<int>(std::max(_zone_max_pos.x, _zone_max_pos.y) / 2.0);
	int required = std::min(INITIAL_MIN_DIST_FROM_PLAYER + group.area / 2, cap);
	while (required > MIN_DIST_FROM_PLAYER &&
			distance_squared_to_closest_player(group_pos) < static_cast<double>(required) * required) {
		group_pos = get_group_pos(group);
		required = std::max(MIN_DIST_FROM_PLAYER, required - DIST_STEP);
	}
	return group_pos;
}

// Queues the summon instead of building it, so it too waits for a batch and a marker. The charm
// index travels in the request to the marker's colour and on to `set_charmed`.
void EntitySpawner::on_enemy_wanted_to_spawn_an_enemy(
		std::shared_ptr<const engine::PackedScene> enemy_scene, engine::Vector2 at_position, Unit* source, int charmed_by) {
	if (_cleaning_up || !enemy_scene) {
		return;
	}
	SpawnRequest request;
	request.type = EntityType::ENEMY;
	request.scene = std::move(enemy_scene);
	request.position = at_position;
	request.source = source;
	request.charmed_by = charmed_by;
	queue_to_spawn_summons.push_back(std::move(request));
}

void EntitySpawner::on_enemy_charmed(Enemy* enemy) {
	if (enemy) {
		charmed_enemies.push_back(enemy);
	}
}

void EntitySpawner::on_enemy_died(Entity* enemy, const Entity::DieArgs&) {
	if (_cleaning_up) {
		return;
	}
	enemies.erase(enemy);
	enemies_to_remove_in_priority.erase(enemy);
	charmed_enemies.erase(enemy);
	// Sent after the erasures, so the first number no longer includes the dead enemy; the second
	// counts running markers of every type.
	enemy_number_updated.emit(static_cast<int>(enemies.size()), static_cast<int>(births.size()));
}

void EntitySpawner::on_boss_died(Entity* boss, const Entity::DieArgs&) {
	if (!_cleaning_up) {
		bosses.erase(boss);
	}
}

void EntitySpawner::on_neutral_died(Entity* neutral, const Entity::DieArgs&) {
	if (!_cleaning_up) {
		neutrals.erase(neutral);
	}
}

void EntitySpawner::on_weapon_wanted_to_reset_turrets_cooldown() {
	for (Entity* structure : _live(structures)) {
		auto* turret = dynamic_cast<Turret*>(structure);
		if (turret && !turret->dead && EntityService::is_offensive(*turret, turret->stats && turret->stats->is_healing)) {
			turret->set_instant_shoot();
		}
	}
}

void EntitySpawner::on_structure_died(Entity* structure, const Entity::DieArgs&) {
	if (!_cleaning_up) {
		structures.erase(structure);
	}
}

// Draws among ordinary enemies that are not dead; bosses have a list of their own and are not
// drawn. Null when nobody but the ignored one is left.
Entity* EntitySpawner::get_rand_enemy(const Entity* ignore_unit) const {
	std::vector<Entity*> candidates;
	for (Entity* enemy : _live(enemies)) {
		if (enemy != ignore_unit && !enemy->dead) {
			candidates.push_back(enemy);
		}
	}
	std::optional<Entity*> picked = Utils::get().get_rand_element(candidates);
	return picked ? *picked : nullptr;
}

int EntitySpawner::get_number_of_burning_enemies() const {
	int count = 0;
	for (Entity* enemy : _live(enemies)) {
		if (auto* unit = dynamic_cast<Unit*>(enemy); unit && unit->is_burning()) {
			++count;
		}
	}
	return count;
}

std::vector<Entity*> EntitySpawner::get_all_enemies(bool include_charmed) const {
	std::vector<Entity*> all;
	all.reserve(enemies.size() + bosses.size());
	for_each_enemy(include_charmed, [&all](Entity* enemy) { all.push_back(enemy); });
	return all;
}

// Callers pass a live enemy: a reference whose body is gone reads as null and would equal a null
// argument.
bool EntitySpawner::_is_charmed(const Entity* enemy) const {
	return std::any_of(charmed_enemies.begin(), charmed_enemies.end(),
			[enemy](const engine::NodeRef<Entity>& c) { return c.get() == enemy; });
}

// Relies on `on_boss_died` to shorten the list; that handler does nothing during clean-up, so the
// number then stays as it was.
int EntitySpawner::get_nb_bosses_and_elites_alive() const { return static_cast<int>(bosses.size()); }

const engine::VariantList& EntitySpawner::get_structures_to_spawn(int player_index) const {
	static const engine::VariantList none;
	if (player_index < 0 || player_index >= MAX_PLAYERS) {
		return none;
	}
	return _structures_to_spawn[static_cast<std::size_t>(player_index)];
}

// The first timeout queues every loadable structure effect of the living players; later ones only
// those whose cooldown divides the elapsed whole seconds. With a 60 second wave and 40 left, `now`
// is 20: a cooldown of 10 is due, one of 15 is not, and one of 0 or less does not come again.
void EntitySpawner::_on_StructureTimer_timeout() {
	if (_cleaning_up || !_initialized) {
		return;
	}
	engine::Timer* wave_timer = _wave_timer.get();
	const int now = wave_timer ? static_cast<int>(wave_timer->get_wait_time() - wave_timer->get_time_left()) : 0;
	for (int i = 0; i < static_cast<int>(_players->size()); ++i) {
		const Unit* player = (*_players)[static_cast<std::size_t>(i)].get();
		const engine::VariantList& effects = _structures_to_spawn[static_cast<std::size_t>(i)];
		if (effects.empty() || player == nullptr || player->dead) {
			continue;
		}
		const bool grouped = RunData::get().get_player_effect("group_structures", i).as_int() != 0;
		const double map_third = std::floor(_zone_max_pos.x / 3.0);
		const engine::Vector2 base_pos = ZoneService::get().get_rand_pos_in_area_around_center(map_third);
		// The circle widens with the number of effects: 5 give 450, and from 20 on it stays at
		// 600.
		const double group_radius = std::min(600.0, 400.0 + 10.0 * static_cast<double>(effects.size()));
		for (const engine::Variant& entry : effects) {
			const auto* effect = entry.as<StructureEffect>();
			if (!effect) {
				continue;
			}
			const int cooldown = WeaponService::get().apply_structure_attack_speed_effects(effect->spawn_cooldown, i);
			const bool due = !_base_structures_spawned || (cooldown > 0 && now % cooldown == 0);
			if (!due) {
				continue;
			}
			std::shared_ptr<const engine::PackedScene> scene = load_scene(effect->scene);
			if (!scene) {
				continue;
			}
			for (std::int64_t n = 0; n < effect->value; ++n) {
				SpawnRequest request;
				request.type = EntityType::STRUCTURE;
				request.scene = scene;
				request.position = _structure_position(entry, i, grouped, base_pos, group_radius);
				request.data = entry;
				queues_to_spawn_structures[static_cast<std::size_t>(i)].push_back(std::move(request));
			}
		}
	}
	// Raised after the loop over the players; inside it, the first player would use up the opening
	// round for the others.
	_base_structures_spawned = true;
}

// The entry must hold a StructureEffect, as the caller has checked. A grouped or random spot is
// drawn first, then replaced when the effect asks for a place near the player or the centre; near
// the player wins when both are set. If that player is gone, the first spot stands.
engine::Vector2 EntitySpawner::_structure_position(const engine::Variant& entry, int player_index, bool grouped,
		engine::Vector2 base_pos, double group_radius) const {
	const auto* effect = entry.as<StructureEffect>();
	ZoneService& zones = ZoneService::get();
	engine::Vector2 position = grouped && effect->can_be_grouped ? zones.get_rand_pos_in_area(base_pos, group_radius)
																 : zones.get_rand_pos(2.5 * Utils::EDGE_MAP_DIST);
	if (effect->spawn_around_player != -1) {
		if (const Unit* player = (*_players)[static_cast<std::size_t>(player_index)].get()) {
			position = zones.get_rand_pos_in_area(player->get_global_position(), effect->spawn_around_player);
		}
	} else if (effect->spawn_in_center != -1) {
		position = zones.get_rand_pos_in_area(zones.get_map_center(), effect->spawn_in_center);
	}
	return position;
}

void EntitySpawner::clean_up_room() {
	// Raised first, so that the death handlers leave the lists alone during the loops below and no
	// new request or marker gets in.
	_cleaning_up = true;
	if (_structure_timer) {
		_structure_timer->stop();
	}
	queue_to_spawn.clear();
	queue_to_spawn_trees.clear();
	queue_to_spawn_summons.clear();
	queue_to_spawn_bosses.clear();
	for (auto& queue : queues_to_spawn_structures) {
		queue.clear();
	}
	for (const engine::NodeRef<EntityBirth>& ref : births) {
		if (EntityBirth* birth = ref.get()) {
			birth->queue_free();
		}
	}
	Entity::DieArgs args;
	args.cleaning_up = true;
	for (auto* list : {&bosses, &enemies, &neutrals, &structures}) {
		for (Entity* entity : _live(*list)) {
			if (!entity->dead) {
				entity->die(args);
			}
		}
	}
}

// Copies the bodies that still exist, in order, so that callers can kill them while the source
// list changes. Being listed says nothing about `dead`, which callers test themselves where it
// matters.
std::vector<Entity*> EntitySpawner::_live(const RefList<Entity>& list) {
	std::vector<Entity*> live;
	live.reserve(list.size());
	for (const engine::NodeRef<Entity>& ref : list) {
		if (Entity* entity = ref.get()) {
			live.push_back(entity);
		}
	}
	return live;
}

} // namespace game
