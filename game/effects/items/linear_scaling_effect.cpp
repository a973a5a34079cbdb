/*
 * Turns an input number into a bonus on a straight line between two bounds, and files the effect
 * object itself under its key. The bonus depends on the input and the fields alone, not on the
 * player.
 */
#include "game/effects/items/linear_scaling_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game {

int LinearScalingEffect::get_scaling_value(double input) const {
	if (max_range <= 0) {
		return min_value;
	}
	const double shifted = input - buffer;
	const double slope = static_cast<double>(std::abs(min_value) + std::llabs(value)) / max_range;
	// With min_value 0, value 50, max_range 100 and buffer 20 the slope is 0.5: an input of 60
	// gives 20, or 30 when inverted. An input of 10 gives -5, which the clamp raises to 0.
	const double result = invert_scaling ? static_cast<double>(value) - slope * shifted : min_value + slope * shifted;
	// `min_value` may be the larger of the two, and std::clamp needs its bounds in order.
	const double low = std::min<double>(min_value, static_cast<double>(value));
	const double high = std::max<double>(min_value, static_cast<double>(value));
	return static_cast<int>(std::trunc(std::clamp(result, low, high)));
}

void LinearScalingEffect::apply(int player_index) {
	effect_helpers::file_effect(*this, weak_from_this().lock(), key, player_index);
}

void LinearScalingEffect::unapply(int player_index) { effect_helpers::unfile_effect(*this, key, player_index); }

std::vector<std::string> LinearScalingEffect::get_args(int) const {
	return {Utils::whole_to_text(value), Utils::whole_to_text(min_value)};
}

std::span<const Field<LinearScalingEffect>> LinearScalingEffect::fields() {
	static constexpr Field<LinearScalingEffect> FIELDS[] = {
			field::whole<&LinearScalingEffect::min_value>("min_value").saved_as_text(),
			field::whole<&LinearScalingEffect::max_range>("max_range").saved_as_text(),
			field::whole<&LinearScalingEffect::buffer>("buffer").saved_as_text(),
			field::flag<&LinearScalingEffect::invert_scaling>("invert_scaling").resets_when_absent(0.0),
	};
	return FIELDS;
}

} // namespace game
