/*
 * Keeps an area's two switches and answers what overlaps it. Each setter stores the requested
 * value at once and leaves the value in force to a callback given to _apply_switch. The queries
 * read _overlaps and look entries up in the physics server by slot and id, so without a server
 * they report nothing.
 */
#include "engine/core/area_2d.h"

#include "engine/core/physics_body_2d.h"
#include "engine/core/physics_server_2d.h"

#include <algorithm>

namespace engine {

void Area2D::set_monitoring(bool monitoring) {
	_monitoring = monitoring;
	// The callback copies the member when it runs, not the argument, so after several calls the
	// latest request comes into force.
	_apply_switch([this] {
		_monitoring_in_force = _monitoring;
		_note_change();
	});
}

void Area2D::set_monitorable(bool monitorable) {
	_monitorable = monitorable;
	_apply_switch([this] {
		_monitorable_in_force = _monitorable;
		_note_change();
	});
}

std::vector<Area2D*> Area2D::get_overlapping_areas() const {
	std::vector<Area2D*> result;
	if (const PhysicsServer2D* server = get_physics_server()) {
		for (const Overlap& overlap : _overlaps) {
			if (overlap.is_area) {
				// The cast rests on is_area, and an entry for which the server returns no object
				// is skipped.
				if (auto* area = static_cast<Area2D*>(server->get_object(overlap.slot, overlap.id))) {
					result.push_back(area);
				}
			}
		}
	}
	return result;
}

std::vector<PhysicsBody2D*> Area2D::get_overlapping_bodies() const {
	std::vector<PhysicsBody2D*> result;
	if (const PhysicsServer2D* server = get_physics_server()) {
		for (const Overlap& overlap : _overlaps) {
			if (!overlap.is_area) {
				if (auto* body = static_cast<PhysicsBody2D*>(server->get_object(overlap.slot, overlap.id))) {
					result.push_back(body);
				}
			}
		}
	}
	return result;
}

bool Area2D::has_overlapping_areas() const { return !get_overlapping_areas().empty(); }

bool Area2D::has_overlapping_bodies() const { return !get_overlapping_bodies().empty(); }

bool Area2D::overlaps_area(const Area2D* area) const {
	if (!area || !get_physics_server()) {
		return false;
	}
	const ObjectId id = area->get_instance_id();
	// The binary search needs _overlaps sorted by id. With ids 3, 7 and 9, asking for 8 stops at
	// 9, which the id comparison below rejects.
	auto it = std::lower_bound(_overlaps.begin(), _overlaps.end(), id,
			[](const Overlap& overlap, ObjectId value) { return overlap.id < value; });
	return it != _overlaps.end() && it->id == id && get_physics_server()->get_object(it->slot, id) != nullptr;
}

bool Area2D::overlaps_body(const PhysicsBody2D* body) const {
	if (!body || !get_physics_server()) {
		return false;
	}
	const ObjectId id = body->get_instance_id();
	auto it = std::lower_bound(_overlaps.begin(), _overlaps.end(), id,
			[](const Overlap& overlap, ObjectId value) { return overlap.id < value; });
	return it != _overlaps.end() && it->id == id && get_physics_server()->get_object(it->slot, id) != nullptr;
}

} // namespace engine
