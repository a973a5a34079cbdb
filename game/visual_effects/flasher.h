#pragma once

#include "engine/core/node.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class CanvasItem;
class Timer;
} // namespace engine

namespace game {

// Blinks interface nodes: `flash()` toggles each node of `node_paths`
// between clear and its opacity at set-up every 0.05 s, `flash_count` + 1
// times, then restores them (and hides them with `hide_after_flash`).
class Flasher : public engine::Node {
	ENGINE_NODE(Flasher, engine::Node)
public:
	static constexpr double STEP = 0.05;

	std::vector<std::string> node_paths; // from this node
	bool hide_after_flash = false;
	int flash_count = 12;

	// Starts (or restarts) the blinking.
	void flash();
	bool is_flashing() const;
	engine::Timer* get_timer() const { return _timer; }

protected:
	void _ready();

private:
	void _on_Timer_timeout();

	struct Flashed {
		engine::ObjectRef node; // a CanvasItem
		double opacity = 1.0;
	};
	std::vector<Flashed> _nodes;
	engine::Timer* _timer = nullptr; // own child
	int _count = 0;
};

} // namespace game
