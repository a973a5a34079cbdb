#include "game/effects/items/item_exploding_when_below_hp_effect.h"

#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

std::vector<std::string> ItemExplodingWhenBelowHPEffect::get_args(int player_index) const {
	std::vector<std::string> args = ItemExplodingEffect::get_args(player_index);
	args.push_back(Utils::whole_to_text(hp_threshold));
	return args;
}

engine::VariantMap ItemExplodingWhenBelowHPEffect::serialize() const {
	engine::VariantMap record = ItemExplodingEffect::serialize();
	record.set("hp_threshold", hp_threshold);
	return record;
}

void ItemExplodingWhenBelowHPEffect::deserialize_and_merge(const engine::VariantMap& record) {
	ItemExplodingEffect::deserialize_and_merge(record);
	hp_threshold = static_cast<int>(read_whole(record, "hp_threshold", hp_threshold));
}

void ItemExplodingWhenBelowHPEffect::_copy_content_from(const Effect& from) {
	ItemExplodingEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const ItemExplodingWhenBelowHPEffect*>(&from)) {
		hp_threshold = other->hp_threshold;
	}
}

} // namespace game
