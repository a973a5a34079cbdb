#pragma once

#include "engine/core/block_pool.h"
#include "engine/core/message_queue.h"
#include "engine/core/object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <memory_resource>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

// Flags of a connection; combine with |.
enum class Connect : std::uint32_t {
	DEFAULT = 0,
	DEFERRED = 1, // the call runs at the end of the frame, with copies of the arguments
	ONE_SHOT = 2, // disconnected before its first call
	FIRST = 4,    // runs before the handlers connected earlier (without FIRST)
};
constexpr Connect operator|(Connect a, Connect b) {
	return static_cast<Connect>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool has_flag(Connect flags, Connect flag) {
	return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(flag)) != 0;
}

using ConnectionId = std::uint64_t;

namespace detail {
ConnectionId next_connection_id();

// The bytes of a member function pointer, kept in place: naming the method
// of a connection costs no allocation.
struct MethodKey {
	unsigned char bytes[2 * sizeof(void*)] = {};
	std::uint8_t size = 0; // 0: no method (a callable)
	bool empty() const { return size == 0; }
	friend bool operator==(const MethodKey& a, const MethodKey& b) {
		return a.size == b.size && std::memcmp(a.bytes, b.bytes, a.size) == 0;
	}
};

template <class M>
MethodKey method_key(M method) {
	static_assert(sizeof(M) <= sizeof(MethodKey::bytes), "a member function pointer larger than two words");
	MethodKey key;
	std::memcpy(key.bytes, &method, sizeof(M));
	key.size = static_cast<std::uint8_t>(sizeof(M));
	return key;
}
} // namespace detail

// A typed event: `Signal<int, const Hitbox&> hit;` emitted with `hit.emit(3, box)`.
//
// Order: handlers run in connection order; those connected with FIRST run
// before all others, the latest FIRST first. A connection ends when its
// receiver is freed or it is disconnected. Emission walks a snapshot, so
// receivers may connect, disconnect or be freed during it: one disconnected
// or freed during the emission is not called afterwards, one connected during
// it is first called on the next emission. The signal itself may be destroyed
// by a handler (its owner freed) without harm.
//
// The connection list is made on the first connect: a node carries many
// signals that are never connected, and building one costs no allocation.
// A connection is one block, its handler held inside it; the list keeps
// its first two connections inside itself. Both come from the block pool.
template <class... Args>
class Signal {
public:
	using Handler = std::function<void(Args...)>;

	Signal() = default;
	Signal(const Signal&) = delete;
	Signal& operator=(const Signal&) = delete;

	// A member function of `receiver`, optionally with extra arguments bound after the signal's:
	//   timer.timeout.connect(this, &Enemy::on_timeout, Connect::DEFAULT, 3)
	template <class T, class... MArgs, class... Bound>
		requires std::is_base_of_v<Object, T>
	ConnectionId connect(T* receiver, void (T::*method)(MArgs...), Connect flags = Connect::DEFAULT,
			Bound... bound) {
		static_assert(sizeof...(MArgs) == sizeof...(Args) + sizeof...(Bound),
				"handler must take the signal's arguments followed by the bound ones");
		auto handler = [receiver, method, bound...](Args... args) {
			(receiver->*method)(std::forward<Args>(args)..., bound...);
		};
		return _add(ObjectRef(receiver), true, detail::method_key(method), std::move(handler), flags);
	}

	// Any callable tied to the lifetime of `receiver` (null: lives until disconnected).
	template <class F>
		requires std::is_invocable_v<F, Args...>
	ConnectionId connect(const Object* receiver, F&& handler, Connect flags = Connect::DEFAULT) {
		return _add(ObjectRef(receiver), receiver != nullptr, {}, std::forward<F>(handler), flags);
	}

	template <class F>
		requires std::is_invocable_v<F, Args...>
	ConnectionId connect(F&& handler, Connect flags = Connect::DEFAULT) {
		return _add({}, false, {}, std::forward<F>(handler), flags);
	}

	bool disconnect(ConnectionId id) {
		if (!_state) {
			return false;
		}
		auto& slots = _state->slots;
		auto it = std::find_if(slots.begin(), slots.end(), [id](const auto& slot) { return slot->id == id; });
		if (it == slots.end()) {
			return false;
		}
		(*it)->alive = false;
		slots.erase(it);
		return true;
	}

	template <class T, class M>
	bool disconnect(T* receiver, M method) {
		ConnectionId id = _find(receiver, detail::method_key(method));
		return id != 0 && disconnect(id);
	}

	template <class T, class M>
	bool is_connected(T* receiver, M method) const {
		return _find(receiver, detail::method_key(method)) != 0;
	}

	bool is_connected(ConnectionId id) const {
		return _state && std::any_of(_state->slots.begin(), _state->slots.end(),
				[id](const auto& slot) { return slot->id == id && slot->alive; });
	}

	void disconnect_all() {
		if (!_state) {
			return;
		}
		for (auto& slot : _state->slots) {
			slot->alive = false;
		}
		_state->slots.clear();
	}

	// Live connections (freed receivers are not counted).
	std::size_t connection_count() const {
		if (!_state) {
			return 0;
		}
		return static_cast<std::size_t>(std::count_if(_state->slots.begin(), _state->slots.end(),
				[](const auto& slot) { return slot->alive && (!slot->guarded || slot->receiver.is_valid()); }));
	}

	void emit(const Args&... args) {
		if (!_state || _state->slots.empty()) {
			return;
		}
		std::shared_ptr<State> state = _state; // survives the owner being freed by a handler
		// The snapshot of a few connections stays off the heap.
		constexpr std::size_t SMALL = 4;
		const std::size_t count = state->slots.size();
		if (count <= SMALL) {
			std::array<std::shared_ptr<Slot>, SMALL> snapshot;
			std::copy(state->slots.begin(), state->slots.end(), snapshot.begin());
			_emit_snapshot(*state, snapshot.data(), count, args...);
		} else {
			std::vector<std::shared_ptr<Slot>> snapshot(state->slots.begin(), state->slots.end());
			_emit_snapshot(*state, snapshot.data(), count, args...);
		}
	}

private:
	struct Slot {
		ConnectionId id = 0;
		ObjectRef receiver;
		bool guarded = false;
		detail::MethodKey method;
		Connect flags = Connect::DEFAULT;
		bool alive = true;

		Slot() = default;
		Slot(const Slot&) = delete;
		Slot& operator=(const Slot&) = delete;
		virtual ~Slot() = default;
		virtual void call(const Args&... args) = 0;
	};
	// A connection with its handler, made in one allocation.
	template <class F>
	struct HandlerSlot final : Slot {
		explicit HandlerSlot(F&& made) : handler(std::move(made)) {}
		explicit HandlerSlot(const F& made) : handler(made) {}
		// Each argument is handed over as a call through `Handler` would: a
		// copy of a value, the object itself for a reference.
		void call(const Args&... args) override { handler(static_cast<Args>(args)...); }
		F handler;
	};
	struct State {
		// Room for two connections inside the list itself; more grow on the heap.
		static constexpr std::size_t INLINE = 2;
		alignas(std::shared_ptr<Slot>) std::byte room[INLINE * sizeof(std::shared_ptr<Slot>)];
		std::pmr::monotonic_buffer_resource memory{room, sizeof(room), std::pmr::new_delete_resource()};
		std::pmr::vector<std::shared_ptr<Slot>> slots{&memory};

		State() { slots.reserve(INLINE); }
		State(const State&) = delete;
		State& operator=(const State&) = delete;
	};

	static void _emit_snapshot(State& state, const std::shared_ptr<Slot>* snapshot, std::size_t count, const Args&... args) {
		for (std::size_t i = 0; i < count; ++i) {
			const std::shared_ptr<Slot>& slot = snapshot[i];
			if (!slot->alive) {
				continue;
			}
			if (slot->guarded && !slot->receiver.is_valid()) {
				_erase(state, slot.get());
				continue;
			}
			if (has_flag(slot->flags, Connect::ONE_SHOT)) {
				slot->alive = false;
				_erase(state, slot.get());
			}
			if (has_flag(slot->flags, Connect::DEFERRED)) {
				_defer(slot, args...);
			} else {
				slot->call(args...);
			}
		}
	}

	template <class F>
	ConnectionId _add(ObjectRef receiver, bool guarded, detail::MethodKey method, F&& handler, Connect flags) {
		using Made = HandlerSlot<std::decay_t<F>>;
		std::shared_ptr<Slot> slot = std::allocate_shared<Made>(PoolAllocator<Made>(), std::forward<F>(handler));
		slot->id = detail::next_connection_id();
		slot->receiver = std::move(receiver);
		slot->guarded = guarded;
		slot->method = method;
		slot->flags = flags;
		if (!_state) {
			_state = std::allocate_shared<State>(PoolAllocator<State>());
		}
		auto& slots = _state->slots;
		if (has_flag(flags, Connect::FIRST)) {
			slots.insert(slots.begin(), slot);
		} else {
			slots.push_back(slot);
		}
		return slot->id;
	}

	ConnectionId _find(const Object* receiver, const detail::MethodKey& method) const {
		if (!_state) {
			return 0;
		}
		ObjectId id = receiver ? receiver->get_instance_id() : 0;
		for (const auto& slot : _state->slots) {
			if (slot->alive && slot->receiver.id() == id && slot->method == method && !method.empty()) {
				return slot->id;
			}
		}
		return 0;
	}

	static void _erase(State& state, const Slot* slot) {
		std::erase_if(state.slots, [slot](const auto& other) { return other.get() == slot; });
	}

	static void _defer(const std::shared_ptr<Slot>& slot, const Args&... args) {
		auto call = [slot, copies = std::make_tuple(std::decay_t<Args>(args)...)]() {
			std::apply([&slot](const auto&... values) { slot->call(values...); }, copies);
		};
		MessageQueue* queue = MessageQueue::current();
		if (!queue) {
			call(); // no tree to defer to (plain unit tests): call now
			return;
		}
		if (slot->guarded) {
			queue->push(slot->receiver, std::move(call));
		} else {
			queue->push(std::move(call));
		}
	}

	std::shared_ptr<State> _state; // null until the first connect
};

} // namespace engine
