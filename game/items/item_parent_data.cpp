#include "game/items/item_parent_data.h"

#include "game/content/content_reader.h"
#include "game/content/effect_content.h"
#include "game/effects/effect.h"
#include "game/effects/record_values.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"

namespace game {

namespace {

// Utils' secondary font colour as rich text writes it: eight hex digits, alpha first.
std::string secondary_color_tag() {
	const std::string rgba = Utils::SECONDARY_FONT_COLOR.to_html(true);
	return rgba.substr(6, 2) + rgba.substr(0, 6);
}

} // namespace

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

std::string ItemParentData::get_name_text() const { return tr(name); }

std::string ItemParentData::_tracking_line(std::string_view key, const std::string& number) const {
	return "\n[color=#" + secondary_color_tag() + "]" + Text::get().text(Text::to_upper(key), {number}) + "[/color]";
}

std::string ItemParentData::get_effects_text(int player_index) const {
	std::string text;
	for (std::size_t i = 0; i < effects.size(); ++i) {
		const std::string line = effects[i] ? effects[i]->get_text(player_index) : "";
		text += line;
		if (!line.empty() && i + 1 < effects.size()) {
			text += "\n";
		}
	}

	if (player_index == RunData::DUMMY_PLAYER_INDEX || tracking_text == NO_TRACKING_TEXT) {
		return text;
	}
	const ItemService* catalogue = ItemService::find();
	const engine::Variant* tracked =
			catalogue && catalogue->tracked_values ? catalogue->tracked_values(my_id, player_index) : nullptr;
	if (!tracked) {
		return text;
	}
	if (tracked->is_list()) {
		const engine::VariantList& numbers = tracked->as_list();
		for (std::size_t i = 0; i < numbers.size(); ++i) {
			std::string key = tracking_text;
			if (my_id == "item_bone_dice" && i == 1) {
				key = "stats_lost";
			} else if (my_id == "character_hiker" && i == 0) {
				key = "materials_gained";
			}
			text += _tracking_line(key, Text::get_formatted_number(read_whole(numbers[i])));
		}
	} else {
		text += _tracking_line(tracking_text, Text::get_formatted_number(read_whole(*tracked)));
	}
	return text;
}

engine::VariantMap ItemParentData::serialize() const {
	return {
			{"my_id", my_id},
			{"name", name},
			{"tier", Utils::whole_to_text(tier)},
			{"value", Utils::whole_to_text(value)},
			{"effects", serialize_effects(effects)},
			{"tracking_text", tracking_text},
			{"is_locked", is_locked},
			{"is_cursed", is_cursed},
			{"curse_factor", curse_factor},
			{"is_lockable", is_lockable},
	};
}

void ItemParentData::deserialize_and_merge(const engine::VariantMap& record) {
	if (const engine::Variant* id = record.find("my_id"); id && id->is_string()) {
		my_id = id->as_string();
	}
	if (const engine::Variant* text = record.find("name"); text && text->is_string()) {
		name = text->as_string();
	}
	tier = static_cast<int>(read_whole(record, "tier", tier));
	value = static_cast<int>(read_whole(record, "value", value));
	if (const engine::Variant* records = record.find("effects")) {
		effects = deserialize_effects(*records);
	}
	if (const engine::Variant* text = record.find("tracking_text"); text && text->is_string()) {
		tracking_text = text->as_string();
	}
	if (const engine::Variant* flag = record.find("is_locked"); flag && flag->is_bool()) {
		is_locked = flag->as_bool();
	}
	if (const engine::Variant* flag = record.find("is_cursed"); flag && flag->is_bool()) {
		is_cursed = flag->as_bool();
	}
	const engine::Variant* curse = record.find("curse_factor");
	curse_factor = curse && curse->is_number() ? curse->as_real() : 0.0;
	const engine::Variant* lockable = record.find("is_lockable");
	is_lockable = lockable && lockable->is_bool() ? lockable->as_bool() : true;
}

std::shared_ptr<RunEntry> ItemParentData::duplicate() const { return duplicate_entry(); }

std::shared_ptr<ItemParentData> ItemParentData::duplicate_entry() const {
	std::shared_ptr<ItemParentData> copy = _make_empty();
	_copy_to(*copy);
	return copy;
}

void ItemParentData::_copy_to(ItemParentData& into) const {
	into.my_id = my_id;
	into.tier = tier;
	into.value = value;
	into.weapon_id = weapon_id;
	into.effects = effects;
	into.unlocked_by_default = unlocked_by_default;
	into.icon = icon;
	into.name = name;
	into.tracking_text = tracking_text;
	into.is_lockable = is_lockable;
	into.is_cursed = is_cursed;
	into.curse_factor = curse_factor;
	into.is_locked = is_locked;
}

void ItemParentData::load_content(ContentReader& in) {
	my_id = in.require_string("my_id");
	unlocked_by_default = in.get_bool("unlocked_by_default", false);
	icon = engine::TextureRef(in.get_string("icon"));
	name = in.require_string("name");
	tier = static_cast<int>(in.get_int("tier", Tier::COMMON));
	if (tier < Tier::COMMON || tier > Tier::DANGER_5) {
		in.error("tier", "a tier from 0 to 5, got " + std::to_string(tier));
	}
	value = static_cast<int>(in.get_int("value", 1));
	effects = read_effects(in, "effects");
	tracking_text = in.get_string("tracking_text", "");
	is_lockable = in.get_bool("is_lockable", true);
}

} // namespace game
