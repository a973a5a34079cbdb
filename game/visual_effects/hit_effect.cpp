/*
 * Builds the "default" animation from the scene's textures when no frames were set, plays it, and
 * at its end queues its own removal before sending `destroyed`.
 */
#include "game/visual_effects/hit_effect.h"

#include <memory>

namespace game {

void HitEffect::_ready() {
	// The textures and `speed` are read here once; later changes to them do not alter the built
	// animation.
	if (!frames) {
		auto made = std::make_shared<engine::SpriteFrames>();
		made->add_animation("default", frame_textures, speed, false);
		set_sprite_frames(made);
	}
	animation_finished.connect(this, &HitEffect::_on_animation_finished);
	play("default");
}

void HitEffect::_on_animation_finished() {
	queue_free();
	destroyed.emit();
}

} // namespace game
