/*
 * Maps parameter names onto the material's fields, and works out from those fields whether
 * outlines and effects are needed. Both setters and the colour getter read slot names with
 * outline_slot, so they agree on which are valid; names that match no field go to the extra maps.
 * Numbers and colours are stored apart, so one extra name can hold one of each.
 */
#include "engine/core/material.h"

#include <charconv>

namespace engine {

namespace {
constexpr std::string_view OUTLINE_PREFIX = "outline_color_";

// The slot of "outline_color_N", -1 for another name, MAX_OUTLINES for a bad number.
int outline_slot(std::string_view name) {
	if (!name.starts_with(OUTLINE_PREFIX)) {
		return -1;
	}
	name.remove_prefix(OUTLINE_PREFIX.size());
	int slot = -1;
	auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), slot);
	// The whole rest must be a number in range: "3" gives 3, while "", "2x" and "7" give
	// MAX_OUTLINES.
	if (error != std::errc() || end != name.data() + name.size() || slot < 0 || slot >= Material::MAX_OUTLINES) {
		return Material::MAX_OUTLINES;
	}
	return slot;
}
} // namespace

int Material::outline_count() const {
	// Searched from the top, since clear slots may lie between visible ones: with only 0 and 2
	// visible the count is 3.
	for (int i = MAX_OUTLINES; i > 0; --i) {
		if (outline_colors[i - 1].a > 0.0) {
			return outline_width > 0.0 ? i : 0;
		}
	}
	return 0;
}

bool Material::is_plain() const {
	// A hue shift counts in either direction, the other amounts only above 0.
	return !has_outlines() && desaturation <= 0.0 && hue_shift == 0.0 && flash_amount <= 0.0;
}

bool Material::set_shader_param(std::string_view name, double value) {
	if (name == "alpha") {
		alpha = value;
	} else if (name == "desaturation") {
		desaturation = value;
	} else if (name == "hue_shift") {
		hue_shift = value;
	} else if (name == "outline_width") {
		outline_width = value;
	} else if (name == "flash_amount") {
		flash_amount = value;
	} else if (outline_slot(name) >= 0) {
		return false; // a colour slot takes a colour
	} else {
		extra_numbers.insert_or_assign(std::string(name), value);
	}
	return true;
}

bool Material::set_shader_param(std::string_view name, const Color& value) {
	int slot = outline_slot(name);
	// Must come before the slot is used as an index: MAX_OUTLINES is one past the last.
	if (slot >= MAX_OUTLINES) {
		return false;
	}
	if (slot >= 0) {
		outline_colors[static_cast<std::size_t>(slot)] = value;
	} else if (name == "flash_color") {
		flash_color = value;
	} else {
		extra_colors.insert_or_assign(std::string(name), value);
	}
	return true;
}

double Material::get_shader_param_number(std::string_view name, double fallback) const {
	if (name == "alpha") {
		return alpha;
	}
	if (name == "desaturation") {
		return desaturation;
	}
	if (name == "hue_shift") {
		return hue_shift;
	}
	if (name == "outline_width") {
		return outline_width;
	}
	if (name == "flash_amount") {
		return flash_amount;
	}
	auto it = extra_numbers.find(name);
	return it != extra_numbers.end() ? it->second : fallback;
}

Color Material::get_shader_param_color(std::string_view name, Color fallback) const {
	int slot = outline_slot(name);
	if (slot >= 0 && slot < MAX_OUTLINES) {
		return outline_colors[static_cast<std::size_t>(slot)];
	}
	if (slot >= MAX_OUTLINES) {
		return fallback;
	}
	if (name == "flash_color") {
		return flash_color;
	}
	auto it = extra_colors.find(name);
	return it != extra_colors.end() ? it->second : fallback;
}

} // namespace engine
