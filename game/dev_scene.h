#pragma once

#include "game/dev_scene_options.h"

#include "engine/core/node.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Input;
class ResourceLoader;
class SceneTree;
} // namespace engine

namespace game {

// A developer run that opens one screen (see DevSceneOptions): seeds the
// run, joins the players (co-op for more than one: player 1 on the keyboard,
// the others on virtual gamepads), gives each player a character, a weapon,
// an item of every tier and gold from the catalogue, opens the scene with
// the game's theme and gives each player's cursor its first control (and
// their gold to the gold labels of their part of the screen). Then,
// as a node of the tree, presses the scripted actions one per frame.
class DevScene final : public engine::Node {
	ENGINE_NODE(DevScene, engine::Node)
public:
	DevScene(DevSceneOptions options, std::uint64_t seed);

	// Sets up the run with both gameplay generators seeded with `seed` and
	// opens the scene as the current one; "" on success, else the fault (the
	// start wave is past the zone's last, the scene cannot be loaded, or is
	// not a node tree).
	static std::string open(engine::SceneTree& tree, engine::Input& input, engine::ResourceLoader& resources,
			const std::string& content_dir, const DevSceneOptions& options, std::uint64_t seed);

protected:
	void _process(double delta);

private:
	void _set_up_run(engine::Input& input) const;
	void _give_first_focus();
	// The player's gold in the gold labels of their part of the screen; in
	// co-op the gold icons there take the player's colour.
	void _show_gold(engine::Node& node, int player_index) const;
	void _send(const DevSceneOptions::Press& press, bool pressed) const;

	DevSceneOptions _options;
	std::uint64_t _seed;
	int _frames = 0;
	std::size_t _next_press = 0;
	bool _holding = false;
};

} // namespace game
