#pragma once

#include "game/entities/units/unit/hit_type.h"

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace game {

class TakeDamageArgs;
class Unit;

// Jolts the view when units are hurt: a child of the camera that moves the
// camera's drawing offset while a shake lasts. Main connects every player's
// `took_damage` to `_on_player_took_damage` and every enemy's and tree's to
// `_on_unit_took_damage`. Nothing moves with the setting "screenshake" off.
//
// The offset is rolled on the cosmetic generator: how the view shakes never
// moves a gameplay roll.
class Screenshaker : public engine::Node {
	ENGINE_NODE(Screenshaker, engine::Node)
public:
	static constexpr double PLAYER_HIT_INTENSITY = 5.0;
	static constexpr double MAX_UNIT_HIT_INTENSITY = 3.0;
	static constexpr double HIT_DURATION = 0.1;

	// Takes both values when the intensity and the duration are each greater
	// than the current ones; otherwise ignored.
	void shake(double intensity, double duration);
	void _on_player_took_damage(Unit* unit, int value, engine::Vector2 knockback_direction, double knockback_amount,
			bool is_crit, bool is_dodge, bool is_protected, bool armor_did_something, const TakeDamageArgs& args,
			HitType hit_type);
	void _on_unit_took_damage(Unit* unit, int value, engine::Vector2 knockback_direction, double knockback_amount,
			bool is_crit, bool is_dodge, bool is_protected, bool armor_did_something, const TakeDamageArgs& args,
			HitType hit_type);

	double get_intensity() const { return _camera_shake_intensity; }
	double get_time_left() const { return _camera_shake_duration; }
	// One frame: the offset of the parent camera while time is left, (0, 0) after.
	void update_shake(double delta);

protected:
	void _process(double delta);

private:
	double _camera_shake_intensity = 0.0;
	double _camera_shake_duration = 0.0;
};

} // namespace game
