/*
 * Works out how far content sits inside a style box, and sets per-side values in one call. Minimum
 * size and offset both go through get_margin, so a subclass changes them by overriding
 * _default_margin.
 */
#include "engine/ui/style_box.h"

namespace engine {

double StyleBox::get_margin(int side) const {
	if (side < 0 || side > 3) {
		return 0.0;
	}
	// Zero is a real setting: a margin of 0 with a border of 3 gives 0, and only a negative value
	// gives 3.
	return content_margin[side] >= 0.0 ? content_margin[side] : _default_margin(side);
}

Vector2 StyleBox::get_minimum_size() const { return {get_margin(0) + get_margin(2), get_margin(1) + get_margin(3)}; }

void StyleBox::set_content_margin_all(double margin) {
	for (double& m : content_margin) {
		m = margin;
	}
}

void StyleBoxFlat::set_border_width_all(int width) {
	for (int& w : border_width) {
		w = width;
	}
}

void StyleBoxFlat::set_corner_radius_all(int radius) {
	for (int& r : corner_radius) {
		r = radius;
	}
}

void StyleBoxFlat::set_expand_margin_all(double margin) {
	for (double& m : expand_margin) {
		m = margin;
	}
}

bool StyleBoxFlat::has_border() const {
	return border_width[0] > 0 || border_width[1] > 0 || border_width[2] > 0 || border_width[3] > 0;
}

void StyleBoxTexture::set_patch_margin_all(int margin) {
	for (int& m : patch_margin) {
		m = margin;
	}
}

} // namespace engine
