#include "game/effects/items/chance_stat_damage_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

#include <cmath>

namespace game {

engine::VariantList ChanceStatDamageEffect::_entry() const { return {key, value, chance, tracking_text}; }

void ChanceStatDamageEffect::apply(int player_index) {
	entry_lists::append(*this, _applied, custom_key, _entry(), player_index);
}

void ChanceStatDamageEffect::unapply(int player_index) {
	entry_lists::remove(*this, _applied, custom_key, _entry(), player_index);
}

std::vector<std::string> ChanceStatDamageEffect::get_args(int player_index) const {
	if (key.empty()) {
		return {Utils::whole_to_text(chance), Utils::whole_to_text(value), ""};
	}
	const Utils& utils = Utils::get();
	const double factor = static_cast<double>(value) / 100.0;
	const int base = static_cast<int>(std::trunc(factor * utils.get_stat(key, player_index)));
	const int damage = WeaponService::get().apply_damage_bonus(base, player_index);
	return {Utils::whole_to_text(chance), Utils::whole_to_text(damage), utils.get_scaling_stat_icon_text(key, factor, false)};
}

engine::VariantMap ChanceStatDamageEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("chance", Utils::whole_to_text(chance));
	record.set("tracking_text", tracking_text);
	return record;
}

void ChanceStatDamageEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	chance = static_cast<int>(read_whole(record, "chance", chance));
	effect_helpers::read_text(record, "tracking_text", tracking_text);
}

void ChanceStatDamageEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const ChanceStatDamageEffect*>(&from)) {
		chance = other->chance;
		tracking_text = other->tracking_text;
	}
}

} // namespace game
