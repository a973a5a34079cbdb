#pragma once

#include "game/ui/hud/ui_item_list.h"

#include "engine/core/texture_ref.h"

namespace game {

class UIUpgradeToProcessElement;

// A player's level-ups waiting for their choice after the wave.
class UIUpgradeToProcessList : public UIItemList {
	ENGINE_NODE(UIUpgradeToProcessList, UIItemList)
public:
	// `record` is the queued level-up this element stands for (may be null).
	UIUpgradeToProcessElement& add_element(
			engine::TextureRef icon, int level, std::shared_ptr<const void> record = nullptr);
	// Removes the first element of this level; false when none has it.
	bool remove_element(int level);

protected:
	std::string _element_info_text() const override { return "INFO_LEVEL_UP"; }
};

} // namespace game
