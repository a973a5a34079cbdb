#include "game/effects/weapons/weapon_gain_stat_for_every_stat_effect.h"

#include "game/effects/effect_helpers.h"

namespace game {

void WeaponGainStatForEveryStatEffect::apply(int) {}

void WeaponGainStatForEveryStatEffect::unapply(int) {}

engine::VariantMap WeaponGainStatForEveryStatEffect::serialize() const {
	engine::VariantMap record = GainStatForEveryStatEffect::serialize();
	record.set("increased_stat_name", increased_stat_name);
	return record;
}

void WeaponGainStatForEveryStatEffect::deserialize_and_merge(const engine::VariantMap& record) {
	GainStatForEveryStatEffect::deserialize_and_merge(record);
	effect_helpers::read_text(record, "increased_stat_name", increased_stat_name);
}

void WeaponGainStatForEveryStatEffect::_copy_content_from(const Effect& from) {
	GainStatForEveryStatEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const WeaponGainStatForEveryStatEffect*>(&from)) {
		increased_stat_name = other->increased_stat_name;
	}
}

} // namespace game
