/*
 * Registers the menu node classes and their properties with the engine's ClassDB, which then knows
 * them by name. Properties map to a getter and setter pair or, through FIELD, to a public field;
 * the emulator's bases go through two converters between record objects and a list of maps. Those
 * converters look up the fields of FocusEmulatorBaseData in the same ClassDB, so that type has to
 * be registered before they run.
 */
#include "game/ui/menus/global/register_global_menu_types.h"

#include "game/ui/menus/global/carousel.h"
#include "game/ui/menus/global/count_label.h"
#include "game/ui/menus/global/focus_emulator.h"
#include "game/ui/menus/global/focus_emulator_base_data.h"
#include "game/ui/menus/global/gold_icon.h"
#include "game/ui/menus/global/gold_label.h"
#include "game/ui/menus/global/my_h_slider.h"
#include "game/ui/menus/global/my_menu_button.h"
#include "game/ui/menus/global/my_menu_button_parent.h"
#include "game/ui/menus/global/slider_option.h"
#include "game/ui/menus/global/tooltip.h"
#include "game/ui/menus/global/trimmed_button.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"

#include <string>

namespace game {

namespace {

// Expands to a bare property(...) call and is chained as .FIELD(...). The getter returns a copy
// and the setter assigns with no check or notification, so it suits plain public fields only.
#define FIELD(Class, name, member)                                                                             \
	property(                                                                                                  \
			name, [](const Class& object) { return object.member; },                                           \
			[](Class& object, const auto& value) { object.member = value; })

// The emulator's bases as scene files write them: a list of records, each a
// map of FocusEmulatorBaseData fields. A faulty record is logged and left out.
engine::VariantList bases_to_list(const FocusEmulator& emulator) {
	engine::VariantList list;
	const engine::ClassDB& db = engine::ClassDB::get();
	for (const auto& data : emulator.focus_base_data) {
		engine::VariantMap fields;
		// Walks the registered properties and not a fixed list of names, so a property added in
		// register_type is written out too.
		for (const engine::PropertyInfo* property : db.list_properties(FocusEmulatorBaseData::class_static_name())) {
			fields.set(property->name, property->get(*data));
		}
		list.emplace_back(std::move(fields));
	}
	return list;
}

void bases_from_list(FocusEmulator& emulator, const engine::VariantList& list) {
	// The new list replaces the old bases; an empty one leaves the emulator with none.
	emulator.focus_base_data.clear();
	const engine::ClassDB& db = engine::ClassDB::get();
	for (std::size_t i = 0; i < list.size(); ++i) {
		if (!list[i].is_map()) {
			engine::log_warning("FocusEmulator: focus_base_data/" + std::to_string(i) + " is not a record");
			continue;
		}
		auto data = std::make_shared<FocusEmulatorBaseData>();
		bool ok = true;
		// After a bad field the loop goes on, so each fault in the record is logged before the
		// whole record is dropped. If the second of three records is faulty, the log names
		// focus_base_data/1 and two bases remain.
		for (const auto& [name, value] : list[i].as_map()) {
			std::string error;
			if (!db.set_property(*data, name, value, &error)) {
				engine::log_warning("FocusEmulator: focus_base_data/" + std::to_string(i) + ": " + error);
				ok = false;
			}
		}
		if (ok) {
			emulator.focus_base_data.push_back(std::move(data));
		}
	}
}

} // namespace

void register_global_menu_types() {
	engine::ClassDB& db = engine::ClassDB::get();
	// FocusEmulator is registered in the same run as the classes below and stands for the whole
	// set: once it exists, another call does nothing.
	if (db.class_exists("FocusEmulator")) {
		return;
	}
	FocusEmulatorBaseData::register_type();
	db.register_class<FocusEmulator>()
			.property("player_index", &FocusEmulator::get_player_index, &FocusEmulator::set_player_index)
			.property("focus_base_data", &bases_to_list, &bases_from_list);
	db.register_class<Carousel>()
			.property("index", &Carousel::get_index, &Carousel::set_index)
			.property("max_index", &Carousel::get_max_index, &Carousel::set_max_index)
			.property("player_index", &Carousel::get_player_index, &Carousel::set_player_index)
			.property("active", &Carousel::is_active, &Carousel::set_active)
			.property("enable_trigger_buttons", &Carousel::get_enable_trigger_buttons,
					&Carousel::set_enable_trigger_buttons);
	db.register_class<MyMenuButtonParent>()
			.FIELD(MyMenuButtonParent, "focus_entered_sound", focus_entered_sound)
			.FIELD(MyMenuButtonParent, "pressed_sound", pressed_sound)
			.FIELD(MyMenuButtonParent, "pitch_variation", pitch_variation)
			.FIELD(MyMenuButtonParent, "grab_focus_with_mouse", grab_focus_with_mouse);
	db.register_class<MyMenuButton>();
	// Reading "text" gives get_key() while writing goes through set_text(), so the two directions
	// use different accessors.
	db.register_class<TrimmedButton>().property(
			"text", [](const TrimmedButton& b) { return b.get_key(); },
			[](TrimmedButton& b, const std::string& text) { b.set_text(text); });
	db.register_class<MyHSlider>()
			.FIELD(MyHSlider, "focus_entered_sound", focus_entered_sound)
			.FIELD(MyHSlider, "value_change_sound", value_change_sound);
	db.register_class<SliderOption>();
	db.register_class<Tooltip>().property("text", &Tooltip::get_text, &Tooltip::set_text);
	db.register_class<GoldIcon>();
	db.register_class<GoldLabel>();
	db.register_class<CountLabel>();
}

} // namespace game
