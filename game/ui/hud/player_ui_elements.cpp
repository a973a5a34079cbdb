/*
 * Finds one player's HUD nodes by name and writes the numbers of the player and the run into them.
 * find resolves the containers first and searches for bars and labels inside them, so a missing
 * container leaves its inner parts empty as well. The other methods test each reference before
 * using it, which lets a scene carry only some of the parts. update_hud is the full refresh and
 * includes both label updates, which can also be called alone when only that text changes.
 */
#include "game/ui/hud/player_ui_elements.h"

#include "game/entities/units/player/player.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/run_data.h"
#include "game/ui/hud/ui_gold.h"
#include "game/ui/hud/ui_progress_bar.h"

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {
// Gives null for a missing parent, an unknown name or a node of another type, so lookups can be
// chained without tests in between.
template <class T>
T* named(const engine::Node* under, const std::string& name) {
	return under ? dynamic_cast<T*>(under->find_child(name)) : nullptr;
}
} // namespace

PlayerUIElements PlayerUIElements::find(const engine::Node& hud, const engine::Node* world, int player_index) {
	// Node names count from 1: player_index 0 looks for "LifeContainerP1".
	const std::string n = std::to_string(player_index + 1);
	PlayerUIElements elements;
	elements.player_index = player_index;
	elements.hud_container = named<engine::BoxContainer>(&hud, "LifeContainerP" + n);
	const engine::Node* block = elements.hud_container.get();
	elements.life_bar = named<UIProgressBar>(block, "UILifeBarP" + n);
	elements.life_label = named<engine::Label>(elements.life_bar.get(), "LifeLabel");
	elements.xp_bar = named<UIProgressBar>(block, "UIXPBarP" + n);
	elements.level_label = named<engine::Label>(elements.xp_bar.get(), "LevelLabel");
	elements.gold = named<UIGold>(block, "UIGoldP" + n);
	elements.player_life_bar_container = named<engine::Control>(world, "PlayerLifeBarContainerP" + n);
	elements.player_life_bar = named<UIProgressBar>(elements.player_life_bar_container.get(), "PlayerLifeBarP" + n);
	return elements;
}

void PlayerUIElements::set_hud_visible(bool visible) {
	// The wish is recorded even when no part exists, so is_hud_visible reports the last request,
	// not the state of the nodes.
	_hud_visible = visible;
	for (engine::CanvasItem* part : {static_cast<engine::CanvasItem*>(life_bar.get()),
				 static_cast<engine::CanvasItem*>(xp_bar.get()), static_cast<engine::CanvasItem*>(gold.get())}) {
		if (part) {
			part->set_visible(visible);
		}
	}
}

void PlayerUIElements::set_hud_position(int position_index) {
	// Index 1 is the top right; any index other than 0, 1 and 2 lands at the bottom right.
	const bool left = position_index == 0 || position_index == 2;
	const bool top = position_index == 0 || position_index == 1;
	engine::BoxContainer* block = hud_container.get();
	if (!block) {
		return;
	}
	block->set_h_size_flags(left ? engine::Control::SIZE_SHRINK_BEGIN : engine::Control::SIZE_SHRINK_END);
	block->set_v_size_flags(top ? engine::Control::SIZE_SHRINK_BEGIN : engine::Control::SIZE_SHRINK_END);
	UIGold* gold_row = gold.get();
	if (!gold_row) {
		return;
	}
	gold_row->set_alignment(left ? engine::BoxContainer::Alignment::BEGIN : engine::BoxContainer::Alignment::END);
	// Only a direct child of the block can be reordered in it; a gold row placed elsewhere keeps
	// its position and gets just the alignment.
	if (gold_row->get_parent() != block) {
		return;
	}
	// Index 0 also serves at the top when the experience bar is not a child of the block. With the
	// bar at 1 and the gold at 3 the target is 2. With the gold at 0 and the bar at 2 it is 2
	// again, since taking the gold out moves the bar down to 1.
	int target = 0;
	UIProgressBar* xp = xp_bar.get();
	if (top && xp && xp->get_parent() == block) {
		// The final index just after the bar, once the gold has left its own place.
		target = xp->get_index() + (xp->get_index() < gold_row->get_index() ? 1 : 0);
	}
	block->move_child(*gold_row, target);
	block->queue_sort();
}

void PlayerUIElements::update_hud(const Player& player) {
	RunData& run = RunData::get();
	// A solo run leaves opacity and colour as they are; nothing here sets them back.
	if (run.is_coop_run) {
		for (UIProgressBar* bar : {life_bar.get(), xp_bar.get()}) {
			if (bar) {
				bar->modulate.a = COOP_BAR_OPACITY;
			}
		}
		if (UIGold* gold_row = gold.get()) {
			gold_row->set_color(CoopService::get().get_player_color(player_index));
		}
	}
	if (UIProgressBar* bar = life_bar.get()) {
		bar->update_value(player.current_stats.health, player.max_stats.health);
	}
	update_life_label(player);
	if (UIProgressBar* bar = xp_bar.get()) {
		// Both values lose their fraction, so 12.7 of 30.9 is shown as 12 of 30.
		bar->update_value(std::trunc(run.get_player_xp(player_index)),
				std::trunc(run.get_next_level_xp_needed(player_index)));
	}
	update_level_label();
	if (UIGold* gold_row = gold.get()) {
		gold_row->update_value(run.get_player_gold(player_index));
	}
}

std::string PlayerUIElements::life_text(int health, int max_health) {
	// Only the text is held at 0: health -3 of 20 reads "0 / 20", while update_hud gives the life
	// bar the raw value.
	return std::to_string(std::max(0, health)) + " / " + std::to_string(max_health);
}

std::string PlayerUIElements::level_text(int level) { return "LV." + std::to_string(level); }

void PlayerUIElements::update_life_label(const Player& player) {
	if (engine::Label* label = life_label.get()) {
		label->set_text(life_text(player.current_stats.health, player.max_stats.health));
	}
}

void PlayerUIElements::update_level_label() {
	if (engine::Label* label = level_label.get()) {
		label->set_text(level_text(RunData::get().get_player_level(player_index)));
	}
}

} // namespace game
