#pragma once

#include "engine/core/object.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Calls queued for "the end of the frame": deferred calls, deferred signal
// connections, deferred property sets. A call names the object it belongs to
// and is dropped when that object is gone by the time it runs. Calls queued
// while flushing run in the same flush, after the ones already queued.
class MessageQueue {
public:
	MessageQueue();
	~MessageQueue();
	MessageQueue(const MessageQueue&) = delete;
	MessageQueue& operator=(const MessageQueue&) = delete;

	// The queue of the running scene tree, or null outside one.
	static MessageQueue* current();

	void push(ObjectRef guard, std::function<void()> call);
	void push(std::function<void()> call);
	void flush();
	std::size_t size() const { return _calls.size(); }

private:
	struct Call {
		Call(ObjectRef guard_, bool guarded_, std::function<void()> call_)
			: guard(std::move(guard_)), guarded(guarded_), call(std::move(call_)) {}
		ObjectRef guard;
		bool guarded = false;
		std::function<void()> call;
	};
	std::vector<Call> _calls;
	// Queues alive at once form a stack, newest on top; each one unlinks
	// itself when it goes, whatever the order.
	MessageQueue* _previous = nullptr;
	MessageQueue* _next = nullptr;
	bool _flushing = false;
};

} // namespace engine
