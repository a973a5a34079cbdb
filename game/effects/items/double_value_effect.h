#pragma once

#include "game/effects/applied_entries.h"
#include "game/effects/effect.h"

#include <cstdint>

namespace game {

// An effect with a second number. With a custom key (or the KEY_VALUE
// storage) it files [key, value, value2] under `custom_key`; otherwise
// [value, value2] under `key`.
class DoubleValueEffect : public Effect {
	GAME_EFFECT(DoubleValueEffect, Effect, "double_value")
public:
	std::int64_t value2 = 0;

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// `value`; the translated key; `value2`.
	std::vector<std::string> get_args(int player_index) const override;

protected:
	// The list the entry goes into and the entry, from the current fields.
	std::string _list_key() const;
	engine::VariantList _entry() const;

private:
	AppliedEntries _applied;
};

} // namespace game
