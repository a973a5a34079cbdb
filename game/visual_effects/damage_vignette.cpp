/*
 * Turns health into the strength of a dark screen edge. update_from_hp stores the values, and
 * _apply derives the multiplier and passes it to both the material and the sprite's opacity.
 * _ready sizes the picture from the project's dimensions, and a countdown in _physics_process
 * applies the stored values once more.
 */
#include "game/visual_effects/damage_vignette.h"

#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"

#include "engine/core/material.h"
#include "engine/core/vignette_texture.h"

#include <algorithm>
#include <memory>

namespace game {

namespace {
constexpr int VIGNETTE_SIZE = 256;
} // namespace

DamageVignette::DamageVignette() {
	engine::VignetteTexture look;
	look.width = look.height = VIGNETTE_SIZE;
	texture = engine::TextureRef(look.path());
	centered = false;
	set_material(std::make_shared<engine::Material>());
}

void DamageVignette::_ready() {
	Utils& utils = Utils::get();
	screen_size = engine::Vector2(utils.project_width, utils.project_height);
	// Made at the screen's own size: a stretched full-screen overlay costs a
	// software renderer several times an unstretched one.
	engine::VignetteTexture look;
	look.width = std::clamp(utils.project_width, 1, engine::VignetteTexture::MAX_SIZE);
	look.height = std::clamp(utils.project_height, 1, engine::VignetteTexture::MAX_SIZE);
	texture = engine::TextureRef(look.path());
	// Makes up for the clamp: a screen within the picture's size limit gets a scale of 1, a larger
	// one is stretched to cover it.
	set_scale(engine::Vector2(screen_size.x / look.width, screen_size.y / look.height));
	if (!active) {
		hide();
	}
	_apply();
}

double DamageVignette::multiplier_for(double hp, double max_hp, bool darken_screen) {
	if (!darken_screen) {
		return MAX_MULTIPLIER;
	}
	// 20 of 40 health gives 0.5; 4 of 40 gives 0.1, which is raised to 0.3; full health gives 1,
	// which is lowered to 0.8.
	double share = max_hp > 0.0 ? hp / max_hp : 0.0;
	return std::clamp(share, MIN_MULTIPLIER, MAX_MULTIPLIER);
}

void DamageVignette::update_from_hp(double hp, double max_hp) {
	if (hp != -1.0) {
		cur_val = hp;
	}
	if (max_hp != -1.0) {
		max_val = max_hp;
	}
	_apply();
}

void DamageVignette::_apply() {
	// The setting is read at each call, so a change to it shows at the next update, not at once.
	_multiplier = multiplier_for(cur_val, max_val, Services::get().settings().darken_screen);
	if (const auto& material = get_material()) {
		material->set_shader_param("multiplier", _multiplier);
	}
	modulate.a = engine::VignetteTexture::opacity_for_multiplier(_multiplier);
}

void DamageVignette::_physics_process(double) {
	if (reset || !active) {
		return;
	}
	// Starting from 30, the 30th active tick applies the values, and the flag then stops the
	// countdown.
	if (--reset_timer <= 0) {
		_apply();
		reset = true;
	}
}

} // namespace game
