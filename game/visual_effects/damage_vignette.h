#pragma once

#include "engine/core/sprite_2d.h"

namespace game {

// The low-health darkening of a solo run: a full-screen overlay whose
// "multiplier" (current ÷ maximum health, held between 0.3 and 0.8; 0.8 with
// the setting "darken_screen" off) darkens the screen edges more as it
// falls. Main clears `active` with several players. Shown through a radial
// vignette picture whose opacity follows the multiplier.
class DamageVignette : public engine::Sprite2D {
	ENGINE_NODE(DamageVignette, engine::Sprite2D)
public:
	static constexpr double MIN_MULTIPLIER = 0.3;
	static constexpr double MAX_MULTIPLIER = 0.8;

	double cur_val = 1.0;
	double max_val = 1.0;
	int reset_timer = 30; // ticks before the last values are applied once more
	bool reset = false;
	bool active = true;
	// The screen the overlay covers.
	engine::Vector2 screen_size{1920.0, 1080.0};

	DamageVignette();

	// Keeps the values given (−1 keeps the old one) and applies them.
	void update_from_hp(double hp = -1.0, double max_hp = -1.0);
	double get_multiplier() const { return _multiplier; }
	// The rule: 0.8 with the setting off, else hp ÷ max held in 0.3..0.8 (a
	// maximum of 0 or less counts as no health left).
	static double multiplier_for(double hp, double max_hp, bool darken_screen);

protected:
	void _ready();
	void _physics_process(double delta);

private:
	void _apply();
	double _multiplier = MAX_MULTIPLIER;
};

} // namespace game
