#pragma once

#include "game/global/ref_list.h"

#include "engine/core/node_2d.h"
#include "engine/core/object.h"

#include <memory>
#include <vector>

namespace engine {
class Area2D;
class Material;
class PhysicsBody2D;
} // namespace engine

namespace game {

class BurningData;
class Unit;

// The burning look of a unit and the spread of its fire. Holds the record
// of the burn it shows and an overlap area, the child `SpreadArea`, that
// finds the bodies around; while the spread is on and the record's spread
// is above 0, each fixed-rate tick gives the first live, non-burning unit in
// the area a burn with one less spread, after which its own record spreads
// no more. Nothing is drawn yet: emitting and the colour are kept as state.
class BurningParticles : public engine::Node2D {
	ENGINE_NODE(BurningParticles, engine::Node2D)
public:
	std::shared_ptr<BurningData> burning_data; // the burn shown; none before the first
	RefList<Unit> bodies; // live units in the spread area, in order of entry
	std::shared_ptr<const engine::Material> red_mat;  // look of an elemental burn
	std::shared_ptr<const engine::Material> blue_mat; // look of an engineering burn

	bool is_emitting() const { return _emitting; }
	// Shows and emits, in the colour of the record's type.
	void start_emitting();
	void stop_emitting() { _emitting = false; }
	// The colour of the record's type.
	void update_color();
	const std::shared_ptr<const engine::Material>& get_current_material() const { return _current_material; }
	// Switch the spread area at the end of the frame.
	void activate_spread();
	void deactivate_spread();
	// Whether the spread asked for last is on.
	bool is_spread_active() const { return _spread_active; }
	engine::Area2D* get_spread_area() const { return _spread_area; }

protected:
	void _ready();
	void _physics_process(double delta);

private:
	void _on_SpreadArea_body_entered(engine::PhysicsBody2D* body);
	void _on_SpreadArea_body_exited(engine::PhysicsBody2D* body);
	void _switch_spread(bool active);
	void _set_area(bool active);

	engine::Area2D* _spread_area = nullptr; // own child
	std::shared_ptr<const engine::Material> _current_material;
	bool _emitting = false;
	bool _spread_active = false;
	bool _area_set_up = false; // its own state applied at set-up
};

} // namespace game
