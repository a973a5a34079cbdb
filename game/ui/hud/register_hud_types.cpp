/*
 * Enters the in-wave HUD classes in the engine's class database, together with the properties that
 * scene files can set on them. Types shared with other parts of the game come first, and a check
 * on one class lets later calls leave early. Plain fields are exposed through small getter and
 * setter lambdas, the others through their own methods.
 */
#include "game/ui/hud/register_hud_types.h"

#include "game/ui/hud/fps_label.h"
#include "game/ui/hud/tick_timer.h"
#include "game/ui/hud/ui_bonus_gold.h"
#include "game/ui/hud/ui_consumable_to_process_list.h"
#include "game/ui/hud/ui_dim_screen.h"
#include "game/ui/hud/ui_gold.h"
#include "game/ui/hud/ui_item_element.h"
#include "game/ui/hud/ui_item_list.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "game/ui/hud/ui_things_to_process_player_container.h"
#include "game/ui/hud/ui_upgrade_to_process_element.h"
#include "game/ui/hud/ui_upgrade_to_process_list.h"
#include "game/ui/hud/ui_wave_timer_label.h"
#include "game/visual_effects/register_visual_effect_types.h"

#include "engine/core/class_db.h"
#include "engine/core/variant.h"

#include <string>
#include <vector>

namespace game {

void register_hud_types() {
	// Stands before the check below, so it runs on every call and has to cope with repetition
	// itself.
	register_visual_effect_types(); // the bars' flashers
	engine::ClassDB& db = engine::ClassDB::get();
	// UIGold stands for the whole set: once it exists, the rest was registered with it.
	// UIProgressBar could not serve here, because the bosses may have registered it alone.
	if (db.class_exists("UIGold")) {
		return;
	}
	UIProgressBar::register_type(db); // shared with the bosses, which may have registered it first
	db.register_class<UIGold>();
	db.register_class<UIBonusGold>();
	db.register_class<UIItemList>().property(
			"element_size", [](const UIItemList& list) { return list.element_size; },
			[](UIItemList& list, double size) { list.element_size = size; });
	db.register_class<UIConsumableToProcessList>();
	db.register_class<UIUpgradeToProcessList>();
	db.register_class<UIItemElement>();
	db.register_class<UIUpgradeToProcessElement>();
	db.register_class<UIThingsToProcessPlayerContainer>()
			.property("horizontal_alignment", &UIThingsToProcessPlayerContainer::get_horizontal_alignment,
					&UIThingsToProcessPlayerContainer::set_horizontal_alignment)
			.property("vertical_alignment", &UIThingsToProcessPlayerContainer::get_vertical_alignment,
					&UIThingsToProcessPlayerContainer::set_vertical_alignment);
	db.register_class<UIWaveTimerLabel>();
	db.register_class<TickTimer>().property(
			"tick_sounds",
			[](const TickTimer& timer) {
				engine::VariantList list;
				for (const std::string& path : timer.tick_sounds) {
					list.emplace_back(path);
				}
				return list;
			},
			[](TickTimer& timer, const engine::VariantList& list) {
				// Assigning replaces the whole list, and entries that are not strings are dropped.
				// TickTimer loads its sounds from these paths in _ready, so a later assignment
				// changes the paths but not what is played.
				timer.tick_sounds.clear();
				for (const engine::Variant& path : list) {
					if (path.is_string()) {
						timer.tick_sounds.push_back(path.as_string());
					}
				}
			});
	db.register_class<UIDimScreen>().property(
			"color", [](const UIDimScreen& dim) { return dim.color; },
			[](UIDimScreen& dim, engine::Color color) { dim.color = color; });
	db.register_class<FPSLabel>();
}

} // namespace game
