#include "game/effects/items/double_key_value_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

engine::VariantList DoubleKeyValueEffect::_entry() const { return {key, value, key2, value2}; }

void DoubleKeyValueEffect::apply(int player_index) {
	entry_lists::add_counted(*this, _applied, custom_key, _entry(), value, player_index);
}

void DoubleKeyValueEffect::unapply(int player_index) {
	entry_lists::remove_counted(*this, _applied, custom_key, _entry(), value, player_index);
}

std::vector<std::string> DoubleKeyValueEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(key), Utils::whole_to_text(value2),
			effect_helpers::tr_upper(key2)};
}

engine::VariantMap DoubleKeyValueEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("key2", key2);
	record.set("value2", Utils::whole_to_text(value2));
	return record;
}

void DoubleKeyValueEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	effect_helpers::read_text(record, "key2", key2);
	value2 = read_whole(record, "value2", value2);
}

void DoubleKeyValueEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const DoubleKeyValueEffect*>(&from)) {
		key2 = other->key2;
		value2 = other->value2;
	}
}

} // namespace game
