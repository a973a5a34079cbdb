#pragma once

#include "game/effects/entry_list_effect.h"

#include <string>

namespace game {

// A stat link: the stat `key` gains `value` for every `nb_stat_scaled` of
// `stat_scaled` (a stat or another source of the linked stat layer). Files
// [key, value, stat_scaled, nb_stat_scaled, perm_stats_only] under "stat_links".
class GainStatForEveryStatEffect : public EntryListEffect {
	GAME_EFFECT(GainStatForEveryStatEffect, EntryListEffect, "gain_stat_for_every_stat")
public:
	int nb_stat_scaled = 0;
	std::string stat_scaled;
	bool perm_stats_only = true;

	// `value`; the translated key shown; `nb_stat_scaled`; the translated
	// source; the bonus the link gives now.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::VariantList _entry() const override;
	std::string _list_key() const override;
};

} // namespace game
