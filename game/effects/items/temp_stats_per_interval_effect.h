#pragma once

#include "game/effects/entry_list_effect.h"

namespace game {

// Every `interval` seconds of a wave the player gains the amount of the
// stat `key` as a temporary stat (taken back on a hit with `reset_on_hit`).
// A counted entry [key, amount, interval, reset_on_hit] under `custom_key`:
// equal effects (same key, interval and reset flag) share one entry.
class TempStatsPerIntervalEffect : public EntryListEffect {
	GAME_EFFECT(TempStatsPerIntervalEffect, EntryListEffect, "temp_stats_per_interval")
public:
	static constexpr std::string_view SINGULAR_TEXT_KEY = "EFFECT_TEMP_STATS_PER_INTERVAL_SINGULAR";

	int interval = 1;
	bool reset_on_hit = false;

	// With an interval of 1 the text key becomes the singular one (and stays so).
	std::string get_text(int player_index, bool colored = true) override;
	// `value`; the translated key; `interval`.
	std::vector<std::string> get_args(int player_index) const override;

protected:
	// The interval (argument 2) is shown neutral.
	void _add_custom_args() override;

private:
	engine::VariantList _entry() const override;
	Filing _filing() const override { return Filing::COUNTED; }
};

} // namespace game
