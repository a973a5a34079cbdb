/*
 * Remembers what a player's dictionary cannot show by itself: how many holders share a listed key,
 * and which values replacements have covered. The caller edits the dictionary, and the return
 * values tell it whether to do so. Each apply must therefore be matched by one unapply through the
 * same ledger.
 */
#include "game/effects/effect_ledger.h"

#include "game/effects/effect.h"

#include <algorithm>

namespace game {

std::string EffectLedger::_list_entry(std::string_view list_key, std::string_view key) {
	std::string entry(list_key);
	// The separator keeps the parts distinct: "ab" with "c" would otherwise share an entry with
	// "a" and "bc".
	entry += '\n';
	entry += key;
	return entry;
}

bool EffectLedger::add_key_holder(std::string_view list_key, std::string_view key, bool already_listed) {
	int& holders = _key_holders[_list_entry(list_key, key)];
	if (already_listed && holders == 0) {
		holders = 1; // listed by a holder the ledger never saw (a resumed run)
	}
	++holders;
	return !already_listed;
}

bool EffectLedger::remove_key_holder(std::string_view list_key, std::string_view key, bool listed) {
	const std::string entry = _list_entry(list_key, key);
	auto it = _key_holders.find(entry);
	int holders = it == _key_holders.end() ? 0 : it->second;
	// A listed key with no count has one holder from before, so this removal is the last and the
	// key leaves the list.
	if (listed && holders == 0) {
		holders = 1;
	}
	if (holders <= 1) {
		if (it != _key_holders.end()) {
			_key_holders.erase(it);
		}
		return listed;
	}
	it->second = holders - 1;
	return false;
}

void EffectLedger::add_restored_key_holder(std::string_view list_key, std::string_view key) {
	++_key_holders[_list_entry(list_key, key)];
}

int EffectLedger::key_holders(std::string_view list_key, std::string_view key) const {
	auto it = _key_holders.find(_list_entry(list_key, key));
	return it == _key_holders.end() ? 0 : it->second;
}

void EffectLedger::push_replacement(std::string_view key, const Effect& effect, engine::Variant covered) {
	auto it = _replacements.find(key);
	if (it == _replacements.end()) {
		it = _replacements.emplace(std::string(key), std::vector<Replacement>()).first;
	}
	it->second.push_back({engine::ObjectRef(&effect), std::move(covered)});
}

// Takes back one replacement, wherever it lies in the stack. If a slot holding 10 was set to 20 by
// A and then 30 by B, undoing A returns false, the slot stays 30, and B now covers 10. Undoing B
// later restores 10.
bool EffectLedger::pop_replacement(std::string_view key, const Effect& effect, engine::Variant& restored, bool& known) {
	known = false;
	auto it = _replacements.find(key);
	if (it == _replacements.end()) {
		return false;
	}
	std::vector<Replacement>& stack = it->second;
	const engine::ObjectRef wanted(&effect);
	// The latest application of this very object is the one to take back.
	auto found = std::find_if(stack.rbegin(), stack.rend(), [&](const Replacement& r) { return r.effect == wanted; });
	if (found == stack.rend()) {
		return false;
	}
	known = true;
	// The base of a reverse iterator lies one element further on, so it is advanced first to land
	// on the found entry.
	auto position = std::next(found).base();
	const bool is_latest = std::next(position) == stack.end();
	if (is_latest) {
		restored = position->covered;
	} else {
		Replacement& later = *std::next(position);
		// The next replacement inherits the covered value, and its effect's base_value follows so
		// that both records agree. This has to happen before the erase below invalidates the
		// references.
		later.covered = position->covered;
		if (auto* later_effect = dynamic_cast<Effect*>(later.effect.get())) {
			later_effect->base_value = later.covered;
		}
	}
	stack.erase(position);
	if (stack.empty()) {
		_replacements.erase(it);
	}
	return is_latest;
}

std::size_t EffectLedger::replacement_count(std::string_view key) const {
	auto it = _replacements.find(key);
	return it == _replacements.end() ? 0 : it->second.size();
}

void EffectLedger::clear() {
	_key_holders.clear();
	_replacements.clear();
}

} // namespace game
