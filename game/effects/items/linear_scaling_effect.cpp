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
	const double result = invert_scaling ? static_cast<double>(value) - slope * shifted : min_value + slope * shifted;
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

engine::VariantMap LinearScalingEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("min_value", Utils::whole_to_text(min_value));
	record.set("max_range", Utils::whole_to_text(max_range));
	record.set("buffer", Utils::whole_to_text(buffer));
	record.set("invert_scaling", invert_scaling);
	return record;
}

void LinearScalingEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	min_value = static_cast<int>(read_whole(record, "min_value", min_value));
	max_range = static_cast<int>(read_whole(record, "max_range", max_range));
	buffer = static_cast<int>(read_whole(record, "buffer", buffer));
	invert_scaling = false;
	effect_helpers::read_flag(record, "invert_scaling", invert_scaling);
}

void LinearScalingEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const LinearScalingEffect*>(&from)) {
		min_value = other->min_value;
		max_range = other->max_range;
		buffer = other->buffer;
		invert_scaling = other->invert_scaling;
	}
}

} // namespace game
