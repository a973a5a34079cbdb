/*
 * Saves, loads, copies and reads a weapon set, using one field table for its id, name and bonus
 * levels. The levels need their own hooks because they are lists of effect lists, where the
 * position of a level decides how many weapons it takes. All four hooks therefore keep the levels
 * in order.
 */
#include "game/items/set_data.h"

#include "game/content/content_reader.h"
#include "game/content/effect_content.h"
#include "game/effects/effect.h"

namespace game {

namespace {
// The bonus levels: a list of effect lists, each level kept in its place even when empty.
struct BonusLevels {
	static constexpr FieldKind KIND = FieldKind::EFFECTS;
	using Levels = std::vector<std::vector<std::shared_ptr<Effect>>>;
	static void save(const Levels& value, const FieldInfo& f, engine::VariantMap& record) {
		engine::VariantList bonuses;
		for (const auto& level : value) {
			bonuses.emplace_back(serialize_effects(level));
		}
		record.set(f.name, std::move(bonuses));
	}
	static void load(Levels& value, const FieldInfo& f, const engine::VariantMap& record) {
		// A missing or wrongly typed value keeps the present levels, while a list replaces them
		// all; nothing is merged level by level.
		if (const engine::Variant* bonuses = record.find(f.name); bonuses && bonuses->is_list()) {
			value.clear();
			for (const engine::Variant& level : bonuses->as_list()) {
				value.push_back(deserialize_effects(level));
			}
		}
	}
	static void copy(Levels& into, const Levels& from) {
		into.clear();
		for (const auto& level : from) {
			// The effects are duplicated, not shared, so a weapon can merge a saved record into
			// its copy of a set without changing the catalogue's.
			into.push_back(duplicate_effects(level));
		}
	}
	// Each level is an object, {"effects": [...]}, for the weapons count 2, 3, ...
	static void read(Levels& value, const FieldInfo& f, ContentReader& in) {
		for (ContentReader& level : in.get_object_list(f.name)) {
			// Three content objects fill positions 0, 1 and 2, for 2, 3 and 4 weapons. The effects
			// are read before the unknown-key check so that "effects" counts as known.
			value.push_back(read_effects(level, "effects"));
			level.warn_unknown_keys();
		}
	}
};
} // namespace

std::span<const Field<SetData>> SetData::fields() {
	static constexpr Field<SetData> FIELDS[] = {
			field::text<&SetData::my_id>("my_id").required(),
			field::text<&SetData::name>("name").required(),
			field::custom<BonusLevels, &SetData::set_bonuses>("set_bonuses"),
	};
	return FIELDS;
}

engine::VariantMap SetData::serialize() const {
	engine::VariantMap record;
	save_fields(fields(), *this, record);
	return record;
}

void SetData::deserialize_and_merge(const engine::VariantMap& record) { load_fields(fields(), *this, record); }

void SetData::load_content(ContentReader& in) { read_fields(fields(), *this, in); }

std::shared_ptr<SetData> SetData::duplicate() const {
	auto copy = std::make_shared<SetData>();
	copy_fields(fields(), *copy, *this);
	return copy;
}

} // namespace game
