#pragma once

#include "engine/core/animated_sprite_2d.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"

#include <vector>

namespace game {

// The sprite flashed where a hit lands: plays its frames once as soon as it
// is in the scene, then frees itself and sends `destroyed`. The frames come
// from the scene (`frame_textures`, `speed`) unless frames were set in code.
class HitEffect : public engine::AnimatedSprite2D {
	ENGINE_NODE(HitEffect, engine::AnimatedSprite2D)
public:
	engine::Signal<> destroyed;

	std::vector<engine::TextureRef> frame_textures;
	double speed = 30.0; // frames a second

protected:
	void _ready();

private:
	void _on_animation_finished();
};

} // namespace game
