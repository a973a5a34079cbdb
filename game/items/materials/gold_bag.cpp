/*
 * Listens to its own area signal and picks up each entering item for no player.
 */
#include "game/items/materials/gold_bag.h"

#include "game/items/materials/item.h"

namespace game {

void GoldBag::_ready() { area_entered.connect(this, &GoldBag::_on_GoldBag_area_entered); }

void GoldBag::_on_GoldBag_area_entered(engine::Area2D* area) {
	// A picked-up item exists until the frame ends; this stops a second pick-up.
	if (auto* item = dynamic_cast<Item*>(area); item && !item->is_queued_for_deletion()) {
		item->pickup(-1);
	}
}

} // namespace game
