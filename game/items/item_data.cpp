#include "game/items/item_data.h"

#include "game/content/content_reader.h"
#include "game/effects/record_values.h"
#include "game/items/item_appearance_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"

namespace game {

engine::VariantMap ItemData::serialize() const {
	engine::VariantMap record = ItemParentData::serialize();
	record.set("max_nb", Utils::whole_to_text(max_nb));
	engine::VariantList tag_list;
	for (const std::string& tag : tags) {
		tag_list.emplace_back(tag);
	}
	record.set("tags", std::move(tag_list));
	engine::VariantList appearances;
	for (const auto& appearance : item_appearances) {
		if (appearance) { // a slot left empty in code has nothing to save
			appearances.emplace_back(appearance->serialize());
		}
	}
	record.set("item_appearances", std::move(appearances));
	if (replaced_by) {
		record.set("replaced_by", replaced_by->serialize());
	}
	return record;
}

void ItemData::deserialize_and_merge(const engine::VariantMap& record) {
	ItemParentData::deserialize_and_merge(record);
	max_nb = static_cast<int>(read_whole(record, "max_nb", max_nb));
	if (const engine::Variant* saved = record.find("tags"); saved && saved->is_list()) {
		tags.clear();
		for (const engine::Variant& tag : saved->as_list()) {
			if (tag.is_string()) {
				tags.push_back(tag.as_string());
			}
		}
	}
	if (const engine::Variant* saved = record.find("item_appearances"); saved && saved->is_list()) {
		item_appearances.clear();
		for (const engine::Variant& appearance_record : saved->as_list()) {
			auto appearance = std::make_shared<ItemAppearanceData>();
			appearance->deserialize_and_merge(appearance_record.as_map());
			item_appearances.push_back(std::move(appearance));
		}
	}
	if (const engine::Variant* saved = record.find("replaced_by"); saved && saved->is_map()) {
		replaced_by = nullptr;
		const std::string id = saved->as_map().get("my_id").as_string();
		const ItemService* catalogue = ItemService::find();
		const std::shared_ptr<ItemData> original = catalogue ? catalogue->find_item(id) : nullptr;
		if (!original) {
			engine::log_warning("ItemData: replacement \"" + id + "\" of \"" + my_id + "\" is not in the catalogue");
			return;
		}
		auto copy = std::static_pointer_cast<ItemData>(original->duplicate_entry());
		copy->deserialize_and_merge(saved->as_map());
		replaced_by = std::move(copy);
	}
}

void ItemData::_copy_to(ItemParentData& into) const {
	ItemParentData::_copy_to(into);
	auto& item = static_cast<ItemData&>(into);
	item.max_nb = max_nb;
	item.item_appearances = item_appearances;
	item.tags = tags;
	item.replaced_by = replaced_by;
	item.replaced_by_id = replaced_by_id;
}

void ItemData::load_content(ContentReader& in) {
	ItemParentData::load_content(in);
	max_nb = static_cast<int>(in.get_int("max_nb", -1));
	if (max_nb < -1) {
		in.error("max_nb", "-1, 0 or a positive number, got " + std::to_string(max_nb));
	}
	for (ContentReader& member : in.get_object_list("item_appearances")) {
		auto appearance = std::make_shared<ItemAppearanceData>();
		appearance->load_content(member);
		member.warn_unknown_keys();
		item_appearances.push_back(std::move(appearance));
	}
	tags = in.get_string_list("tags");
	replaced_by_id = in.get_string("replaced_by");
}

} // namespace game
