#pragma once

#include "game/items/item_enums.h"
#include "game/items/entry_catalogue.h"
#include "game/items/entry_text.h"
#include "game/items/run_entry.h"

#include "engine/core/texture_ref.h"
#include "engine/core/variant.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

class ContentReader;

// The base of every catalogue entry: identity, name and icon, tier, price
// and the effects given to the holder. Entries in the catalogue are shared
// templates and never change after loading; whatever carries run state (a
// cursed offer, an entry read back from a saved run) is a `duplicate()`.
class ItemParentData : public RunEntry {
	ENGINE_OBJECT(ItemParentData, RunEntry)
	GAME_RECORD_FIELDS(ItemParentData, RunEntry)
public:
	static constexpr std::string_view NO_TRACKING_TEXT = "[EMPTY]";

	ItemParentData() { value = 1; }

	bool unlocked_by_default = false;
	engine::TextureRef icon;
	std::string name;          // translation key
	std::string tracking_text; // lower-case key of the tracked-value line; "[EMPTY]": none
	bool is_lockable = true;
	bool is_cursed = false;
	double curse_factor = 0.0;
	bool is_locked = false; // set by menus on copies shown as not yet unlocked

	virtual Category get_category() const { return Category::NONE; }
	// The translated name.
	virtual std::string get_name_text(const EntryText& texts) const;
	// The effects' lines joined by line breaks, then the player's tracked
	// values of this entry (none for DUMMY_PLAYER_INDEX).
	virtual std::string get_effects_text(int player_index, const EntryText& texts) const;

	// The saved record: whole numbers as decimal text, effects as effect records.
	engine::VariantMap serialize() const;
	// Merges a record into this object (a copy of the catalogue entry with
	// the same id). Absent keys leave fields as they are; unknown effect
	// identifiers are dropped; entries the record names (a replacement, the
	// sets) are copies of `catalogue`'s, none without one. Afterwards the
	// object owns every effect object it holds, so nothing done to them
	// reaches the catalogue.
	void deserialize_and_merge(const engine::VariantMap& record, const EntryCatalogue* catalogue);

	// The copy as this class.
	std::shared_ptr<ItemParentData> duplicate_entry() const;

	// Reads the fields of a content file (the catalogue links references
	// between entries afterwards). Problems are reported through `in`.
	void load_content(ContentReader& in);

	// The tier numeral: "" for tier 0, "II", "III", and "IV" for 3 and above.
	static std::string get_tier_number(int tier);

protected:
	std::shared_ptr<RunEntry> _make_empty_entry() const override { return _make_empty(); }
	// A new object of the same class; the copy functions fill it.
	virtual std::shared_ptr<ItemParentData> _make_empty() const { return std::make_shared<ItemParentData>(); }
	// Merges the parts of a record that name other catalogue entries.
	virtual void _load_links(const engine::VariantMap&, const EntryCatalogue*) {}
	// Checks across fields once the content is read.
	virtual void _check_content(ContentReader&) const {}
};

} // namespace game
