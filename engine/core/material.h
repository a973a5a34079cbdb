#pragma once

#include "engine/core/math.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// How a canvas item is drawn beyond its tint: outlines, opacity, colour
// changes and a hit flash. A plain value held by items through a shared
// pointer, so several sprites can show one material and a swap can be told
// apart by identity (`sprite.get_material() == flash_mat`); make a fresh copy
// with `std::make_shared<Material>(*other)`.
//
// The back end draws, in this order: the outlines (colour 0 nearest the
// silhouette, each further colour a band of `outline_width` outside the
// previous one) faded by `alpha`, the item with desaturation and hue shift
// applied, then the flash over the item's silhouette. The item itself fades
// with its modulate. Shapes, polygons and lines take none of this.
class Material {
public:
	static constexpr int MAX_OUTLINES = 5;

	// Outline slots 0..4. A slot whose colour has zero alpha draws nothing;
	// slots after the first transparent one still draw.
	std::array<Color, MAX_OUTLINES> outline_colors{Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0),
			Color(0, 0, 0, 0), Color(0, 0, 0, 0)};
	double outline_width = 2.0; // in the texture's own pixels, so it scales with the sprite
	double alpha = 1.0;         // opacity of the outlines: 0 none .. 1 their own colours
	double desaturation = 0.0;  // 0 own colours .. 1 grey
	double hue_shift = 0.0;     // in turns: 0.5 turns red into cyan; wraps
	Color flash_color{1.0, 1.0, 1.0, 1.0};
	double flash_amount = 0.0; // 0 no flash .. 1 the silhouette in flash_color

	// Number of slots, counted from 0, up to the last visible outline.
	int outline_count() const;
	bool has_outlines() const { return outline_count() > 0; }
	// False when nothing beyond plain drawing is asked for.
	bool is_plain() const;
	// How far the outlines reach past the silhouette, in texture pixels.
	double outline_reach() const { return outline_width * outline_count(); }

	// Parameters by name, for materials described in content files:
	// "alpha", "desaturation", "hue_shift", "outline_width", "flash_amount"
	// (numbers) and "outline_color_0".."outline_color_4", "flash_color"
	// (colours). Other names are kept as extra numbers or colours for custom
	// back-end effects ("multiplier"). False for a slot number out of range.
	bool set_shader_param(std::string_view name, double value);
	bool set_shader_param(std::string_view name, const Color& value);
	double get_shader_param_number(std::string_view name, double fallback = 0.0) const;
	Color get_shader_param_color(std::string_view name, Color fallback = Color(0, 0, 0, 0)) const;

	std::map<std::string, double, std::less<>> extra_numbers;
	std::map<std::string, Color, std::less<>> extra_colors;
};

} // namespace engine
