/*
 * Builds the texts shown for a catalogue entry and runs its life cycle: content loading, copying,
 * saving and merging a saved record. The field hooks are virtual, so these methods cover the whole
 * class chain though they are written once here. Subclasses add `_load_links` and `_check_content`
 * for work that needs the catalogue or several fields.
 */
#include "game/items/item_parent_data.h"

#include "game/content/content_reader.h"
#include "game/content/effect_content.h"
#include "game/effects/effect.h"
#include "game/effects/record_values.h"

namespace game {

std::string ItemParentData::get_tier_number(int tier) {
	if (tier <= 0) {
		return "";
	}
	if (tier == 1) {
		return "II";
	}
	if (tier == 2) {
		return "III";
	}
	return "IV";
}

std::string ItemParentData::get_name_text(const EntryText& texts) const { return texts.tr(name); }

std::string ItemParentData::get_effects_text(int player_index, const EntryText& texts) const {
	std::string text;
	for (std::size_t i = 0; i < effects.size(); ++i) {
		const std::string line = effects[i] ? effects[i]->get_text(player_index) : "";
		text += line;
		// Effects without text leave no blank line between others: "a", "" and "b" give "a", a
		// line break and "b".
		if (!line.empty() && i + 1 < effects.size()) {
			text += "\n";
		}
	}

	const engine::Variant* tracked =
			tracking_text == NO_TRACKING_TEXT ? nullptr : texts.find_tracked_value(my_id, player_index);
	if (!tracked) {
		return text;
	}
	if (tracked->is_list()) {
		const engine::VariantList& numbers = tracked->as_list();
		for (std::size_t i = 0; i < numbers.size(); ++i) {
			std::string key = tracking_text;
			// In these two entries one position of the list counts something else, so it gets its
			// own key. For "item_bone_dice" the values {4, 2} show 4 under `tracking_text` and 2
			// under "stats_lost".
			if (my_id == "item_bone_dice" && i == 1) {
				key = "stats_lost";
			} else if (my_id == "character_hiker" && i == 0) {
				key = "materials_gained";
			}
			text += texts.tracking_line(key, texts.tracked_number(read_whole(numbers[i])));
		}
	} else {
		text += texts.tracking_line(tracking_text, texts.tracked_number(read_whole(*tracked)));
	}
	return text;
}

std::span<const Field<ItemParentData>> ItemParentData::fields() {
	static constexpr Field<ItemParentData> FIELDS[] = {
			field::text<&ItemParentData::name>("name").required(),
			field::text<&ItemParentData::tracking_text>("tracking_text"),
			field::flag<&ItemParentData::is_locked>("is_locked").not_in_content(),
			field::flag<&ItemParentData::is_cursed>("is_cursed").not_in_content(),
			field::real<&ItemParentData::curse_factor>("curse_factor").not_in_content().resets_when_absent(0.0),
			field::flag<&ItemParentData::is_lockable>("is_lockable").resets_when_absent(1.0),
			field::flag<&ItemParentData::unlocked_by_default>("unlocked_by_default").content_only(),
			field::texture<&ItemParentData::icon>("icon").content_only(),
	};
	return FIELDS;
}

engine::VariantMap ItemParentData::serialize() const {
	engine::VariantMap record;
	_save_fields(record);
	return record;
}

void ItemParentData::deserialize_and_merge(const engine::VariantMap& record, const EntryCatalogue* catalogue) {
	_load_fields(record);
	if (!record.has("effects")) {
		// A record without effects keeps this copy's, which the catalogue's
		// entry shares: the run will change them, so they become its own.
		effects = duplicate_effects(effects);
	}
	// Runs last because overrides name `my_id` in their warnings, and the record may have just set
	// it.
	_load_links(record, catalogue);
}

std::shared_ptr<ItemParentData> ItemParentData::duplicate_entry() const {
	// The virtual call creates the object's real class, so a copy made through a base pointer
	// loses no subclass fields.
	std::shared_ptr<ItemParentData> copy = _make_empty();
	copy->_copy_fields(*this);
	return copy;
}

void ItemParentData::load_content(ContentReader& in) {
	_read_fields(in);
	// The checks compare fields, so every field must be read first.
	_check_content(in);
}

} // namespace game
