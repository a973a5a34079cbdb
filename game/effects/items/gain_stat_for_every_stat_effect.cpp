/*
 * Describes a link between two stats as a five-value entry and shows what that link yields for a
 * player right now. The entry and the list name reach the base class through two overrides, while
 * the display text asks RunData for the live bonus with the same values the entry holds.
 */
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

std::string GainStatForEveryStatEffect::_list_key() const { return std::string(LIST_KEY); }

engine::VariantList GainStatForEveryStatEffect::_entry() const {
	return {key, value, stat_scaled, nb_stat_scaled, perm_stats_only};
}

std::vector<std::string> GainStatForEveryStatEffect::get_args(int player_index) const {
	// The enemy count is shown under its percent name; only the text differs, as the filed entry
	// keeps `key` unchanged.
	const std::string shown_key = key == "number_of_enemies" ? "pct_number_of_enemies" : key;
	const std::string scaled = stat_scaled == "different_item" ? tr("ITEM") : effect_helpers::tr_upper(stat_scaled);
	const int bonus = RunData::get().get_scaling_bonus(
			static_cast<int>(value), stat_scaled, nb_stat_scaled, perm_stats_only, player_index);
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(shown_key), Utils::whole_to_text(nb_stat_scaled),
			scaled, Utils::whole_to_text(bonus)};
}

// An absent "perm_stats_only" goes back to 1, that is true, which matches the member's default.
std::span<const Field<GainStatForEveryStatEffect>> GainStatForEveryStatEffect::fields() {
	static constexpr Field<GainStatForEveryStatEffect> FIELDS[] = {
			field::whole<&GainStatForEveryStatEffect::nb_stat_scaled>("nb_stat_scaled").saved_as_text(),
			field::text<&GainStatForEveryStatEffect::stat_scaled>("stat_scaled"),
			field::flag<&GainStatForEveryStatEffect::perm_stats_only>("perm_stats_only").resets_when_absent(1.0),
	};
	return FIELDS;
}

} // namespace game
