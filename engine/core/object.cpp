#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<ObjectId> next_object_id{1};
}

Object::Object() : _id(next_object_id.fetch_add(1)), _liveness(std::make_shared<detail::Liveness>()) {
	_liveness->object = this;
}

Object::~Object() { _liveness->object = nullptr; }

ObjectRef::ObjectRef(const Object* object) {
	if (object) {
		_liveness = object->liveness();
		_id = object->get_instance_id();
	}
}

ObjectRef::ObjectRef(std::shared_ptr<Object> owned) : ObjectRef(owned.get()) { _owned = std::move(owned); }

} // namespace engine
