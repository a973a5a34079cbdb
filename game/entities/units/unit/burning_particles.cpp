#include "game/entities/units/unit/burning_particles.h"

#include "game/effects/burning_data.h"
#include "game/entities/units/unit/unit.h"
#include "game/singletons/run_data.h"

#include "engine/core/area_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/physics_body_2d.h"

#include <algorithm>

namespace game {

void BurningParticles::_ready() {
	_spread_area = get_node<engine::Area2D>("SpreadArea");
	if (_spread_area) {
		_spread_area->body_entered.connect(this, &BurningParticles::_on_SpreadArea_body_entered);
		_spread_area->body_exited.connect(this, &BurningParticles::_on_SpreadArea_body_exited);
	}
	// An idle spread area costs an overlap search every tick; most runs never spread fire.
	const bool spread = RunData::get().sum_all_player_effects("burning_spread") > 0;
	_spread_active = spread;
	_set_area(spread);
	_area_set_up = true;
}

void BurningParticles::_set_area(bool active) {
	// Off, the area's shapes are switched off too: a crowd of idle spread
	// areas then costs the physics nothing.
	if (_spread_area) {
		_spread_area->set_monitoring(active);
		for (engine::CollisionShape2D* shape : _spread_area->get_shapes()) {
			shape->set_disabled(!active);
		}
	}
	set_physics_process(active);
}

void BurningParticles::_physics_process(double) {
	if (!_spread_active || !burning_data || burning_data->spread <= 0) {
		return;
	}
	for (const engine::NodeRef<Unit>& ref : bodies) {
		Unit* unit = ref.get();
		if (unit == nullptr || unit->dead || unit->is_burning()) {
			continue;
		}
		// The victim gets its own record, so zeroing this one leaves its spread alone.
		std::shared_ptr<BurningData> passed = burning_data->duplicate();
		passed->from = burning_data->from;
		passed->spread = std::max(0, burning_data->spread - 1);
		burning_data->spread = 0;
		unit->apply_burning(*passed);
		return;
	}
}

void BurningParticles::start_emitting() {
	_emitting = true;
	show();
	update_color();
}

void BurningParticles::update_color() {
	const bool engineering = burning_data && burning_data->type == BurningType::ENGINEERING;
	_current_material = engineering ? blue_mat : red_mat;
}

void BurningParticles::activate_spread() { _switch_spread(true); }

void BurningParticles::deactivate_spread() { _switch_spread(false); }

void BurningParticles::_switch_spread(bool active) {
	// Asked again for the state last asked for (a dying unit that never
	// spread fire): the area already is, or will be, in that state.
	if (_area_set_up && active == _spread_active) {
		return;
	}
	_spread_active = active;
	call_deferred([this, active] { _set_area(active); });
}

void BurningParticles::_on_SpreadArea_body_entered(engine::PhysicsBody2D* body) {
	if (auto* unit = dynamic_cast<Unit*>(body); unit && !unit->dead) {
		bodies.emplace_back(unit);
	}
}

void BurningParticles::_on_SpreadArea_body_exited(engine::PhysicsBody2D* body) {
	bodies.erase(body);
}

} // namespace game
