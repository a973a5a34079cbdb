#pragma once

#include "engine/ui/box_container.h"

namespace game {

class UIConsumableToProcessList;
class UIUpgradeToProcessList;

// One player's waiting level-ups and crates: the rows "Upgrades" and
// "Consumables" in a column, laid out on set-up and whenever an alignment
// changes. Horizontally BEGIN keeps both rows at the start and grows the
// column to the right, END the other way (a solo run uses END); vertically
// the column sits at the top (BEGIN) or the bottom (END).
class UIThingsToProcessPlayerContainer : public engine::BoxContainer {
	ENGINE_NODE(UIThingsToProcessPlayerContainer, engine::BoxContainer)
public:
	using Alignment = engine::BoxContainer::Alignment;

	UIThingsToProcessPlayerContainer();

	Alignment get_horizontal_alignment() const { return _horizontal; }
	Alignment get_vertical_alignment() const { return _vertical; }
	void set_horizontal_alignment(Alignment alignment);
	void set_vertical_alignment(Alignment alignment);

	UIUpgradeToProcessList* upgrades() const;
	UIConsumableToProcessList* consumables() const;

protected:
	void _ready();

private:
	void _lay_out();
	Alignment _horizontal = Alignment::BEGIN;
	Alignment _vertical = Alignment::BEGIN;
};

} // namespace game
