#include "engine/core/object.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {

std::atomic<ObjectId> next_object_id{1};

// Doubles one of the table's plain arrays (to at least 1024 places), keeping
// its first `used` entries.
template <class T>
void grow(T*& data, std::uint32_t used, std::uint32_t& capacity) {
	const std::uint32_t larger = std::max<std::uint32_t>(1024, capacity * 2);
	auto* grown = new T[larger];
	if (data) {
		std::copy(data, data + used, grown);
		delete[] data;
	}
	data = grown;
	capacity = larger;
}

// Slot 0 stays empty: a null handle reads it and finds no object.
std::uint32_t take_slot(Object* object, ObjectId id) {
	detail::LiveTable& table = detail::live_table;
	std::uint32_t slot = 0;
	if (table.free_count > 0) {
		slot = table.free[--table.free_count];
	} else {
		if (table.size == 0) {
			table.size = 1;
		}
		if (table.size == table.capacity || table.slots == nullptr) {
			grow(table.slots, table.size, table.capacity);
		}
		slot = table.size++;
	}
	table.slots[slot] = {object, id};
	return slot;
}

void release_slot(std::uint32_t slot) {
	detail::LiveTable& table = detail::live_table;
	table.slots[slot] = {};
	if (table.free_count == table.free_capacity) {
		grow(table.free, table.free_count, table.free_capacity);
	}
	table.free[table.free_count++] = slot;
}

} // namespace

Object::Object() : _id(next_object_id.fetch_add(1)), _live_slot(take_slot(this, _id)) {}

Object::~Object() { release_slot(_live_slot); }

ObjectRef::ObjectRef(const Object* object) {
	if (object) {
		_id = object->get_instance_id();
		_slot = object->live_slot();
	}
}

ObjectRef::ObjectRef(std::shared_ptr<Object> owned) : ObjectRef(owned.get()) { _owned = std::move(owned); }

} // namespace engine
