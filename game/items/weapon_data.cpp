/*
 * Describes a weapon's saved and content fields, its name and effect texts, and its tracked
 * counters. The stats are an object whose class depends on the weapon's kind, so their hooks
 * settle the "type" key before `WeaponStats::from_record` builds them. The sets are saved in full,
 * but loading starts from the catalogue's sets in `_load_links`, after the table has run. Copies
 * get stats of their own and share the set objects until a saved record replaces them.
 */
#include "game/items/weapon_data.h"

#include "game/content/content_reader.h"
#include "game/effects/record_values.h"
#include "game/items/set_data.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/log.h"

namespace game {

// Gives a new weapon melee stats, so `stats` is not null before loading, copying or content
// replaces it.
WeaponData::WeaponData() : stats(std::make_shared<MeleeWeaponStats>()) {}

std::string WeaponData::get_name_text(const EntryText& texts) const {
	const std::string numeral = get_tier_number(tier);
	return ItemParentData::get_name_text(texts) + (numeral.empty() ? "" : " " + numeral);
}

// Unlike the base's tracked values, which are looked up in `texts`, this line shows the weapon's
// own counter, so two copies of one weapon can show different numbers.
std::string WeaponData::get_effects_text(int player_index, const EntryText& texts, bool with_tracking_text) const {
	std::string text = ItemParentData::get_effects_text(player_index, texts);
	if (with_tracking_text && !tracking_text.empty()) {
		text += texts.tracking_line(tracking_text, std::to_string(tracked_value));
	}
	return text;
}

void WeaponData::on_tracked_value_updated() {
	// Both counters rise together; only the per-wave one is cleared between waves, so the first
	// keeps the total.
	++tracked_value;
	++tracked_value_added_this_wave;
}

void WeaponData::_save_sets(const WeaponData& weapon, const FieldInfo& f, engine::VariantMap& record) {
	engine::VariantList set_records;
	for (const auto& set : weapon.sets) {
		if (set) {
			set_records.emplace_back(set->serialize());
		}
	}
	record.set(f.name, std::move(set_records));
}

void WeaponData::_save_stats(const WeaponData& weapon, const FieldInfo& f, engine::VariantMap& record) {
	// Missing stats are saved as an empty map, which `_load_stats` turns into stats of the
	// weapon's kind.
	record.set(f.name, weapon.stats ? weapon.stats->serialize() : engine::VariantMap());
}

void WeaponData::_load_stats(WeaponData& weapon, const FieldInfo& f, const engine::VariantMap& record) {
	const engine::Variant* saved = record.find(f.name);
	if (!saved || !saved->is_map()) {
		return;
	}
	// Works on a copy because the record is const and "type" may have to be added.
	engine::VariantMap numbers = saved->as_map();
	if (!numbers.has("type")) { // a record without its class is read as the weapon's kind
		numbers.set("type", std::string(enum_name(WEAPON_TYPE_NAMES, weapon.type)));
	}
	// The stats are rebuilt from the record alone, not merged into those copied from the template.
	weapon.stats = WeaponStats::from_record(numbers);
}

void WeaponData::_read_stats(WeaponData& weapon, const FieldInfo& f, ContentReader& in) {
	const std::string kind(enum_name(WEAPON_TYPE_NAMES, weapon.type));
	std::optional<ContentReader> numbers = in.get_object(f.name);
	if (!numbers) {
		// After the error the weapon still gets stats of its own kind, so reading can go on and
		// report further problems.
		weapon.stats = WeaponStats::from_record({{"type", kind}});
		if (!in.has(f.name)) {
			in.error(f.name, "missing required field");
		}
		return;
	}
	engine::VariantMap fields = numbers->fields();
	for (std::string_view field : {"damage", "cooldown"}) {
		if (!numbers->has(field)) {
			numbers->error(field, "missing required field");
		} else {
			// The result is dropped because the value reaches the stats through `fields`; the call
			// only has the reader look at it as a whole number.
			numbers->get_int(field, 0);
		}
	}
	if (numbers->has("type") && numbers->get_string("type") != kind) {
		numbers->error("type", "must be \"" + kind + "\" like the weapon's \"weapon_type\"");
	}
	// Set even when content leaves "type" out, so the class of the stats follows "weapon_type".
	fields.set("type", kind);
	weapon.stats = WeaponStats::from_record(fields);
	// Every field of the record's class is known; anything else is a typo or another class's field.
	for (const auto& [field, value] : weapon.stats->serialize()) {
		numbers->get_raw(field);
	}
	// These two keys are accepted for either kind, in addition to the fields in the record.
	numbers->get_raw("custom_on_cooldown_sprite");
	numbers->get_raw("projectile_scene");
	numbers->warn_unknown_keys();
}

// Row order matters: the kind stands before "stats" in both its saved and its content form,
// because the stats hooks read `weapon.type`. "sets" has two rows, one for the saved objects and
// one for the ids that content lists.
std::span<const Field<WeaponData>> WeaponData::fields() {
	// "type" names the entry class in content files, so the kind has a name of its own there.
	static constexpr Field<WeaponData> FIELDS[] = {
			field::text<&RunEntry::weapon_id, WeaponData>("weapon_id").required(),
			field::choice<&WeaponData::type, WEAPON_TYPE_NAMES>("type").saved_as_text().not_in_content(),
			field::choice<&WeaponData::type, WEAPON_TYPE_NAMES>("weapon_type").content_only(),
			field::row<WeaponData>("stats", FieldKind::MAP, &WeaponData::_save_stats, &WeaponData::_load_stats,
					[](WeaponData& into, const WeaponData& from) {
						// Duplicated so that changes to one weapon's stats do not reach the entry
						// it was copied from.
						into.stats = from.stats ? from.stats->duplicate() : nullptr;
					},
					&WeaponData::_read_stats)
					.required(),
			field::whole<&WeaponData::dmg_dealt_last_wave>("dmg_dealt_last_wave").saved_as_text().not_in_content(),
			field::whole<&WeaponData::tracked_value>("tracked_value").saved_as_text().not_in_content(),
			field::whole<&WeaponData::tracked_value_added_this_wave>("tracked_value_added_this_wave")
					.saved_as_text()
					.not_in_content()
					.resets_when_absent(0.0),
			field::texts<&WeaponData::add_to_chars_as_starting>("add_to_chars_as_starting").resets_when_absent(),
			// Saved in full; loading goes through the catalogue (`_load_links`).
			field::row<WeaponData>("sets", FieldKind::OBJECTS, &WeaponData::_save_sets, nullptr,
					[](WeaponData& into, const WeaponData& from) { into.sets = from.sets; }, nullptr)
					.not_in_content(),
			field::texts<&WeaponData::set_ids>("sets").content_only(),
			field::text<&WeaponData::scene>("scene").content_only(),
			field::text<&WeaponData::upgrades_into_id>("upgrades_into").content_only(),
			field::link<&WeaponData::upgrades_into>("upgrades_into"),
	};
	return FIELDS;
}

void WeaponData::_load_links(const engine::VariantMap& record, const EntryCatalogue* catalogue) {
	const engine::Variant* saved = record.find("sets");
	if (!saved || !saved->is_list()) {
		return;
	}
	// The saved list replaces the sets copied from the template, so an empty list leaves the
	// weapon without sets.
	sets.clear();
	for (const engine::Variant& set_record : saved->as_list()) {
		if (!set_record.is_map()) {
			continue;
		}
		const engine::Variant* id = set_record.as_map().find("my_id");
		const std::string set_id = id && id->is_string() ? id->as_string() : std::string();
		const std::shared_ptr<SetData> original = catalogue ? catalogue->find_set(set_id) : nullptr;
		if (!original) {
			engine::log_warning("WeaponData: set \"" + set_id + "\" of \"" + my_id + "\" is not in the catalogue");
			// Only the unknown set is skipped: with "b" missing from the catalogue, the records a,
			// b, c give the sets a and c.
			continue;
		}
		// The record is merged into a duplicate, so the catalogue's set stays as it was loaded.
		auto copy = original->duplicate();
		copy->deserialize_and_merge(set_record.as_map());
		sets.push_back(std::move(copy));
	}
}

} // namespace game
