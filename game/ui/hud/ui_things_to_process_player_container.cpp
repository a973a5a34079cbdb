/*
 * Lays out a column and its two rows from a stored pair of alignments. Both setters and _ready end
 * in _lay_out, which reapplies everything from that pair, so an alignment set before the rows
 * exist takes effect once _ready runs.
 */
#include "game/ui/hud/ui_things_to_process_player_container.h"

#include "game/ui/hud/ui_consumable_to_process_list.h"
#include "game/ui/hud/ui_upgrade_to_process_list.h"

namespace game {

UIThingsToProcessPlayerContainer::UIThingsToProcessPlayerContainer() : engine::BoxContainer(true) {
	_push_theme_type("VBoxContainer");
}

UIUpgradeToProcessList* UIThingsToProcessPlayerContainer::upgrades() const {
	return get_node<UIUpgradeToProcessList>("Upgrades");
}

UIConsumableToProcessList* UIThingsToProcessPlayerContainer::consumables() const {
	return get_node<UIConsumableToProcessList>("Consumables");
}

void UIThingsToProcessPlayerContainer::_ready() { _lay_out(); }

void UIThingsToProcessPlayerContainer::set_horizontal_alignment(Alignment alignment) {
	// Any value other than END is stored as BEGIN, so _lay_out has just two cases to tell apart.
	_horizontal = alignment == Alignment::END ? Alignment::END : Alignment::BEGIN;
	_lay_out();
}

void UIThingsToProcessPlayerContainer::set_vertical_alignment(Alignment alignment) {
	_vertical = alignment == Alignment::END ? Alignment::END : Alignment::BEGIN;
	_lay_out();
}

void UIThingsToProcessPlayerContainer::_lay_out() {
	const bool end_h = _horizontal == Alignment::END;
	const bool end_v = _vertical == Alignment::END;
	// The rows are looked up anew at each layout, and a missing one is skipped.
	for (engine::BoxContainer* row : {static_cast<engine::BoxContainer*>(upgrades()),
				 static_cast<engine::BoxContainer*>(consumables())}) {
		if (row) {
			row->set_alignment(_horizontal);
			row->set_h_size_flags(end_h ? SIZE_SHRINK_END : SIZE_SHRINK_BEGIN);
		}
	}
	set_alignment(_vertical);
	// The column keeps whether it takes a share of its parent's space.
	set_h_size_flags((get_h_size_flags() & SIZE_EXPAND) | (end_h ? SIZE_SHRINK_END : SIZE_SHRINK_BEGIN));
	// The mask drops the previous shrink flag, so a change from END to BEGIN leaves nothing of END
	// behind.
	set_v_size_flags((get_v_size_flags() & SIZE_EXPAND) | (end_v ? SIZE_SHRINK_END : SIZE_SHRINK_BEGIN));
}

} // namespace game
