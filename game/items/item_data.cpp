/*
 * Describes how a shop item is saved, loaded, copied and read from content, through one field
 * table that the entry base classes run. The appearances and the replacement need more than a
 * table row. Appearances are rebuilt from their records by the table itself. The replacement is
 * written as a nested record but has no load hook: `_load_links` restores it after the plain
 * fields, because it needs the catalogue. Content gives only the replacement's id.
 */
#include "game/items/item_data.h"

#include "game/content/content_reader.h"
#include "game/effects/record_values.h"
#include "game/items/item_appearance_data.h"

#include "engine/core/log.h"

#include <limits>

namespace game {

namespace {
// The appearances: saved as their records (an empty slot has nothing to
// save), read from content as objects; copies share them, as nothing changes them.
struct Appearances : field_codec::Assign {
	static constexpr FieldKind KIND = FieldKind::OBJECTS;
	using List = std::vector<std::shared_ptr<ItemAppearanceData>>;
	// The list is written even when it is empty, so loading it clears the appearances a copy took
	// from its template. Empty slots close up: {a, null, b} is saved as two records and loads as
	// two entries.
	static void save(const List& value, const FieldInfo& f, engine::VariantMap& record) {
		engine::VariantList records;
		for (const auto& appearance : value) {
			if (appearance) {
				records.emplace_back(appearance->serialize());
			}
		}
		record.set(f.name, std::move(records));
	}
	static void load(List& value, const FieldInfo& f, const engine::VariantMap& record) {
		const engine::Variant* saved = record.find(f.name);
		if (!saved || !saved->is_list()) {
			return;
		}
		// New objects are built instead of merging into the present ones, which other copies of
		// the entry may share.
		value.clear();
		for (const engine::Variant& appearance_record : saved->as_list()) {
			auto appearance = std::make_shared<ItemAppearanceData>();
			// A record that is not a map still adds an appearance with default values, so later
			// ones keep their positions.
			if (appearance_record.is_map()) {
				appearance->deserialize_and_merge(appearance_record.as_map());
			}
			value.push_back(std::move(appearance));
		}
	}
	static void read(List& value, const FieldInfo& f, ContentReader& in) {
		for (ContentReader& member : in.get_object_list(f.name)) {
			auto appearance = std::make_shared<ItemAppearanceData>();
			appearance->load_content(member);
			// Must follow `load_content`, which reads the keys that count as known.
			member.warn_unknown_keys();
			value.push_back(std::move(appearance));
		}
	}
};
} // namespace

void ItemData::_save_replacement(const ItemData& item, const FieldInfo& f, engine::VariantMap& record) {
	if (item.replaced_by) {
		record.set(f.name, item.replaced_by->serialize());
	}
}

std::span<const Field<ItemData>> ItemData::fields() {
	static constexpr Field<ItemData> FIELDS[] = {
			field::whole<&ItemData::max_nb>("max_nb").saved_as_text().in_range(-1, std::numeric_limits<int>::max()),
			field::texts<&ItemData::tags>("tags"),
			field::custom<Appearances, &ItemData::item_appearances>("item_appearances"),
			// Saved in full; loading goes through the catalogue (`_load_links`).
			field::row<ItemData>("replaced_by", FieldKind::OBJECT, &ItemData::_save_replacement, nullptr,
					[](ItemData& into, const ItemData& from) { into.replaced_by = from.replaced_by; }, nullptr)
					.not_in_content(),
			field::text<&ItemData::replaced_by_id>("replaced_by").content_only(),
	};
	return FIELDS;
}

void ItemData::_load_links(const engine::VariantMap& record, const EntryCatalogue* catalogue) {
	const engine::Variant* saved = record.find("replaced_by");
	if (!saved || !saved->is_map()) {
		return;
	}
	// Cleared before the lookup, so a failed lookup does not keep the replacement copied from the
	// template.
	replaced_by = nullptr;
	const engine::Variant* id = saved->as_map().find("my_id");
	const std::string replacement_id = id && id->is_string() ? id->as_string() : std::string();
	const std::shared_ptr<ItemData> original = catalogue ? catalogue->find_item(replacement_id) : nullptr;
	if (!original) {
		engine::log_warning(
				"ItemData: replacement \"" + replacement_id + "\" of \"" + my_id + "\" is not in the catalogue");
		return;
	}
	// Merging into a duplicate keeps the run's values out of the catalogue's shared entry.
	auto copy = std::static_pointer_cast<ItemData>(original->duplicate_entry());
	// The catalogue is passed on so that a replacement with a replacement of its own is resolved
	// the same way, one nested record at a time.
	copy->deserialize_and_merge(saved->as_map(), catalogue);
	replaced_by = std::move(copy);
}

} // namespace game
