#include "game/items/weapon_data.h"

#include "game/content/content_reader.h"
#include "game/effects/record_values.h"
#include "game/items/set_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/log.h"

namespace game {

WeaponData::WeaponData() : stats(std::make_shared<MeleeWeaponStats>()) {}

std::string WeaponData::get_weapon_stats_text(int player_index) const {
	return WeaponService::get().get_weapon_stats_text(*this, player_index);
}

std::string WeaponData::get_name_text() const {
	const std::string numeral = get_tier_number(tier);
	return ItemParentData::get_name_text() + (numeral.empty() ? "" : " " + numeral);
}

std::string WeaponData::get_effects_text(int player_index, bool with_tracking_text) const {
	std::string text = ItemParentData::get_effects_text(player_index);
	if (with_tracking_text && !tracking_text.empty()) {
		text += _tracking_line(tracking_text, Utils::whole_to_text(tracked_value));
	}
	return text;
}

void WeaponData::on_tracked_value_updated() {
	++tracked_value;
	++tracked_value_added_this_wave;
}

engine::VariantMap WeaponData::serialize() const {
	engine::VariantMap record = ItemParentData::serialize();
	record.set("weapon_id", weapon_id);
	record.set("type", Utils::whole_to_text(static_cast<int>(type)));
	record.set("stats", stats ? stats->serialize() : engine::VariantMap());
	record.set("dmg_dealt_last_wave", Utils::whole_to_text(dmg_dealt_last_wave));
	record.set("tracked_value", Utils::whole_to_text(tracked_value));
	record.set("tracked_value_added_this_wave", Utils::whole_to_text(tracked_value_added_this_wave));
	engine::VariantList characters;
	for (const std::string& id : add_to_chars_as_starting) {
		characters.emplace_back(id);
	}
	record.set("add_to_chars_as_starting", std::move(characters));
	engine::VariantList set_records;
	for (const auto& set : sets) {
		set_records.emplace_back(set->serialize());
	}
	record.set("sets", std::move(set_records));
	return record;
}

void WeaponData::deserialize_and_merge(const engine::VariantMap& record) {
	ItemParentData::deserialize_and_merge(record);
	if (const engine::Variant* id = record.find("weapon_id"); id && id->is_string()) {
		weapon_id = id->as_string();
	}
	type = read_whole(record, "type", static_cast<int>(type)) == 1 ? WeaponType::RANGED : WeaponType::MELEE;
	if (const engine::Variant* saved = record.find("stats"); saved && saved->is_map()) {
		engine::VariantMap numbers = saved->as_map();
		if (!numbers.has("type")) { // a record without its class is read as the weapon's kind
			numbers.set("type", type == WeaponType::RANGED ? "ranged" : "melee");
		}
		stats = WeaponStats::from_record(numbers);
	}
	dmg_dealt_last_wave = static_cast<int>(read_whole(record, "dmg_dealt_last_wave", dmg_dealt_last_wave));
	tracked_value = static_cast<int>(read_whole(record, "tracked_value", tracked_value));
	tracked_value_added_this_wave = static_cast<int>(read_whole(record, "tracked_value_added_this_wave", 0));
	add_to_chars_as_starting.clear();
	if (const engine::Variant* saved = record.find("add_to_chars_as_starting"); saved && saved->is_list()) {
		for (const engine::Variant& id : saved->as_list()) {
			if (id.is_string()) {
				add_to_chars_as_starting.push_back(id.as_string());
			}
		}
	}
	if (const engine::Variant* saved = record.find("sets"); saved && saved->is_list()) {
		sets.clear();
		const ItemService* catalogue = ItemService::find();
		for (const engine::Variant& set_record : saved->as_list()) {
			const std::string id = set_record.as_map().get("my_id").as_string();
			const std::shared_ptr<SetData> original = catalogue ? catalogue->find_set(id) : nullptr;
			if (!original) {
				engine::log_warning("WeaponData: set \"" + id + "\" of \"" + my_id + "\" is not in the catalogue");
				continue;
			}
			auto copy = std::make_shared<SetData>(*original);
			copy->deserialize_and_merge(set_record.as_map());
			sets.push_back(std::move(copy));
		}
	}
}

void WeaponData::_copy_to(ItemParentData& into) const {
	ItemParentData::_copy_to(into);
	auto& weapon = static_cast<WeaponData&>(into);
	weapon.type = type;
	weapon.sets = sets;
	weapon.scene = scene;
	weapon.stats = stats ? stats->duplicate() : nullptr;
	weapon.upgrades_into = upgrades_into;
	weapon.add_to_chars_as_starting = add_to_chars_as_starting;
	weapon.dmg_dealt_last_wave = dmg_dealt_last_wave;
	weapon.tracked_value = tracked_value;
	weapon.tracked_value_added_this_wave = tracked_value_added_this_wave;
	weapon.set_ids = set_ids;
	weapon.upgrades_into_id = upgrades_into_id;
}

void WeaponData::load_content(ContentReader& in) {
	ItemParentData::load_content(in);
	weapon_id = in.require_string("weapon_id");
	// "type" names the entry class in content files, so the kind has a name of its own there.
	type = static_cast<WeaponType>(in.get_choice("weapon_type", {"melee", "ranged"}, 0));
	set_ids = in.get_string_list("sets");
	scene = in.get_string("scene");
	upgrades_into_id = in.get_string("upgrades_into");
	add_to_chars_as_starting = in.get_string_list("add_to_chars_as_starting");
	if (std::optional<ContentReader> numbers = in.get_object("stats")) {
		engine::VariantMap fields = numbers->fields();
		for (std::string_view field : {"damage", "cooldown"}) {
			if (!numbers->has(field)) {
				numbers->error(field, "missing required field");
			} else {
				numbers->get_int(field, 0);
			}
		}
		const std::string kind = type == WeaponType::RANGED ? "ranged" : "melee";
		if (numbers->has("type") && numbers->get_string("type") != kind) {
			numbers->error("type", "must be \"" + kind + "\" like the weapon's \"weapon_type\"");
		}
		fields.set("type", kind);
		stats = WeaponStats::from_record(fields);
		// Every field of the record's class is known; anything else is a typo or another class's field.
		for (const auto& [field, value] : stats->serialize()) {
			numbers->get_raw(field);
		}
		numbers->get_raw("custom_on_cooldown_sprite");
		numbers->get_raw("projectile_scene");
		numbers->warn_unknown_keys();
	} else {
		stats = WeaponStats::from_record({{"type", type == WeaponType::RANGED ? "ranged" : "melee"}});
		in.error("stats", "missing required field");
	}
}

} // namespace game
