#include "game/effects/weapons/gain_stat_every_killed_enemies_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

std::vector<std::string> GainStatEveryKilledEnemiesEffect::get_args(int) const {
	return {Utils::whole_to_text(stat_nb), effect_helpers::tr_upper(stat), Utils::whole_to_text(value)};
}

engine::VariantMap GainStatEveryKilledEnemiesEffect::serialize() const {
	engine::VariantMap record = NullEffect::serialize();
	record.set("stat", stat);
	record.set("stat_nb", stat_nb);
	return record;
}

void GainStatEveryKilledEnemiesEffect::deserialize_and_merge(const engine::VariantMap& record) {
	NullEffect::deserialize_and_merge(record);
	effect_helpers::read_text(record, "stat", stat);
	stat_nb = static_cast<int>(read_whole(record, "stat_nb", stat_nb));
}

void GainStatEveryKilledEnemiesEffect::_copy_content_from(const Effect& from) {
	NullEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const GainStatEveryKilledEnemiesEffect*>(&from)) {
		stat = other->stat;
		stat_nb = other->stat_nb;
	}
}

} // namespace game
