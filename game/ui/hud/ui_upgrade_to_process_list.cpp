/*
 * Builds level-up elements and finds them again by level; sizing, hover signals and bookkeeping
 * are left to the base class's _add and _remove_at.
 */
#include "game/ui/hud/ui_upgrade_to_process_list.h"

#include "game/ui/hud/ui_upgrade_to_process_element.h"

#include <utility>

namespace game {

UIUpgradeToProcessElement& UIUpgradeToProcessList::add_element(
		engine::TextureRef icon, int level, std::shared_ptr<const void> record) {
	auto element = std::make_unique<UIUpgradeToProcessElement>();
	element->set_texture(std::move(icon));
	element->level = level;
	// The cast relies on _add returning the very node it was given.
	return static_cast<UIUpgradeToProcessElement&>(_add(std::move(element), std::move(record)));
}

bool UIUpgradeToProcessList::remove_element(int level) {
	for (std::size_t i = 0; i < _elements.size(); ++i) {
		// An entry whose node is gone casts to null and is passed over.
		auto* element = dynamic_cast<UIUpgradeToProcessElement*>(_elements[i].node.get());
		if (element && element->level == level) {
			_remove_at(i);
			return true;
		}
	}
	return false;
}

} // namespace game
