#include "game/effects/items/gain_stat_for_every_stat_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

namespace game {

namespace {
constexpr std::string_view LIST_KEY = "stat_links";
}

engine::VariantList GainStatForEveryStatEffect::_entry() const {
	return {key, value, stat_scaled, nb_stat_scaled, perm_stats_only};
}

void GainStatForEveryStatEffect::apply(int player_index) {
	entry_lists::append(*this, _applied, std::string(LIST_KEY), _entry(), player_index);
}

void GainStatForEveryStatEffect::unapply(int player_index) {
	entry_lists::remove(*this, _applied, LIST_KEY, _entry(), player_index);
}

std::vector<std::string> GainStatForEveryStatEffect::get_args(int player_index) const {
	const std::string shown_key = key == "number_of_enemies" ? "pct_number_of_enemies" : key;
	const std::string scaled = stat_scaled == "different_item" ? tr("ITEM") : effect_helpers::tr_upper(stat_scaled);
	const int bonus = RunData::get().get_scaling_bonus(
			static_cast<int>(value), stat_scaled, nb_stat_scaled, perm_stats_only, player_index);
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(shown_key), Utils::whole_to_text(nb_stat_scaled),
			scaled, Utils::whole_to_text(bonus)};
}

engine::VariantMap GainStatForEveryStatEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("nb_stat_scaled", Utils::whole_to_text(nb_stat_scaled));
	record.set("stat_scaled", stat_scaled);
	record.set("perm_stats_only", perm_stats_only);
	return record;
}

void GainStatForEveryStatEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	nb_stat_scaled = static_cast<int>(read_whole(record, "nb_stat_scaled", nb_stat_scaled));
	effect_helpers::read_text(record, "stat_scaled", stat_scaled);
	perm_stats_only = true;
	effect_helpers::read_flag(record, "perm_stats_only", perm_stats_only);
}

void GainStatForEveryStatEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const GainStatForEveryStatEffect*>(&from)) {
		nb_stat_scaled = other->nb_stat_scaled;
		stat_scaled = other->stat_scaled;
		perm_stats_only = other->perm_stats_only;
	}
}

} // namespace game
