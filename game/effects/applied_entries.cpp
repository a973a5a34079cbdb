/*
 * Files effect entries into the lists of a player's effects and takes them out again later. The
 * adding functions find the list, change it and push a record; the removing functions pop the
 * player's latest record and fall back on the caller's fresh entry when there is none. Records
 * come back last in, first out, and each removal spends one, so additions and removals should be
 * paired per player.
 */
#include "game/effects/applied_entries.h"

#include "game/effects/effect.h"
#include "game/singletons/run_data.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

void AppliedEntries::push(int player_index, Applied applied) { _applied[player_index].push_back(std::move(applied)); }

std::optional<AppliedEntries::Applied> AppliedEntries::pop(int player_index) {
	auto it = _applied.find(player_index);
	if (it == _applied.end() || it->second.empty()) {
		return std::nullopt;
	}
	Applied latest = std::move(it->second.back());
	it->second.pop_back();
	if (it->second.empty()) {
		_applied.erase(it);
	}
	return latest;
}

std::size_t AppliedEntries::count(int player_index) const {
	auto it = _applied.find(player_index);
	return it == _applied.end() ? 0 : it->second.size();
}

namespace entry_lists {

namespace {
bool same_outside_amount(const engine::Variant& candidate, const engine::VariantList& entry) {
	// An entry with fewer than two elements matches nothing, which guarantees that callers find an
	// element 1 in whatever matched.
	if (!candidate.is_list() || candidate.as_list().size() != entry.size() || entry.size() < 2) {
		return false;
	}
	const engine::VariantList& other = candidate.as_list();
	for (std::size_t i = 0; i < entry.size(); ++i) {
		if (i != 1 && !(other[i] == entry[i])) {
			return false;
		}
	}
	return true;
}
} // namespace

engine::VariantList* find(const Effect& effect, std::string_view list_key, int player_index) {
	if (player_index == RunData::DUMMY_PLAYER_INDEX) {
		return nullptr;
	}
	engine::Variant* list = RunData::get().get_player_effects(player_index).find(list_key);
	if (!list || !list->is_list()) {
		engine::log_warning("Effect: '" + std::string(effect.get_id()) + "' names the unknown list '" +
				std::string(list_key) + "'");
		return nullptr;
	}
	return &list->as_list();
}

void append(const Effect& effect, AppliedEntries& memory, std::string list_key, engine::Variant entry, int player_index) {
	engine::VariantList* list = find(effect, list_key, player_index);
	if (!list) {
		return;
	}
	// The list gets a copy so that `entry` can then be moved into memory. An unknown list has
	// already returned, leaving no record behind.
	list->push_back(entry);
	memory.push(player_index, {std::move(list_key), std::move(entry), 0});
}

bool remove(const Effect& effect, AppliedEntries& memory, std::string_view fresh_list_key, const engine::Variant& fresh,
		int player_index) {
	if (player_index == RunData::DUMMY_PLAYER_INDEX) {
		return false;
	}
	// Popped before the list is looked up, so the record is spent even if the list or the entry
	// turns out to be gone.
	std::optional<AppliedEntries::Applied> applied = memory.pop(player_index);
	const std::string list_key = applied ? applied->list_key : std::string(fresh_list_key);
	const engine::Variant& entry = applied ? applied->entry : fresh;
	engine::VariantList* list = find(effect, list_key, player_index);
	if (!list) {
		return false;
	}
	auto it = std::find(list->begin(), list->end(), entry);
	if (it == list->end()) {
		return false;
	}
	list->erase(it);
	return true;
}

void add_counted(const Effect& effect, AppliedEntries& memory, std::string list_key, engine::VariantList entry,
		std::int64_t amount, int player_index) {
	engine::VariantList* list = find(effect, list_key, player_index);
	if (!list || entry.size() < 2) {
		return;
	}
	auto it = std::find_if(
			list->begin(), list->end(), [&](const engine::Variant& candidate) { return same_outside_amount(candidate, entry); });
	if (it != list->end()) {
		engine::Variant& counted = it->as_list()[1];
		// Applications share one entry: amounts 3 and then 2 leave 5 in the list, while memory
		// holds 3 and 2 separately. Removing takes off 2, leaving 3, then 3, which reaches 0 and
		// erases the entry.
		counted = counted.as_int() + amount;
	} else {
		engine::VariantList added = entry;
		added[1] = amount;
		list->emplace_back(std::move(added));
	}
	// The remembered entry keeps the caller's element 1, which does no harm because matching skips
	// that index; `amount` is what removal subtracts.
	memory.push(player_index, {std::move(list_key), engine::Variant(std::move(entry)), amount});
}

void remove_counted(const Effect& effect, AppliedEntries& memory, std::string_view fresh_list_key,
		const engine::VariantList& fresh, std::int64_t fresh_amount, int player_index) {
	if (player_index == RunData::DUMMY_PLAYER_INDEX) {
		return;
	}
	std::optional<AppliedEntries::Applied> applied = memory.pop(player_index);
	const std::string list_key = applied ? applied->list_key : std::string(fresh_list_key);
	const engine::VariantList& entry = applied ? applied->entry.as_list() : fresh;
	const std::int64_t amount = applied ? applied->amount : fresh_amount;
	engine::VariantList* list = find(effect, list_key, player_index);
	if (!list) {
		return;
	}
	auto it = std::find_if(
			list->begin(), list->end(), [&](const engine::Variant& candidate) { return same_outside_amount(candidate, entry); });
	if (it == list->end()) {
		return;
	}
	engine::Variant& counted = it->as_list()[1];
	counted = counted.as_int() - amount;
	if (counted.as_int() == 0) {
		list->erase(it);
	}
}

} // namespace entry_lists

} // namespace game
