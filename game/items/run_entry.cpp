/*
 * Holds the first field table of the entry chain and the hooks that run it to save, load, copy and
 * read content. Each hook here handles only this class's fields; subclasses extend the hooks with
 * their own tables.
 */
#include "game/items/run_entry.h"

#include "game/content/effect_content.h"

namespace game {

std::span<const Field<RunEntry>> RunEntry::fields() {
	// "weapon_id" is saved and read by weapons only; "effects" goes last
	// among the catalogue's fields, so its table adds it.
	static constexpr Field<RunEntry> FIELDS[] = {
			field::text<&RunEntry::my_id>("my_id").required(),
			field::whole<&RunEntry::tier>("tier").saved_as_text().in_range(0, 5),
			field::whole<&RunEntry::value>("value").saved_as_text(),
			field::effects<&RunEntry::effects>("effects"),
			field::text<&RunEntry::weapon_id>("weapon_id").copy_only(),
	};
	return FIELDS;
}

std::shared_ptr<RunEntry> RunEntry::duplicate() const {
	// Both calls are virtual, so the copy has the real class and all its fields.
	std::shared_ptr<RunEntry> copy = _make_empty_entry();
	copy->_copy_fields(*this);
	return copy;
}

// The `game::` prefix is needed: inside the class the member of the same name hides the free
// function.
void RunEntry::describe_fields(std::vector<const FieldInfo*>& out) const { game::describe_fields(fields(), out); }

void RunEntry::_save_fields(engine::VariantMap& record) const { save_fields(fields(), *this, record); }

void RunEntry::_load_fields(const engine::VariantMap& record) { load_fields(fields(), *this, record); }

void RunEntry::_copy_fields(const RunEntry& from) { copy_fields(fields(), *this, from); }

void RunEntry::_read_fields(ContentReader& in) { read_fields(fields(), *this, in); }

} // namespace game
