#pragma once

#include "game/effects/entry_list_effect.h"

#include "engine/core/math.h"

#include <string>

namespace game {

// Enemies hit with the stat `key` (any hit for "stat_all") take `value`
// percent more damage for `duration_secs` seconds, up to `max_stacks`
// stacks, at most `max_procs` times per `source_id` (-1: no limit),
// outlined in `outline_color`. Files its array form under `custom_key`.
class PercentDamageEffect : public EntryListEffect {
	GAME_EFFECT(PercentDamageEffect, EntryListEffect, "percent_damage")
public:
	static constexpr engine::Color DEFAULT_OUTLINE = engine::Color::from_rgba8(0xbf, 0xeb, 0xff);

	std::string source_id;
	int duration_secs = 3;
	int max_stacks = 1;
	int max_procs = -1;
	engine::Color outline_color = DEFAULT_OUTLINE;

	// [source_id, key, value, duration_secs, max_stacks, max_procs, colour as
	// eight hexadecimal digits, alpha first].
	engine::VariantList to_array() const;

	// `value`; the translated key; `duration_secs`; `max_stacks` × `value`.
	std::vector<std::string> get_args(int player_index) const override;

	// Eight hexadecimal digits, alpha first ("ffbfebff"), and back; `fallback` when unreadable.
	static std::string color_to_argb(const engine::Color& color);
	static engine::Color color_from_argb(std::string_view digits, engine::Color fallback);

private:
	engine::VariantList _entry() const override { return to_array(); }
};

} // namespace game
