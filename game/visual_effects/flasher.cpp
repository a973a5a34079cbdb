/*
 * Blinks a set of nodes from a repeating timeout. _ready resolves the paths and records each
 * opacity, so node_paths must be filled before then; flash resets the count and starts the timer,
 * and the timeout handler toggles until the count runs out.
 */
#include "game/visual_effects/flasher.h"

#include "engine/core/canvas_item.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"

#include <memory>

namespace game {

void Flasher::_ready() {
	for (const std::string& path : node_paths) {
		auto* item = get_node<engine::CanvasItem>(path);
		if (!item) {
			engine::log_warning("Flasher: no drawable node at '" + path + "'");
			continue;
		}
		// Recorded once here, not in flash, so a restart in mid-blink cannot take 0 for the normal
		// opacity.
		_nodes.push_back({engine::ObjectRef(item), item->modulate.a});
	}
	auto timer = std::make_unique<engine::Timer>();
	timer->set_name("Timer");
	timer->set_wait_time(STEP);
	_timer = &add_child(std::move(timer));
	_timer->timeout.connect(this, &Flasher::_on_Timer_timeout);
}

bool Flasher::is_flashing() const { return _timer && !_timer->is_stopped(); }

void Flasher::flash() {
	_count = 0;
	if (_timer) {
		_timer->start();
	}
}

void Flasher::_on_Timer_timeout() {
	// With flash_count at 12, counts 0 to 12 give 13 toggles and the 14th timeout ends the
	// blinking, about 0.7 s after the start.
	if (_count > flash_count) {
		_timer->stop();
		for (const Flashed& flashed : _nodes) {
			if (auto* item = dynamic_cast<engine::CanvasItem*>(flashed.node.get())) {
				// Restored even when the node is then hidden, so that it is visible again as soon
				// as something shows it.
				item->modulate.a = flashed.opacity;
				if (hide_after_flash) {
					item->hide();
				}
			}
		}
		return;
	}
	for (const Flashed& flashed : _nodes) {
		if (auto* item = dynamic_cast<engine::CanvasItem*>(flashed.node.get())) {
			item->modulate.a = item->modulate.a == 0.0 ? flashed.opacity : 0.0;
		}
	}
	++_count;
}

} // namespace game
