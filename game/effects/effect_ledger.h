#pragma once

#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class Effect;

// Per-player bookkeeping behind two storage methods whose dictionary value
// alone cannot tell who still needs it:
// - APPEND_KEY stores a key once in its list, however many effects put it
//   there; the ledger counts them so the key leaves with the last one.
// - REPLACE overwrites a key; the ledger keeps the replacements in the order
//   they were applied, each with the value it covered, so any of them can be
//   removed and the key still ends with the value of the latest one left (or
//   the original when none is left).
// A plain value owned by the player's run record and copied with it. It is
// not saved: a resumed record rebuilds it from the effects of what the
// player owns (PlayerRunData::rebuild_effect_ledger). A key listed by a
// holder it still does not know counts as one holder, and a REPLACE effect
// unknown to it restores its own remembered value.
class EffectLedger {
public:
	// Called by APPEND_KEY apply; `already_listed` tells whether the list held
	// the key before. Returns true when the key must be appended.
	bool add_key_holder(std::string_view list_key, std::string_view key, bool already_listed);
	// Called by APPEND_KEY unapply; returns true when the key must leave the list.
	bool remove_key_holder(std::string_view list_key, std::string_view key, bool listed);
	int key_holders(std::string_view list_key, std::string_view key) const;
	// One more holder of a key already listed, for a ledger rebuilt from the
	// effects that hold it (a resumed run).
	void add_restored_key_holder(std::string_view list_key, std::string_view key);

	// Called by REPLACE apply after `effect` replaced `covered` under `key`.
	void push_replacement(std::string_view key, const Effect& effect, engine::Variant covered);
	// Called by REPLACE unapply. When `effect` is the latest replacement,
	// `restored` receives the value to write back and true is returned. When
	// a later one is still applied, the later one inherits the covered value
	// and false is returned with the dictionary left alone. When the ledger
	// does not know `effect`, false is returned and `known` is set false.
	bool pop_replacement(std::string_view key, const Effect& effect, engine::Variant& restored, bool& known);
	std::size_t replacement_count(std::string_view key) const;

	void clear();

private:
	struct Replacement {
		engine::ObjectRef effect;
		engine::Variant covered;
	};

	static std::string _list_entry(std::string_view list_key, std::string_view key);

	std::map<std::string, int, std::less<>> _key_holders;
	std::map<std::string, std::vector<Replacement>, std::less<>> _replacements;
};

} // namespace game
