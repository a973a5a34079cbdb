/*
 * Copies the run's bonus gold into the label on entering the tree; later changes show only when
 * update_value is called.
 */
#include "game/ui/hud/ui_bonus_gold.h"

#include "game/singletons/run_data.h"

#include "engine/ui/label.h"

#include <string>

namespace game {

engine::Label* UIBonusGold::gold_label() const { return get_node<engine::Label>("GoldLabel"); }

void UIBonusGold::_enter_tree() { update_value(RunData::get().bonus_gold); }

void UIBonusGold::update_value(int new_value) {
	if (engine::Label* label = gold_label()) {
		label->set_text(std::to_string(new_value));
	}
}

} // namespace game
