#pragma once

#include "game/effects/entry_list_effect.h"

#include <string>

namespace game {

// A bonus to one stat of the weapons a subclass names (a weapon family, a
// set, melee or ranged): files [target, stat_name, value] under the
// subclass's list, which the weapon stat computation reads.
class StatBonusEffect : public EntryListEffect {
	ENGINE_OBJECT(StatBonusEffect, EntryListEffect)
	GAME_RECORD_FIELDS(StatBonusEffect, Effect)
public:
	explicit StatBonusEffect(std::string displayed_name = "stat_damage", std::string name = "damage")
		: stat_displayed_name(std::move(displayed_name)), stat_name(std::move(name)) {}

	std::string stat_displayed_name; // the text key shown
	std::string stat_name;           // the weapon stat changed

	// `value`; the translated displayed stat; subclasses add theirs.
	std::vector<std::string> get_args(int player_index) const override;

protected:
	// The first element of the entry: which weapons get the bonus.
	virtual engine::Variant _bonus_target() const = 0;

private:
	engine::VariantList _entry() const override;
};

} // namespace game
