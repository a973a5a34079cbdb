#include "game/items/item_appearance_data.h"

#include "game/content/content_reader.h"
#include "game/effects/record_values.h"

namespace game {

engine::VariantMap ItemAppearanceData::serialize() const {
	engine::VariantMap record{{"position", position}, {"display_priority", display_priority}, {"depth", depth}};
	if (!sprite.is_empty()) {
		record.set("sprite", sprite.path());
	}
	return record;
}

void ItemAppearanceData::deserialize_and_merge(const engine::VariantMap& record) {
	position = static_cast<int>(read_whole(record, "position", position));
	display_priority = static_cast<int>(read_whole(record, "display_priority", display_priority));
	if (const engine::Variant* saved = record.find("depth"); saved && saved->is_number()) {
		depth = saved->as_real();
	}
	if (const engine::Variant* path = record.find("sprite"); path && path->is_string()) {
		sprite = engine::TextureRef(path->as_string());
	}
}

void ItemAppearanceData::load_content(ContentReader& in) {
	sprite = engine::TextureRef(in.get_string("sprite"));
	position = in.get_choice("position",
			{"other", "above_head", "top_left", "top_right", "hat", "forehead", "eyes", "nose", "mouth", "back",
					"neck", "torso", "pocket_left", "pocket_right", "skin", "tail", "accessory_left",
					"accessory_right"},
			OTHER);
	display_priority = in.get_choice("display_priority", {"very_low", "low", "medium", "high", "very_high"}, VERY_LOW);
	depth = in.get_real("depth", 1.0);
}

} // namespace game
