/*
 * Connects handlers to signals, emits, and reads back what ran, either from a shared text log or
 * from a counter. The log shows order as well as count, since handlers append to it as they are
 * called. Many cases change the connections, or destroy a receiver or the signal itself, while an
 * emission is under way. Together they fix which changes take effect at once and which wait for
 * the next emission. Deferred connections add a second stage: the call is queued at emit and runs
 * at flush.
 */
#include "engine/core/signal.h"

#include "engine/core/message_queue.h"
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Test receiver that writes its name and the value it got to a log owned by the test. The log is
// borrowed, so it has to outlive the receiver; the tests declare it first for that reason.
class Receiver : public engine::Object {
	ENGINE_OBJECT(Receiver, engine::Object)
public:
	explicit Receiver(std::vector<std::string>* log, std::string name = "r") : _log(log), _name(std::move(name)) {}
	void on_value(int value) { _log->push_back(_name + ":" + std::to_string(value)); }
	void on_value_with_tag(int value, std::string tag) { _log->push_back(_name + ":" + std::to_string(value) + tag); }

private:
	std::vector<std::string>* _log;
	std::string _name;
};

} // namespace

TEST(Signal, HandlersRunInConnectionOrderAndFirstJumpsAhead) {
	std::vector<std::string> log;
	Receiver a(&log, "a"), b(&log, "b"), c(&log, "c");
	engine::Signal<int> changed;
	changed.connect(&a, &Receiver::on_value);
	changed.connect(&b, &Receiver::on_value);
	changed.connect(&c, &Receiver::on_value, engine::Connect::FIRST);
	changed.emit(1);
	EXPECT_EQ(log, (std::vector<std::string>{"c:1", "a:1", "b:1"}));
}

TEST(Signal, DisconnectAndIsConnectedByMethod) {
	std::vector<std::string> log;
	Receiver a(&log);
	engine::Signal<int> changed;
	changed.connect(&a, &Receiver::on_value);
	EXPECT_TRUE(changed.is_connected(&a, &Receiver::on_value));
	// The method is part of the match: the same object with another method counts as not
	// connected.
	EXPECT_FALSE(changed.is_connected(&a, &Receiver::on_value_with_tag));
	EXPECT_TRUE(changed.disconnect(&a, &Receiver::on_value));
	// A second disconnect finds nothing and reports it by returning false.
	EXPECT_FALSE(changed.disconnect(&a, &Receiver::on_value));
	changed.emit(1);
	EXPECT_TRUE(log.empty());
}

TEST(Signal, BoundArgumentsFollowTheSignalsOwn) {
	std::vector<std::string> log;
	Receiver a(&log);
	engine::Signal<int> changed;
	// The bound "!" is stored with the connection and passed after the emitted value, so emit(4)
	// calls on_value_with_tag(4, "!") and logs "r:4!".
	changed.connect(&a, &Receiver::on_value_with_tag, engine::Connect::DEFAULT, std::string("!"));
	changed.emit(4);
	EXPECT_EQ(log, (std::vector<std::string>{"r:4!"}));
}

TEST(Signal, OneShotRunsOnceEvenWhenReemittedFromItsHandler) {
	engine::Signal<> fired;
	int calls = 0;
	// The connection has to be gone before the handler's body runs. If it were removed after the
	// call, the nested emit would find it again and recurse without end.
	fired.connect([&] {
		++calls;
		fired.emit(); // must not call this handler again
	}, engine::Connect::ONE_SHOT);
	fired.emit();
	fired.emit();
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(fired.connection_count(), 0u);
}

TEST(Signal, ReceiverFreedMidEmissionIsNotCalled) {
	std::vector<std::string> log;
	auto doomed = std::make_unique<Receiver>(&log, "doomed");
	engine::Signal<int> changed;
	// Connected first, so it destroys the receiver before the emission reaches the receiver's own
	// connection. That connection must then be skipped and dropped, which leaves this lambda as
	// the one counted below.
	changed.connect([&](int) { doomed.reset(); });
	changed.connect(doomed.get(), &Receiver::on_value);
	changed.emit(1);
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(changed.connection_count(), 1u);
}

TEST(Signal, HandlerConnectedDuringEmissionWaitsForTheNext) {
	engine::Signal<> fired;
	int late_calls = 0;
	// The outer handler is one-shot so that the second emission does not connect another late
	// handler. The first emission adds the inner one without calling it.
	fired.connect([&] { fired.connect([&] { ++late_calls; }); }, engine::Connect::ONE_SHOT);
	fired.emit();
	EXPECT_EQ(late_calls, 0);
	fired.emit();
	EXPECT_EQ(late_calls, 1);
}

TEST(Signal, HandlerDisconnectedByAnEarlierOneIsSkipped) {
	std::vector<std::string> log;
	Receiver b(&log, "b");
	engine::Signal<int> changed;
	// Disconnecting takes effect inside the running emission, unlike connecting, which waits for
	// the next one.
	changed.connect([&](int) { changed.disconnect(&b, &Receiver::on_value); });
	changed.connect(&b, &Receiver::on_value);
	changed.emit(1);
	EXPECT_TRUE(log.empty());
}

TEST(Signal, OwnerDestroyedByAHandlerDoesNotCrashTheEmission) {
	struct Owner {
		engine::Signal<> died;
	};
	auto owner = std::make_unique<Owner>();
	int after = 0;
	// This destroys the signal while its own emit is on the stack, so the emission may not touch
	// the signal's members afterwards. The second handler still runs: destroying the signal does
	// not cancel the calls left, whereas freeing a receiver or disconnecting it does.
	owner->died.connect([&] { owner.reset(); });
	owner->died.connect([&] { ++after; });
	owner->died.emit();
	EXPECT_EQ(after, 1); // the snapshot still runs
}

TEST(Signal, DeferredConnectionRunsAtFlushWithCopiedArguments) {
	// The signal is never handed this queue, yet its deferred calls run from it, so it is created
	// before anything is emitted.
	engine::MessageQueue queue;
	std::vector<std::string> log;
	auto receiver = std::make_unique<Receiver>(&log);
	auto gone = std::make_unique<Receiver>(&log, "gone");
	engine::Signal<int> changed;
	changed.connect(receiver.get(), &Receiver::on_value, engine::Connect::DEFERRED);
	changed.connect(gone.get(), &Receiver::on_value, engine::Connect::DEFERRED);
	int value = 5;
	// The value is copied into the queued call here. Changing the variable to 6 before the flush
	// must not show, so the log gets "r:5".
	changed.emit(value);
	value = 6;
	EXPECT_TRUE(log.empty());
	gone.reset(); // freed before the end of the frame: its call is dropped
	queue.flush();
	EXPECT_EQ(log, (std::vector<std::string>{"r:5"}));
}

TEST(Signal, NeverConnectedSignalAnswersQueriesAndTakesItsFirstHandlerFromAnotherEmission) {
	std::vector<std::string> log;
	Receiver a(&log);
	// Until a first connection is made, queries and removals have to cope with an empty list: they
	// answer zero or false, and the emit does nothing.
	engine::Signal<int> idle;
	idle.emit(1);
	idle.disconnect_all();
	EXPECT_EQ(idle.connection_count(), 0u);
	EXPECT_FALSE(idle.disconnect(1));
	EXPECT_FALSE(idle.is_connected(1));
	EXPECT_FALSE(idle.is_connected(&a, &Receiver::on_value));
	EXPECT_FALSE(idle.disconnect(&a, &Receiver::on_value));

	engine::Signal<int> trigger;
	trigger.connect([&](int value) {
		idle.connect(&a, &Receiver::on_value);
		idle.emit(value); // connected and emitted from inside another emission
	});
	trigger.emit(2);
	EXPECT_EQ(idle.connection_count(), 1u);
	EXPECT_TRUE(idle.is_connected(&a, &Receiver::on_value));
	EXPECT_EQ(log, (std::vector<std::string>{"r:2"}));
}

TEST(Signal, ManyConnectionsKeepTheirOrderThroughGrowthAndDisconnects) {
	// Past the few connections a list holds in place, with FIRST ones and
	// disconnects in between, and a second round of connecting after them.
	std::vector<std::string> log;
	std::vector<std::unique_ptr<Receiver>> receivers;
	for (int i = 0; i < 9; ++i) {
		receivers.push_back(std::make_unique<Receiver>(&log, std::string(1, static_cast<char>('a' + i))));
	}
	engine::Signal<int> changed;
	std::vector<engine::ConnectionId> ids;
	for (int i = 0; i < 6; ++i) {
		// Indexes 2 and 5 (c and f) go to the front. The list grows as a, ab, cab, cabd, cabde,
		// fcabde, so the later FIRST handler ends up ahead of the earlier one.
		const auto flags = i % 3 == 2 ? engine::Connect::FIRST : engine::Connect::DEFAULT;
		ids.push_back(changed.connect(receivers[static_cast<std::size_t>(i)].get(), &Receiver::on_value, flags));
	}
	changed.emit(1);
	EXPECT_EQ(log, (std::vector<std::string>{"f:1", "c:1", "a:1", "b:1", "d:1", "e:1"}));
	// Removes a by its id, and the next line removes f by object and method. That leaves c, b, d,
	// e; g, h and i are then appended, and freeing d gives the order checked at the end.
	EXPECT_TRUE(changed.disconnect(ids[0]));
	EXPECT_TRUE(changed.disconnect(receivers[5].get(), &Receiver::on_value));
	EXPECT_TRUE(changed.is_connected(receivers[2].get(), &Receiver::on_value));
	EXPECT_FALSE(changed.is_connected(receivers[0].get(), &Receiver::on_value));
	for (int i = 6; i < 9; ++i) {
		changed.connect(receivers[static_cast<std::size_t>(i)].get(), &Receiver::on_value);
	}
	receivers[3].reset(); // freed: its connection ends
	log.clear();
	changed.emit(2);
	EXPECT_EQ(log, (std::vector<std::string>{"c:2", "b:2", "e:2", "g:2", "h:2", "i:2"}));
	EXPECT_EQ(changed.connection_count(), 6u);
}

TEST(Signal, HandlersTakeArgumentsByValueOrByReference) {
	// A handler may take a value it changes or moves from, without touching
	// the emitter's.
	engine::Signal<std::string> said;
	std::vector<std::string> heard;
	said.connect([&heard](std::string text) {
		text += "!";
		heard.push_back(std::move(text));
	});
	// Takes an rvalue although the emitter's text is const, so it must be given a copy of its own.
	// Moving out of that copy leaves "hi" intact for the handler after it.
	said.connect([&heard](std::string&& text) { heard.push_back(std::move(text)); });
	said.connect([&heard](const std::string& text) { heard.push_back(text); });
	const std::string text = "hi";
	said.emit(text);
	EXPECT_EQ(heard, (std::vector<std::string>{"hi!", "hi", "hi"}));
	// A reference signal hands over the object itself, not a copy.
	engine::Signal<const std::string&> named;
	const std::string* seen = nullptr;
	named.connect([&seen](const std::string& name) { seen = &name; });
	named.emit(text);
	// Compares addresses, since equal text would also pass if a copy had been made.
	EXPECT_EQ(seen, &text);
}
