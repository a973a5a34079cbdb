#pragma once

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/scene_tree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Input;
} // namespace engine

namespace game {

class Entity;
class EntitySpawner;
class Main;

// A whole run played without a window by a scripted bot: the run is built as
// the difficulty screen builds it (StartWaveOptions), both gameplay
// generators and the cosmetic one are seeded, and the real wave scene runs
// tick by tick at the fixed rate, one wave scene after the other, until the
// run is won or lost. The bot steers player 1 through the same move actions
// a keyboard gives: away from the enemies near it, along the walls' inside,
// and to the nearest materials when no enemy is near. The choices between
// waves are the wave scene's own automatic ones (every crate taken, the
// first upgrade offered).
//
// Each wave gives one summary: kills by the players, player 1's gold, level
// and health once the wave scene is gone, how the wave ended, its ticks, the
// living enemy and tree counters left behind and how many of the wave's
// nodes outlived it. `arena --headless --simulate-run` prints them.
//
// The tree, the input and the installed services are the caller's (the app,
// or a HeadlessArena); the tree must build scenes from the content folder.
// While it runs, the simulation stands between the tree and its scene
// loader, to see which scene each wave leads to.
class RunSimulation {
public:
	static constexpr double TICK = 1.0 / 60.0;
	// A wave lasting this much past its clock stops the run as unfinished.
	static constexpr double WAVE_OVERTIME = 60.0; // seconds
	// Enemies within this distance push the bot away; beyond it, it gathers.
	static constexpr double DANGER_DISTANCE = 260.0;
	// Within this distance of a wall the bot is drawn back inside.
	static constexpr double WALL_MARGIN = 160.0;

	enum class Ending { CLEARED, WON, LOST, UNFINISHED };

	struct Options {
		std::string character_id; // empty: the catalogue's first
		std::string weapon_id;
		int difficulty = 0;
		std::uint64_t seed = 1;
		int start_wave = 1;
		int max_waves = 0; // above 0: the run stops, unfinished, after that many cleared waves
		bool track_nodes = true; // count the nodes that outlive their wave (a little slower)
	};

	struct WaveSummary {
		int wave = 0;
		int kills = 0;
		int gold = 0;
		int level = 0;
		int health = 0;
		int max_health = 0;
		Ending ending = Ending::UNFINISHED;
		long long ticks = 0;
		int living_enemies_after = 0;
		int living_trees_after = 0;
		int nodes_outliving = 0;

		// "wave 3: cleared, 41 kills, 57 gold, level 4, health 22/30, 1080 ticks"
		std::string to_line() const;
		bool operator==(const WaveSummary&) const = default;
	};

	struct Result {
		std::vector<WaveSummary> waves;
		Ending outcome = Ending::UNFINISHED;
		std::string last_scene; // the scene path the last wave led to
		long long ticks = 0;
		std::string error; // why the run could not start or stopped unfinished

		// One line per wave, then "run won at wave 20 (seed 1, 12000 ticks)" or the like.
		std::string to_text(std::uint64_t seed) const;
	};

	static const char* ending_name(Ending ending);

	RunSimulation(engine::SceneTree& tree, engine::Input& input, Options options);
	~RunSimulation();
	RunSimulation(const RunSimulation&) = delete;
	RunSimulation& operator=(const RunSimulation&) = delete;

	// Builds the run and opens its first wave scene; false with `result().error` when it cannot.
	bool start();
	// One fixed-rate tick with the bot's input; false once the run is over.
	bool step();
	// Both: the whole run.
	const Result& run();

	bool finished() const { return _finished; }
	const Result& result() const { return _result; }
	const Options& options() const { return _options; }
	// The wave scene playing now; null between runs.
	Main* current_wave() const;

private:
	void _begin_wave(Main& main);
	void _end_wave();
	void _finish(Ending outcome, std::string error = {});
	void _observe();
	void _steer();
	void _press_direction(engine::Vector2 direction);
	void _on_node_added(engine::Node* node);

	engine::SceneTree& _tree;
	engine::Input& _input;
	Options _options;
	Result _result;
	bool _started = false;
	bool _finished = false;
	engine::SceneTree::SceneLoader _own_loader; // the tree's, restored at the end
	std::string _requested_scene;                // the last path asked of the loader
	// Ends the simulation's connections to the scenes when it goes.
	std::unique_ptr<engine::Object> _receiver;
	engine::ConnectionId _node_added_connection = 0;

	// The wave being played.
	engine::NodeRef<Main> _main;
	bool _in_wave = false;
	long long _between_ticks = 0; // ticks since the last wave scene went
	engine::NodeRef<EntitySpawner> _spawner;
	WaveSummary _current;
	long long _wave_tick_limit = 0;
	bool _player_seen_alive = false;
	bool _health_frozen = false; // the clean-up began with player 1 standing
	std::vector<engine::NodeRef<engine::Node>> _wave_nodes;
	std::vector<const Entity*> _nearby_scratch; // room for the enemies the bot looks at each tick
};

} // namespace game
