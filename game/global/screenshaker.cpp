/*
 * Turns damage signals into a short random offset of the parent camera. The handlers only request
 * a shake; the per-frame update counts the time down, rolls the offset and finally resets it.
 */
#include "game/global/screenshaker.h"

#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"

#include "engine/core/camera_2d.h"

#include <algorithm>

namespace game {

void Screenshaker::shake(double intensity, double duration) {
	if (!Services::get().settings().screenshake) {
		return;
	}
	// Both must be strictly greater, so of two hits with equal duration in one frame the first
	// stays. Time left shrinks each frame while intensity holds until the end.
	if (intensity > _camera_shake_intensity && duration > _camera_shake_duration) {
		_camera_shake_intensity = intensity;
		_camera_shake_duration = duration;
	}
}

void Screenshaker::_on_player_took_damage(Unit*, int value, engine::Vector2, double, bool, bool, bool, bool,
		const TakeDamageArgs&, HitType) {
	if (value == 0) {
		return;
	}
	shake(PLAYER_HIT_INTENSITY, HIT_DURATION);
}

void Screenshaker::_on_unit_took_damage(Unit*, int value, engine::Vector2, double, bool, bool, bool, bool,
		const TakeDamageArgs&, HitType) {
	// A third of the damage, capped: 6 gives 2.0, 9 or more gives 3.0. Zero damage asks for
	// intensity 0, which shake ignores.
	shake(std::min(value / 3.0, MAX_UNIT_HIT_INTENSITY), HIT_DURATION);
}

void Screenshaker::_process(double delta) { update_shake(delta); }

void Screenshaker::update_shake(double delta) {
	auto* camera = dynamic_cast<engine::Camera2D*>(get_parent());
	// Runs on every idle frame too, so an offset set on the camera elsewhere is overwritten with
	// zero.
	if (_camera_shake_duration <= 0.0) {
		_camera_shake_intensity = 0.0;
		_camera_shake_duration = 0.0;
		if (camera) {
			camera->offset = engine::Vector2();
		}
		return;
	}
	// May drop below zero; the next frame's check then ends the shake.
	_camera_shake_duration -= delta;
	engine::RandomNumberGenerator& rng = Utils::get().cosmetic_rng();
	double x = rng.randf(), y = rng.randf();
	if (camera) {
		camera->offset = engine::Vector2(x, y) * _camera_shake_intensity;
	}
}

} // namespace game
