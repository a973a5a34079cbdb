#pragma once

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

// A per-frame update that runs only when asked: `request()` switches the
// node's per-frame callback on, the next frame emits `updated` once and
// switches it off again. Any number of requests before that frame give one
// update. Runs while the tree is paused. Keep it as a child of its user.
class OneShotUpdate final : public Node {
	ENGINE_NODE(OneShotUpdate, Node)
public:
	Signal<> updated;

	OneShotUpdate();
	void request();
	bool is_pending() const { return is_processing(); }

protected:
	void _process(double delta);
};

} // namespace engine
