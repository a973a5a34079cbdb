#pragma once

#include "engine/core/object.h"
#include "engine/core/physics_collision_object_2d.h"
#include "engine/core/signal.h"

#include <vector>

namespace engine {

class PhysicsBody2D;

// An overlap area: hitboxes, hurtboxes, pick-up and detection zones. While
// `monitoring`, it finds the areas (that are `monitorable`) and bodies whose
// layer meets its mask, and signals when they start and stop overlapping it.
//
// Signals are sent by the physics server at the end of its step, after the
// movement of the tick: for each monitoring area in order of instance id
// (creation order), first its exits, then its entries, each in order of the
// other object's instance id. Each start and each end is signalled once.
// Handlers may free or move anything, and a freed object is never handed
// out. Every entry is paired with one exit: switching monitoring off,
// disabling shapes or clearing layers ends overlaps with exits at the next
// step; an area or body that leaves the tree (removed, freed, pooled,
// reparented) is signalled leaving as it goes, by every area that saw it
// and, for an area, by itself for what it overlapped, and gets no signals
// after that until it is back. A tree that is closing sends none.
//
// `monitoring` and `monitorable` follow the end-of-tick rule of layers (see
// CollisionObject2D).
class Area2D : public CollisionObject2D {
	ENGINE_NODE(Area2D, CollisionObject2D)
public:
	// Plumbing for the server: the overlaps signalled, by instance id. Kept
	// with the switches ahead of the signals, next to the fields of the
	// object the server's step reads.
	struct Overlap {
		ObjectId id = 0;
		int slot = -1;
		bool is_area = false;
	};
	std::vector<Overlap> _overlaps;

private:
	bool _monitoring = true;
	bool _monitorable = true;
	bool _monitoring_in_force = true;
	bool _monitorable_in_force = true;

public:
	Signal<Area2D*> area_entered;
	Signal<Area2D*> area_exited;
	Signal<PhysicsBody2D*> body_entered;
	Signal<PhysicsBody2D*> body_exited;

	Area2D() : CollisionObject2D(Kind::AREA) {}

	bool is_monitoring() const { return _monitoring; }
	void set_monitoring(bool monitoring);
	bool is_monitorable() const { return _monitorable; }
	void set_monitorable(bool monitorable);
	bool is_monitoring_in_force() const { return _monitoring_in_force; }
	bool is_monitorable_in_force() const { return _monitorable_in_force; }

	// What it has signalled entering and not yet leaving, in instance-id
	// order (what overlapped at the last physics step).
	std::vector<Area2D*> get_overlapping_areas() const;
	std::vector<PhysicsBody2D*> get_overlapping_bodies() const;
	bool has_overlapping_areas() const;
	bool has_overlapping_bodies() const;
	bool overlaps_area(const Area2D* area) const;
	bool overlaps_body(const PhysicsBody2D* body) const;
};

} // namespace engine
