/*
 * Runs a list of steps, each holding tweeners that share the same time, and carries unused time
 * from one step to the next. Building calls fill _steps through _append(); the node's update calls
 * advance(), which hands over to _run(), which calls _step() on each unfinished tweener of the
 * current step. Those calls run outside code that may free, kill, rewind or rebuild the tween, so
 * _run() re-checks its state after each one. _generation tells it that the sequence changed, and
 * _retired keeps dropped tweeners alive until the outermost advance ends.
 */
#include "engine/core/tween.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

Tween::Tweener::Result Tween::CallbackTweener::_step(double& delta) {
	if (_guarded && !_guard.is_valid()) {
		return Result::TARGET_LOST;
	}
	_elapsed += delta;
	if (_elapsed < _delay - TIME_EPSILON) {
		delta = 0.0;
		return Result::RUNNING;
	}
	// With a 0.5 s delay and 0.51 s elapsed, 0.01 s is handed on; max() covers ending up to
	// TIME_EPSILON early.
	delta = std::max(0.0, _elapsed - _delay);
	// The call may free this tween (and this tweener with it): run a copy and touch nothing afterwards.
	std::function<void()> call = _call;
	call();
	return Result::DONE;
}

Tween::Tweener::Result Tween::IntervalTweener::_step(double& delta) {
	_elapsed += delta;
	if (_elapsed < _duration - TIME_EPSILON) {
		delta = 0.0;
		return Result::RUNNING;
	}
	delta = std::max(0.0, _elapsed - _duration);
	return Result::DONE;
}

Tween::~Tween() = default;

double Tween::_checked_duration(double duration) {
	if (duration < 0.0) {
		log_warning("Tween: negative duration " + std::to_string(duration) + ", using 0");
		return 0.0;
	}
	return duration;
}

Tween::CallbackTweener& Tween::tween_callback(const Object* guard, std::function<void()> call) {
	return _add(std::make_unique<CallbackTweener>(ObjectRef(guard), guard != nullptr, std::move(call)));
}

Tween::IntervalTweener& Tween::tween_interval(double seconds) {
	return _add(std::make_unique<IntervalTweener>(_checked_duration(seconds)));
}

void Tween::_begin_building() {
	if (!_done) {
		return;
	}
	// The last sequence is over: start a new one with the default settings.
	if (_advancing > 0) {
		for (Step& step : _steps) {
			_retired.push_back(std::move(step));
		}
	}
	_steps.clear();
	_current = 0;
	_loops = 1;
	_loops_done = 0;
	_transition = Transition::LINEAR;
	_ease = Ease::IN_OUT;
	_parallel = false;
	_join_next = false;
	_chain_next = false;
	_done = false;
	_held = false;
	// Makes a _run() still on the stack return instead of continuing with the new steps.
	++_generation;
}

void Tween::_append(std::unique_ptr<Tweener> tweener) {
	_begin_building();
	// chain() wins over parallel mode, and both one-time flags are used up by this tweener. The
	// first tweener has no step to join.
	const bool join = !_steps.empty() && !_chain_next && (_join_next || _parallel);
	_join_next = false;
	_chain_next = false;
	if (join) {
		_steps.back().push_back(std::move(tweener));
	} else {
		Step step;
		step.push_back(std::move(tweener));
		_steps.push_back(std::move(step));
	}
	_update_processing();
}

Tween& Tween::parallel() {
	_begin_building();
	_join_next = true;
	_chain_next = false;
	return *this;
}

Tween& Tween::set_parallel(bool parallel) {
	_begin_building();
	_parallel = parallel;
	return *this;
}

Tween& Tween::chain() {
	_begin_building();
	_chain_next = true;
	_join_next = false;
	return *this;
}

Tween& Tween::set_loops(int loops) {
	_begin_building();
	_loops = loops;
	return *this;
}

Tween& Tween::set_trans(Transition transition) {
	_begin_building();
	_transition = transition;
	return *this;
}

Tween& Tween::set_ease(Ease ease) {
	_begin_building();
	_ease = ease;
	return *this;
}

void Tween::set_process_callback(ProcessCallback callback) {
	_callback = callback;
	_update_processing();
}

void Tween::_rewind() {
	for (Step& step : _steps) {
		for (auto& tweener : step) {
			tweener->_done = false;
			tweener->_reset();
		}
	}
	_current = 0;
	_loops_done = 0;
	++_generation;
}

void Tween::play() {
	if (_steps.empty()) {
		return;
	}
	if (_done) {
		_rewind();
		_done = false;
	}
	_held = false;
	_update_processing();
}

void Tween::pause() {
	_held = true;
	_update_processing();
}

void Tween::stop() {
	// A finished tween keeps _done, so play() does the rewinding.
	if (!_done) {
		_rewind();
	}
	_held = true;
	_update_processing();
}

void Tween::kill() {
	if (_advancing > 0) {
		// A tweener of the advance in progress may be the caller; free them once it unwinds.
		for (Step& step : _steps) {
			_retired.push_back(std::move(step));
		}
	}
	_steps.clear();
	_current = 0;
	_done = true;
	++_generation;
	_update_processing();
}

void Tween::_update_processing() {
	const bool active = is_running();
	set_process(active && _callback == ProcessCallback::IDLE);
	set_physics_process(active && _callback == ProcessCallback::PHYSICS);
}

void Tween::_ready() { _update_processing(); }

void Tween::_process(double delta) {
	if (_callback == ProcessCallback::IDLE) {
		advance(delta);
	}
}

void Tween::_physics_process(double delta) {
	if (_callback == ProcessCallback::PHYSICS) {
		advance(delta);
	}
}

void Tween::advance(double delta) {
	if (!is_running() || delta < 0.0) {
		return;
	}
	ObjectRef self(this);
	++_advancing;
	_run(delta, self);
	if (!self.is_valid()) {
		return; // freed by one of its calls
	}
	// A call may itself advance this tween; only the outermost advance frees retired tweeners, as
	// one of them may still be executing.
	if (--_advancing == 0) {
		_retired.clear();
	}
}

bool Tween::_going_away() const {
	for (const Node* node = this; node; node = node->get_parent()) {
		if (node->is_queued_for_deletion()) {
			return true;
		}
	}
	return false;
}

void Tween::_run(double delta, const ObjectRef& self) {
	const std::uint64_t generation = _generation;
	double remaining = delta;
	// Time left when the current loop began within this advance (negative: it began earlier).
	double lap_start_remaining = -1.0;
	while (true) {
		bool active = false;
		double left_over = remaining;
		for (std::size_t i = 0; i < _steps[_current].size(); ++i) {
			Tweener& tweener = *_steps[_current][i];
			if (tweener._done) {
				continue;
			}
			double budget = remaining;
			const Tweener::Result result = tweener._step(budget);
			// Validity comes first: the other two tests read members of this tween.
			if (!self.is_valid() || _generation != generation || _going_away()) {
				return; // a call freed, killed, rewound or queued the tween (or its owner) for deletion
			}
			if (result == Tweener::Result::TARGET_LOST) {
				kill();
				return;
			}
			if (result == Tweener::Result::RUNNING) {
				active = true;
			} else {
				// Set before the pause check below, so a call that pauses the tween is not made
				// again on resume.
				tweener._done = true;
			}
			// The slowest tweener decides: with 0.3 s to spend, tweeners needing 0.1 and 0.25 s
			// leave 0.05 s for the next step.
			left_over = std::min(left_over, budget);
			if (!is_running()) {
				return; // paused by a call
			}
		}
		remaining = left_over;
		if (active) {
			return;
		}
		if (++_current < _steps.size()) {
			continue;
		}
		++_loops_done;
		if (_loops > 0 && _loops_done >= _loops) {
			// All state is settled before the signal, since a handler may build a new sequence,
			// replay or free the tween; nothing is touched afterwards.
			_done = true;
			_update_processing();
			finished.emit();
			return;
		}
		// An endless loop whose lap used no time would spin here forever. With callbacks only and
		// 0.016 s, the first lap records 0.016 and the second, ending at 0.016 again, is stopped.
		if (_loops <= 0 && lap_start_remaining >= 0.0 && remaining >= lap_start_remaining) {
			log_error("Tween: a loop that never ends takes no time; stopping it");
			kill();
			return;
		}
		lap_start_remaining = remaining;
		_current = 0;
		// Unlike _rewind(), this keeps _loops_done and _generation, so the run goes on.
		for (auto& step : _steps) {
			for (auto& tweener : step) {
				tweener->_done = false;
				tweener->_reset();
			}
		}
	}
}

} // namespace engine
