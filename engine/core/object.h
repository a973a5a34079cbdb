#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

using ObjectId = std::uint64_t;

class Object;

namespace detail {
// Every live object has a slot in one table: its address and its id. A handle
// keeps the slot and the id it named, and the object lives while the slot
// still holds that id; a freed object's slot is cleared and later reused by
// an object with a new id. The table is contiguous, so a handle's check reads
// no block of its own, and an object costs no allocation for it. Plain data,
// never freed: an object destroyed at exit still finds it.
struct LiveSlot {
	Object* object = nullptr;
	std::uint64_t id = 0;
};
struct LiveTable {
	LiveSlot* slots = nullptr;
	std::uint32_t size = 0;
	std::uint32_t capacity = 0;
	std::uint32_t* free = nullptr; // slots to reuse, last freed first
	std::uint32_t free_count = 0;
	std::uint32_t free_capacity = 0;
};
inline LiveTable live_table;
} // namespace detail

// Names a class for kind tests and scene files. Put it first in the class body:
//   class Timer : public Node { ENGINE_OBJECT(Timer, Node) public: ... };
// `is_class("Node")` is true for a Timer: kind tests include subclasses.
#define ENGINE_OBJECT(Class, Base)                                                                          \
public:                                                                                                     \
	using Super [[maybe_unused]] = Base;                                                                    \
	static constexpr std::string_view class_static_name() { return #Class; }                                \
	std::string_view get_class() const override { return #Class; }                                          \
	bool is_class(std::string_view name) const override { return name == #Class || Base::is_class(name); } \
                                                                                                            \
private:

// Base of everything that can be named by a handle: nodes, resources, timers.
// Every object has a process-unique id. Objects are not copyable.
class Object {
public:
	Object();
	virtual ~Object();
	Object(const Object&) = delete;
	Object& operator=(const Object&) = delete;

	ObjectId get_instance_id() const { return _id; }
	virtual std::string_view get_class() const { return "Object"; }
	virtual bool is_class(std::string_view name) const { return name == "Object"; }
	static constexpr std::string_view class_static_name() { return "Object"; }

	// This object's slot in the table of live objects.
	std::uint32_t live_slot() const { return _live_slot; }

private:
	ObjectId _id;
	std::uint32_t _live_slot;
};

// A handle that knows whether its object still exists ("may have been freed").
// Weak by default; made from a shared_ptr it also keeps the object alive
// (resources held in a Variant).
class ObjectRef {
public:
	ObjectRef() = default;
	ObjectRef(const Object* object); // NOLINT: implicit, a handle is made wherever an object is named
	ObjectRef(std::shared_ptr<Object> owned);

	Object* get() const {
		if (_id == 0) {
			return nullptr;
		}
		const detail::LiveSlot& slot = detail::live_table.slots[_slot];
		return slot.id == _id ? slot.object : nullptr;
	}
	bool is_valid() const { return get() != nullptr; }
	explicit operator bool() const { return is_valid(); }
	// The id the object had; stays set after it died, 0 for a null handle.
	ObjectId id() const { return _id; }
	const std::shared_ptr<Object>& owned() const { return _owned; }

	friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a._id == b._id; }

private:
	std::shared_ptr<Object> _owned;
	ObjectId _id = 0;
	std::uint32_t _slot = 0;
};

// Typed weak handle; check it every use:
//   if (Unit* target = _target.get()) { ... }
template <class T>
class NodeRef {
public:
	NodeRef() = default;
	NodeRef(T* object) : _ref(object) {} // NOLINT: implicit like a pointer
	T* get() const { return static_cast<T*>(_ref.get()); }
	bool is_valid() const { return _ref.is_valid(); }
	explicit operator bool() const { return is_valid(); }
	void reset() { _ref = ObjectRef(); }
	ObjectId id() const { return _ref.id(); }
	friend bool operator==(const NodeRef& a, const NodeRef& b) { return a._ref == b._ref; }

private:
	ObjectRef _ref;
};

// True when `ref` names a live object (the "is instance valid" test).
inline bool is_instance_valid(const ObjectRef& ref) { return ref.is_valid(); }

} // namespace engine
