/*
 * Turns frame or physics deltas into a countdown that ends in a signal; whatever changes _running
 * or _callback calls _update_processing() afterwards, so only the matching update stays on.
 */
#include "engine/core/timer.h"

namespace engine {

void Timer::start(double time) {
	_time_left = time > 0.0 ? time : wait_time;
	_running = true;
	_update_processing();
}

void Timer::stop() {
	_running = false;
	_update_processing();
}

void Timer::set_process_callback(ProcessCallback callback) {
	_callback = callback;
	_update_processing();
}

void Timer::_update_processing() {
	set_process(_running && _callback == ProcessCallback::IDLE);
	set_physics_process(_running && _callback == ProcessCallback::PHYSICS);
}

void Timer::_ready() {
	if (autostart && !_running) {
		start();
	}
	_update_processing();
}

void Timer::_process(double delta) {
	if (_callback == ProcessCallback::IDLE) {
		_advance(delta);
	}
}

void Timer::_physics_process(double delta) {
	if (_callback == ProcessCallback::PHYSICS) {
		_advance(delta);
	}
}

void Timer::_advance(double delta) {
	if (!_running || paused) {
		return;
	}
	_time_left -= delta;
	if (_time_left > 1e-9) {
		return;
	}
	if (one_shot) {
		_running = false;
		_time_left = 0.0;
		_update_processing();
	} else {
		// Keep the remainder so a repeating timer does not drift.
		_time_left += wait_time > 0.0 ? wait_time : delta;
		// A delta spanning several periods emits once: 0.1 left, minus 0.35, plus 0.1 is -0.15, so
		// a full wait begins.
		if (_time_left < 0.0) {
			_time_left = wait_time;
		}
	}
	// Emitted last, so a handler may call start() or stop() and have it hold.
	timeout.emit();
}

} // namespace engine
