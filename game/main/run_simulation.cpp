/*
 * Plays a run by repeating one fixed tick: press the bot's direction, step the scene tree, then
 * look at what the tick left behind. Waves are told apart by the tree's current scene: while it is
 * the Main held in _main the wave goes on, and once it is something else the summary is closed and
 * the next Main to appear opens a new one. _current gathers the running wave's figures and is
 * copied into _result when that wave ends. start() must succeed before step() does anything, and
 * _finish() stops all further steps.
 */
#include "game/main/run_simulation.h"

#include "game/entities/units/unit/unit.h"
#include "game/global/entity_spawner.h"
#include "game/items/materials/gold.h"
#include "game/main/main.h"
#include "game/main/start_wave_options.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/menu_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"

#include "engine/core/input.h"
#include "engine/core/packed_scene.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace game {

namespace {

// The cosmetic generator's stream of a run seed: apart from the gameplay ones.
constexpr std::uint64_t COSMETIC_SEED_MIX = 0x9E3779B97F4A7C15ULL;

// The four keyboard move actions of player 1, as the movement reads them.
constexpr const char* MOVE_LEFT = "ui_left";
constexpr const char* MOVE_RIGHT = "ui_right";
constexpr const char* MOVE_UP = "ui_up";
constexpr const char* MOVE_DOWN = "ui_down";

// Closer than this to the materials it goes for, the bot stands still.
constexpr double ARRIVED_DISTANCE = 8.0;

// The top node under the root that `node` belongs to.
engine::Node* top_of(engine::Node* node) {
	// Stops one level below the root, where start() hangs the wave scene. A node without a parent
	// comes back as itself, so a detached node is its own top.
	while (node && node->get_parent() && node->get_parent()->get_parent()) {
		node = node->get_parent();
	}
	return node;
}

} // namespace

const char* RunSimulation::ending_name(Ending ending) {
	switch (ending) {
	case Ending::CLEARED:
		return "cleared";
	case Ending::WON:
		return "won";
	case Ending::LOST:
		return "lost";
	case Ending::UNFINISHED:
		break;
	}
	return "unfinished";
}

std::string RunSimulation::WaveSummary::to_line() const {
	return "wave " + std::to_string(wave) + ": " + ending_name(ending) + ", " + std::to_string(kills) + " kills, " +
			std::to_string(gold) + " gold, level " + std::to_string(level) + ", health " + std::to_string(health) +
			"/" + std::to_string(max_health) + ", " + std::to_string(ticks) + " ticks";
}

// A run that fails before its first wave still gives a line, such as "run unfinished at wave 0
// (seed 1, 0 ticks): " and the error.
std::string RunSimulation::Result::to_text(std::uint64_t seed) const {
	std::string text;
	for (const WaveSummary& wave : waves) {
		text += wave.to_line() + "\n";
	}
	const int last_wave = waves.empty() ? 0 : waves.back().wave;
	text += "run " + std::string(ending_name(outcome)) + " at wave " + std::to_string(last_wave) + " (seed " +
			std::to_string(seed) + ", " + std::to_string(ticks) + " ticks)";
	if (!error.empty()) {
		text += ": " + error;
	}
	return text + "\n";
}

RunSimulation::RunSimulation(engine::SceneTree& tree, engine::Input& input, Options options)
		: _tree(tree), _input(input), _options(std::move(options)), _receiver(std::make_unique<engine::Object>()) {}

// The loader installed by start() captures this object, so the tree gets its own back before the
// object goes. The move actions are released too, or they would stay pressed in the caller's
// input.
RunSimulation::~RunSimulation() {
	_press_direction(engine::Vector2());
	if (_node_added_connection != 0) {
		_tree.node_added.disconnect(_node_added_connection);
	}
	if (_started) {
		_tree.set_scene_loader(_own_loader);
	}
}

Main* RunSimulation::current_wave() const { return _main.get(); }

bool RunSimulation::start() {
	// A second call builds nothing and only tells whether the run is still going.
	if (_started) {
		return !_finished;
	}
	_started = true;
	_own_loader = _tree.scene_loader();
	if (!_own_loader) {
		_finish(Ending::UNFINISHED, "the scene tree builds no scenes");
		return false;
	}
	// The noted path ends up as the result's last_scene and in the error given when no next wave
	// comes.
	_tree.set_scene_loader([this](std::string_view path) {
		_requested_scene = std::string(path);
		return _own_loader(path);
	});
	// The wave scene and the screens after it make the choices between waves themselves.
	DebugFlags& flags = DebugService::get().flags;
	flags.auto_play_between_waves = true;
	flags.quit_at_run_end = false;
	Utils& utils = Utils::get();
	// Seeding comes before build_run() and the first scene, so gameplay draws made there already
	// follow the seed.
	utils.seed_gameplay(_options.seed);
	utils.cosmetic_rng().seed(_options.seed ^ COSMETIC_SEED_MIX);

	StartWaveOptions run_options;
	// Raised to at least 1, the wave counts as requested, so check() can refuse only one above
	// MAX_WAVE here.
	run_options.wave = std::max(1, _options.start_wave);
	run_options.character_id = _options.character_id;
	run_options.weapon_id = _options.weapon_id;
	run_options.difficulty = _options.difficulty;
	if (std::string error = run_options.check(); !error.empty()) {
		_finish(Ending::UNFINISHED, error);
		return false;
	}
	if (std::string error = run_options.build_run(); !error.empty()) {
		_finish(Ending::UNFINISHED, error);
		return false;
	}
	// Connected before the scene joins the tree, so the first wave's nodes are reported as well.
	if (_options.track_nodes) {
		_node_added_connection = _tree.node_added.connect(_receiver.get(), [this](engine::Node* node) { _on_node_added(node); });
	}
	// Goes straight to the tree's own loader, so _requested_scene stays empty until a scene is
	// asked for through the tree.
	std::unique_ptr<engine::Node> scene = _own_loader(MenuData::GAME_SCENE);
	if (!dynamic_cast<Main*>(scene.get())) {
		_finish(Ending::UNFINISHED, "the wave scene " + std::string(MenuData::GAME_SCENE) + " cannot be built");
		return false;
	}
	if (engine::Node* old = _tree.current_scene()) {
		old->queue_free();
	}
	engine::Node& opened = _tree.root().add_child(std::move(scene));
	// Must come before _begin_wave(): that ends in _observe(), which would take the wave as
	// already over if the current scene were still another one.
	_tree.set_current_scene(&opened);
	_begin_wave(static_cast<Main&>(opened));
	return true;
}

bool RunSimulation::step() {
	if (!_started || _finished) {
		return false;
	}
	// The direction is pressed before the tree steps, so this tick already moves by it.
	_steer();
	_tree.step(TICK);
	++_result.ticks;
	// The tick that replaces the wave scene still counts for the old wave, because _in_wave
	// changes only in _observe() below.
	if (_in_wave) {
		++_current.ticks;
	}
	_observe();
	return !_finished;
}

const RunSimulation::Result& RunSimulation::run() {
	if (start()) {
		while (step()) {
		}
	}
	return _result;
}

void RunSimulation::_begin_wave(Main& main) {
	_main = &main;
	_in_wave = true;
	_spawner = main.get_node<EntitySpawner>("EntitySpawner");
	_current = WaveSummary();
	_current.wave = RunData::get().current_wave;
	_player_seen_alive = false;
	_health_frozen = false;
	// Wave clock plus the slack of the end of the wave.
	double duration = WAVE_OVERTIME;
	if (const auto* clock = main.get_node<engine::Timer>("WaveTimer")) {
		duration += clock->get_wait_time();
	}
	// A 20 second clock gives (20 + 60) * 60 = 4800 ticks; without a WaveTimer only the 3600 ticks
	// of slack remain.
	_wave_tick_limit = static_cast<long long>(std::ceil(duration / TICK));
	if (EntitySpawner* spawner = _spawner.get()) {
		// Each enemy gets its own death connection as it spawns. Deaths during the clean-up, or
		// not caused by a player, add no kill.
		spawner->enemy_spawned.connect(_receiver.get(), [this](Entity* enemy) {
			if (!enemy) {
				return;
			}
			enemy->died.connect(_receiver.get(), [this](Entity*, const Entity::DieArgs& args) {
				if (args.enemy_killed_by_player && !args.cleaning_up) {
					++_current.kills;
				}
			});
		});
	}
	// Reads the starting health before a tick is counted. When _observe() itself opened this wave,
	// the nested call stops at its first branch, since _main is now the current scene.
	_observe();
}

void RunSimulation::_observe() {
	Main* main = _main.get();
	engine::Node* scene = _tree.current_scene();
	if (main && main == scene) {
		// Player 1's health while the wave plays; a dead player counts 0.
		const auto& players = main->get_players();
		Unit* player = players.empty() ? nullptr : players.front().get();
		// Once the clean-up has begun with the player standing, the health
		// stays as it was: a later death does not lose the wave.
		if (player && !player->dead) {
			_player_seen_alive = true;
			if (main->is_cleaning_up()) {
				_health_frozen = true;
			} else {
				_current.health = player->current_stats.health;
				_current.max_health = player->max_stats.health;
			}
		} else if (_player_seen_alive && !_health_frozen) {
			_current.health = 0;
		}
		if (_current.ticks >= _wave_tick_limit) {
			// The scene is still current here, so the summary keeps its default UNFINISHED ending
			// and is stored before the run stops.
			_end_wave();
			_finish(Ending::UNFINISHED, "wave " + std::to_string(_current.wave) + " did not end");
		}
		return;
	}
	if (_in_wave) {
		// The wave scene is gone: a dead player lost the run, a won run ends
		// on the end-of-run screen, anything else leads to the next wave.
		const bool lost = _player_seen_alive && _current.health <= 0;
		const bool won = !lost && RunData::get().run_won;
		// A loss outranks a win. A player never seen alive does not count as lost, although health
		// is 0 then too.
		_current.ending = lost ? Ending::LOST : (won ? Ending::WON : Ending::CLEARED);
		_end_wave();
		if (lost || won) {
			_finish(_current.ending);
			return;
		}
		// Only cleared waves reach this point, so with max_waves 2 the run stops once the second
		// summary is stored.
		if (_options.max_waves > 0 && static_cast<int>(_result.waves.size()) >= _options.max_waves) {
			_finish(Ending::UNFINISHED); // stopped where asked, without a fault
			return;
		}
		_between_ticks = 0;
	}
	// The next wave scene may already be current on the tick that ended the last one; otherwise up
	// to 3600 ticks pass before the run is given up.
	if (auto* next = dynamic_cast<Main*>(scene)) {
		_begin_wave(*next);
	} else if (++_between_ticks > static_cast<long long>(std::ceil(WAVE_OVERTIME / TICK))) {
		_finish(Ending::UNFINISHED, "no wave came after wave " + std::to_string(_current.wave) + " (the scene is " +
						_requested_scene + ")");
	}
}

void RunSimulation::_end_wave() {
	RunData& run = RunData::get();
	_current.gold = run.get_player_gold(0);
	_current.level = run.get_player_level(0);
	_current.living_enemies_after = run.current_living_enemies;
	_current.living_trees_after = run.current_living_trees;
	// Counts nodes still alive outside the current scene. Nodes of a following wave scene that is
	// already open sit under it and are left out.
	_current.nodes_outliving = static_cast<int>(std::count_if(_wave_nodes.begin(), _wave_nodes.end(),
			[this](const engine::NodeRef<engine::Node>& node) { return node.get() && top_of(node.get()) != _tree.current_scene(); }));
	_result.last_scene = _requested_scene;
	// Stores a copy, so the ending and every figure must be set before this line.
	_result.waves.push_back(_current);
	// Dead references are dropped only after the count. Survivors stay listed and are counted
	// again at the next wave's end if they still live outside its scene.
	_wave_nodes.erase(std::remove_if(_wave_nodes.begin(), _wave_nodes.end(),
							  [](const engine::NodeRef<engine::Node>& node) { return !node.get(); }),
			_wave_nodes.end());
	_main = nullptr;
	_spawner = nullptr;
	_in_wave = false;
}

// Leaves the summaries alone: a wave in progress must go through _end_wave() first to appear in
// the result.
void RunSimulation::_finish(Ending outcome, std::string error) {
	_finished = true;
	_result.outcome = outcome;
	_result.error = std::move(error);
	_press_direction(engine::Vector2());
}

void RunSimulation::_on_node_added(engine::Node* node) {
	if (!node) {
		return;
	}
	_wave_nodes.emplace_back(node);
}

void RunSimulation::_steer() {
	Main* main = _main.get();
	const auto* players = main ? &main->get_players() : nullptr;
	Unit* player = players && !players->empty() ? players->front().get() : nullptr;
	// Without a living player, or once the clean-up runs, the keys are released rather than left
	// at the last tick's direction.
	if (!player || player->dead || main->is_cleaning_up()) {
		_press_direction(engine::Vector2());
		return;
	}
	const engine::Vector2 position = player->get_global_position();
	engine::Vector2 away;
	if (EntitySpawner* spawner = _spawner.get()) {
		// The enemies are gathered first, so the walk over them can ask a few
		// ahead for the two things it reads of each.
		std::vector<const Entity*>& enemies = _nearby_scratch;
		enemies.clear();
		spawner->for_each_enemy(false, [&enemies](const Entity* enemy) { enemies.push_back(enemy); });
		constexpr std::size_t AHEAD = 8;
		for (std::size_t i = 0; i < enemies.size(); ++i) {
			if (i + AHEAD < enemies.size()) {
				const Entity* next = enemies[i + AHEAD];
				// Only a hint to the processor's cache; the steering comes out the same without
				// it.
				__builtin_prefetch(&next->dead);
				__builtin_prefetch(next->_transform_data());
			}
			const Entity* enemy = enemies[i];
			if (enemy->dead) {
				continue;
			}
			const engine::Vector2 from_enemy = position - enemy->get_global_position();
			const double distance = from_enemy.length();
			// The push grows linearly as the enemy nears: 0.5 at 130 units, 0.75 at 65, none from
			// 260 on. An enemy exactly on the player is skipped, as its distance of 0 would be
			// divided by.
			if (distance < DANGER_DISTANCE && distance > 0.0) {
				away += from_enemy / distance * ((DANGER_DISTANCE - distance) / DANGER_DISTANCE);
			}
		}
		enemies.clear();
	}
	engine::Vector2 direction;
	if (away != engine::Vector2()) {
		// Kiting: away from the crowd, drawn back inside near the walls so it is not cornered.
		const engine::Rect2 zone = ZoneService::get().get_current_zone_rect();
		engine::Vector2 inward;
		if (position.x < zone.position.x + WALL_MARGIN) {
			inward.x += 1.0;
		} else if (position.x > zone.end().x - WALL_MARGIN) {
			inward.x -= 1.0;
		}
		if (position.y < zone.position.y + WALL_MARGIN) {
			inward.y += 1.0;
		} else if (position.y > zone.end().y - WALL_MARGIN) {
			inward.y -= 1.0;
		}
		// Beside the left wall with away (-1, 0), inward (1, 0) cancels it to zero and the bot
		// would stop; the sideways turn added below keeps it moving.
		direction = away.normalized() + inward;
		if (inward != engine::Vector2()) {
			// Along the wall rather than into it: a quarter turn of the push, toward the centre.
			const engine::Vector2 side(-away.y, away.x);
			// The sign of the dot product picks the turn. At (100, 800) with the centre at (1000,
			// 500) and away (-1, 0), side is (0, -1) and the product is 300, so the bot goes up
			// along the wall.
			const engine::Vector2 to_centre = zone.get_center() - position;
			direction += (side.dot(to_centre) >= 0.0 ? side : -side).normalized();
		}
	} else {
		// Gathering: the nearest materials still lying free.
		double best = std::numeric_limits<double>::max();
		for (const engine::NodeRef<Gold>& ref : main->get_golds()) {
			const Gold* gold = ref.get();
			// Materials already drawn to someone, hidden or out of the tree are passed over, so
			// the bot does not chase what it cannot gather.
			if (!gold || !gold->is_inside_tree() || !gold->is_visible() || gold->attracted_by.get()) {
				continue;
			}
			const engine::Vector2 to_gold = gold->get_global_position() - position;
			if (to_gold.length_squared() < best) {
				best = to_gold.length_squared();
				direction = to_gold;
			}
		}
		// Also covers finding no materials, where direction is still zero.
		if (direction.length() < ARRIVED_DISTANCE) {
			direction = engine::Vector2();
		}
	}
	_press_direction(direction == engine::Vector2() ? direction : direction.normalized());
}

// Turns a direction into key strengths, y pointing down: (0.6, -0.8) presses right at 0.6 and up
// at 0.8 and releases left and down. A zero vector releases all four.
void RunSimulation::_press_direction(engine::Vector2 direction) {
	const auto press = [this](const char* action, double strength) {
		if (strength > 0.0) {
			_input.action_press(action, static_cast<float>(std::min(1.0, strength)));
		} else if (_input.is_action_pressed(action)) {
			_input.action_release(action);
		}
	};
	press(MOVE_RIGHT, direction.x);
	press(MOVE_LEFT, -direction.x);
	press(MOVE_DOWN, direction.y);
	press(MOVE_UP, -direction.y);
}

} // namespace game
