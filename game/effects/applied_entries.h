#pragma once

#include "engine/core/variant.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Effect;

// What a list-filing effect put into each player's effects dictionary,
// remembered at `apply` so that `unapply` takes back exactly that entry even
// when the effect's fields changed in between. Catalogue effect objects are
// shared: one object may be applied several times for one player (an item
// owned twice) and for several players, so each player keeps a stack.
// Run-time state of one effect object; never copied or saved.
class AppliedEntries {
public:
	struct Applied {
		std::string list_key;
		engine::Variant entry;
		std::int64_t amount = 0; // counted entries: what this application added
	};

	void push(int player_index, Applied applied);
	// The latest application of this player, taken out of memory; nothing
	// when the object was not applied for the player in this program (a
	// resumed run): the caller then builds the entry from its fields.
	std::optional<Applied> pop(int player_index);
	std::size_t count(int player_index) const;

private:
	std::map<int, std::vector<Applied>> _applied;
};

// Operations on the lists of a player's effects dictionary shared by the
// list-filing effects.
namespace entry_lists {

// The list under `list_key`, or null for the dummy player and (with a
// warning naming the effect) for a key the dictionary lacks or that holds no list.
engine::VariantList* find(const Effect& effect, std::string_view list_key, int player_index);

// Appends `entry` and remembers it.
void append(const Effect& effect, AppliedEntries& memory, std::string list_key, engine::Variant entry, int player_index);
// Removes the first entry equal to the one remembered at apply (or, without
// memory, to `fresh` under `fresh_list_key`); true when one was found.
bool remove(const Effect& effect, AppliedEntries& memory, std::string_view fresh_list_key, const engine::Variant& fresh,
		int player_index);

// Counted entries: value lists whose element 1 is an amount and whose
// other elements tell entries apart. `add_counted` adds `amount` to the
// first entry equal to `entry` outside element 1, or appends `entry` with
// that amount, and remembers it; `remove_counted` takes the remembered
// amount off the remembered entry and drops the entry at 0. Nothing when no
// such entry is there.
void add_counted(const Effect& effect, AppliedEntries& memory, std::string list_key, engine::VariantList entry,
		std::int64_t amount, int player_index);
void remove_counted(const Effect& effect, AppliedEntries& memory, std::string_view fresh_list_key,
		const engine::VariantList& fresh, std::int64_t fresh_amount, int player_index);

} // namespace entry_lists

} // namespace game
