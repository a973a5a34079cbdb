#pragma once

#include "game/effects/effect_ledger.h"

#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

class Effect;
class ItemAppearanceData;
class RunEntry;

// One player's share of a run: character, starting weapon, weapons and items
// owned, gold, experience, level, health, counters, and the effects
// dictionary that every rule reads. A copyable value owned by RunData, one
// per player in player-index order.
//
// The effects dictionary holds every key from creation, with its default,
// so readers index it directly: the stat keys of `init_stats()` and the
// other effect keys of `init_effects()`. Values are numbers, lists, or (for
// "burn_chance") a shared burning record.
class PlayerRunData {
public:
	static constexpr int DEFAULT_MAX_HP = 10;
	static constexpr long long LARGE_NUMBER = 99'999'999;

	using EntryList = std::vector<std::shared_ptr<RunEntry>>;
	using AppearanceList = std::vector<std::shared_ptr<ItemAppearanceData>>;
	using KeyAmountList = std::vector<std::pair<std::string, long long>>;

	PlayerRunData();

	std::shared_ptr<RunEntry> current_character;
	int current_health = DEFAULT_MAX_HP; // written by the wave scene during a wave
	int current_level = 0;
	double current_xp = 0.0;
	int gold = 0;
	std::shared_ptr<RunEntry> selected_weapon;
	EntryList weapons;     // each the player's own copy
	EntryList items;       // the character stands among them
	AppearanceList appearances; // drawing order
	engine::VariantMap effects;
	std::map<std::string, int> active_sets;
	std::vector<std::pair<std::string, std::shared_ptr<Effect>>> active_set_effects;
	KeyAmountList unique_effects;
	KeyAmountList additional_weapon_effects;
	KeyAmountList tier_iv_weapon_effects;
	KeyAmountList tier_i_weapon_effects;
	int chal_recycling_current = 0;
	int consumables_picked_up_this_run = 0;
	// Who put shared list keys and replacements into `effects` (see EffectLedger).
	EffectLedger effect_ledger;

	// A copy with new lists holding the same entries, a deep copy of the
	// effects dictionary (effect objects inside stay shared) and a burning
	// record of its own, so burns merged into one record never reach the other.
	PlayerRunData duplicate() const;

	// The stat keys with their defaults; with `all_null_values` every one is 0
	// except "dodge_cap" (60). Content-pack stats of the stat catalogue in
	// force are added with 0.
	static engine::VariantMap init_stats(bool all_null_values = false);
	// A full effects dictionary: the other effect keys first, then the stat keys.
	// No two dictionaries share a list or a burning record.
	static engine::VariantMap init_effects();
	// The names of the effect keys that are not stats, in dictionary order.
	static const std::vector<std::string>& effect_key_names();

	// Saved form (player_run_data_saved.cpp): a map of plain values with 18
	// keys. Effects that weapons file in the dictionary are saved in full and
	// come back as the very objects the rebuilt weapons, items and set
	// bonuses hold (matched by their saved form), so taking the holder away
	// after a resume takes out exactly what it put in; projectile entries
	// come back equal to those of their effects. A rebuilt dictionary starts
	// from the defaults and the saved keys are laid over them; numbers that
	// are whole come back as whole numbers. Ids the catalogue no longer has
	// drop their element.
	engine::VariantMap serialize() const;
	PlayerRunData& deserialize(const engine::VariantMap& data);
	// Rebuilds `effect_ledger` from the owned entries (items in the order
	// they were taken, then weapons, then set bonuses) and `effects`: every
	// APPEND_KEY effect whose key is listed holds it, and every REPLACE
	// effect whose key exists is stacked with the value it covered. A record
	// read back from a save, or resumed from a copy, takes out exactly what
	// each effect put in, as before.
	void rebuild_effect_ledger();
	// A copy for a run-state record: `duplicate()` with weapon copies of its
	// own, so counters the live run changes later never reach the record.
	PlayerRunData duplicate_for_state() const;
	// The canonical text of a saved form: compact JSON with sorted keys and
	// whole-valued reals written as whole numbers.
	static std::string canonical_key(const engine::Variant& saved);
};

// A player record held inside a run-state record (whose values are variants).
class PlayerRunDataObject final : public engine::Object {
	ENGINE_OBJECT(PlayerRunDataObject, engine::Object)
public:
	explicit PlayerRunDataObject(PlayerRunData data = PlayerRunData()) : record(std::move(data)) {}
	PlayerRunData record;
};

} // namespace game
