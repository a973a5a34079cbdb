#include "engine/core/message_queue.h"

#include "engine/core/log.h"

namespace engine {

namespace {
// The newest living queue is the current one; tests that build a second tree
// inside the first get the inner one until it is gone.
MessageQueue* current_queue = nullptr;
} // namespace

MessageQueue::MessageQueue() : _previous(current_queue) {
	if (_previous) {
		_previous->_next = this;
	}
	current_queue = this;
}

MessageQueue::~MessageQueue() {
	if (_previous) {
		_previous->_next = _next;
	}
	if (_next) {
		_next->_previous = _previous;
	} else {
		current_queue = _previous;
	}
}

MessageQueue* MessageQueue::current() { return current_queue; }

void MessageQueue::push(ObjectRef guard, std::function<void()> call) {
	_calls.emplace_back(std::move(guard), true, std::move(call));
}

void MessageQueue::push(std::function<void()> call) { _calls.emplace_back(ObjectRef(), false, std::move(call)); }

void MessageQueue::flush() {
	if (_flushing) {
		return;
	}
	_flushing = true;
	// Index loop: calls may queue more calls, which run in this same flush.
	for (std::size_t i = 0; i < _calls.size(); ++i) {
		Call call = std::move(_calls[i]);
		if (call.guarded && !call.guard.is_valid()) {
			continue;
		}
		call.call();
		if (i > 100000000) {
			log_error("MessageQueue: deferred calls keep queueing themselves; dropping the rest");
			break;
		}
	}
	_calls.clear();
	_flushing = false;
}

} // namespace engine
