#pragma once

#include "engine/core/node.h"

namespace engine {

// Counts down `wait_time` seconds and emits `timeout`; repeats unless one-shot.
// Stops with the tree's pause unless its process mode says otherwise.
class Timer : public Node {
	ENGINE_NODE(Timer, Node)
public:
	enum class ProcessCallback { IDLE, PHYSICS };

	Signal<> timeout;

	double wait_time = 1.0;
	bool one_shot = false;
	bool autostart = false;
	bool paused = false; // a paused timer keeps its time left

	// Starts (or restarts) with `time` seconds, or `wait_time` when time <= 0.
	void start(double time = -1.0);
	void stop();
	bool is_stopped() const { return !_running; }
	double get_time_left() const { return _running ? _time_left : 0.0; }
	void set_wait_time(double seconds) { wait_time = seconds; }
	double get_wait_time() const { return wait_time; }
	void set_one_shot(bool value) { one_shot = value; }
	void set_autostart(bool value) { autostart = value; }
	void set_paused(bool value) { paused = value; }
	void set_process_callback(ProcessCallback callback);
	ProcessCallback get_process_callback() const { return _callback; }

protected:
	void _ready();
	void _process(double delta);
	void _physics_process(double delta);

private:
	void _advance(double delta);
	void _update_processing();

	ProcessCallback _callback = ProcessCallback::IDLE;
	double _time_left = 0.0;
	bool _running = false;
};

} // namespace engine
