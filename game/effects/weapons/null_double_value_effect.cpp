#include "game/effects/weapons/null_double_value_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/utils.h"

namespace game {

std::vector<std::string> NullDoubleValueEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(key), Utils::real_to_text(value2)};
}

engine::VariantMap NullDoubleValueEffect::serialize() const {
	engine::VariantMap record = NullEffect::serialize();
	record.set("value2", value2);
	return record;
}

void NullDoubleValueEffect::deserialize_and_merge(const engine::VariantMap& record) {
	NullEffect::deserialize_and_merge(record);
	effect_helpers::read_real(record, "value2", value2);
}

void NullDoubleValueEffect::_copy_content_from(const Effect& from) {
	NullEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const NullDoubleValueEffect*>(&from)) {
		value2 = other->value2;
	}
}

} // namespace game
