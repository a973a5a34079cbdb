// The saved form of a player's run record and its rebuilding.

#include "game/singletons/player_run_data.h"

#include "game/effects/burning_data.h"
#include "game/effects/effect.h"
#include "game/effects/effect_registry.h"
#include "game/effects/items/projectile_effect.h"
#include "game/effects/record_values.h"
#include "game/items/character_data.h"
#include "game/items/item_appearance_data.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/progress_data_loader_v2.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/json.h"
#include "engine/core/json_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <map>
#include <optional>

namespace game {

namespace {

bool is_listed(const std::vector<std::string>& keys, std::string_view key) {
	return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Uses the loader's own number rule, so the match keys built here and the values taken from the
// file are treated alike.
engine::Variant whole_numbers(const engine::Variant& value) { return ProgressDataLoaderV2::whole_numbers(value); }

// Null entries are dropped, so the saved list can be shorter than the live one. An entry that is
// not an ItemParentData keeps just its my_id, still as a map, because deserialize skips records
// that are not maps.
engine::VariantList save_entries(const PlayerRunData::EntryList& entries) {
	engine::VariantList saved;
	for (const auto& entry : entries) {
		if (const auto* item = dynamic_cast<const ItemParentData*>(entry.get())) {
			saved.emplace_back(item->serialize());
		} else if (entry) {
			saved.emplace_back(engine::VariantMap{{"my_id", entry->my_id}});
		}
	}
	return saved;
}

// Each pair becomes a two-element list with the key first: "a" with 3 is saved as ["a", 3]. A
// list, unlike a map, keeps the order and any repeated key, and read_pairs relies on these
// positions.
engine::VariantList save_pairs(const PlayerRunData::KeyAmountList& pairs) {
	engine::VariantList saved;
	for (const auto& [key, amount] : pairs) {
		saved.emplace_back(engine::VariantList{key, amount});
	}
	return saved;
}

// Skips a pair that is too short or has no text key and ignores elements past the second. A value
// that is not a list gives an empty result, so a field absent from the save ends up empty instead
// of keeping its old pairs.
PlayerRunData::KeyAmountList read_pairs(const engine::Variant& saved) {
	PlayerRunData::KeyAmountList pairs;
	if (!saved.is_list()) {
		return pairs;
	}
	for (const engine::Variant& pair : saved.as_list()) {
		if (pair.is_list() && pair.as_list().size() >= 2 && pair.as_list()[0].is_string()) {
			pairs.emplace_back(pair.as_list()[0].as_string(), read_whole(pair.as_list()[1]));
		}
	}
	return pairs;
}

std::string saved_id(const engine::Variant& record) {
	if (!record.is_map()) {
		return {};
	}
	return engine::json_object::get_text(record.as_map(), "my_id");
}

// Nil means "nothing to save": serialize leaves such a value out instead of writing an empty
// record.
engine::Variant save_effect_value(const engine::Variant& value) {
	if (const auto* effect = value.as<Effect>()) {
		return effect->serialize();
	}
	if (const auto* burn = value.as<BurningData>()) {
		return burn->serialize();
	}
	return {};
}

// The effect objects of the rebuilt holders, by the canonical key of their
// saved form: what the dictionary's saved effects are matched against.
class EffectCache {
public:
	void add(const std::shared_ptr<Effect>& effect) {
		if (effect) {
			// Equal effects on different holders share one key, so they are stacked under it and
			// each object can be handed out once.
			_by_key[PlayerRunData::canonical_key(effect->serialize())].push_back(effect);
		}
	}

	// The holder's object with this saved form, taken out of the cache, or
	// a new object rebuilt from it; null for an unknown effect class.
	std::shared_ptr<Effect> get_or_deserialize(const engine::VariantMap& saved) {
		const std::string id = engine::json_object::get_text(saved, "effect_id");
		// The saved form is put through the same key function as the holder's form, which lets a
		// record from the file meet the object built in memory. Objects leave from the back of the
		// stack: with two equal effects held and three saved records, the first two records take
		// the held objects and the third is built anew.
		auto found = _by_key.find(PlayerRunData::canonical_key(saved));
		if (found != _by_key.end() && !found->second.empty() && found->second.back()->get_id() == id) {
			std::shared_ptr<Effect> effect = found->second.back();
			found->second.pop_back();
			// Dropping the emptied stack leaves only keys that still have an object to give.
			if (found->second.empty()) {
				_by_key.erase(found);
			}
			return effect;
		}
		return effect_registry().instantiate(saved);
	}

private:
	std::map<std::string, std::vector<std::shared_ptr<Effect>>> _by_key;
};

// Projectile entries of the rebuilt holders, to match saved entries against.
class ProjectileEntries {
public:
	void add(const std::shared_ptr<Effect>& effect) {
		// The cast gives null both for a null effect and for another effect class, so either is
		// passed over.
		if (const auto* projectile = dynamic_cast<const ProjectileEffect*>(effect.get())) {
			_entries[projectile->key].push_back(projectile->to_entry());
		}
	}
	// The first equal entry not matched yet (taken out), else null.
	std::optional<engine::VariantList> take(const std::string& key, const engine::Variant& saved) {
		auto found = _entries.find(key);
		if (found == _entries.end()) {
			return std::nullopt;
		}
		for (auto it = found->second.begin(); it != found->second.end(); ++it) {
			if (engine::Variant(*it) == saved) {
				// The entry is moved out before the erase, which invalidates the iterator;
				// returning at once means the loop does not use it again.
				engine::VariantList entry = std::move(*it);
				found->second.erase(it);
				return entry;
			}
		}
		return std::nullopt;
	}

private:
	std::map<std::string, std::vector<engine::VariantList>> _entries;
};

// Weapon stats inside a projectile entry: records are ranged stats.
engine::Variant rebuild_stats_member(const engine::Variant& member) {
	if (!member.is_map()) {
		return whole_numbers(member);
	}
	engine::VariantMap stats = whole_numbers(member).as_map();
	// The type is written over whatever the record holds, so a rebuilt record counts as ranged
	// even if it was saved without a type.
	stats.set("type", "ranged");
	return stats;
}

} // namespace

std::string PlayerRunData::canonical_key(const engine::Variant& saved) {
	return engine::to_json(whole_numbers(saved), -1, true);
}

// Effect values are saved in one of three ways, chosen by key: full keys turn effect objects into
// records, weapon stats keys are copied as lists, and other keys are copied unless they hold an
// object. The ledger is not written, since deserialize derives it again from the holders. A change
// to a key or layout here needs the same change in deserialize.
engine::VariantMap PlayerRunData::serialize() const {
	const auto& full_keys = RunData::effect_keys_full_serialization();
	const auto& stats_keys = RunData::effect_keys_with_weapon_stats();

	engine::VariantMap saved_effects;
	for (const auto& [key, value] : effects) {
		if (is_listed(full_keys, key)) {
			if (value.is_list()) {
				engine::VariantList list;
				for (const engine::Variant& element : value.as_list()) {
					engine::Variant saved = save_effect_value(element);
					if (!saved.is_nil()) {
						list.push_back(std::move(saved));
					}
				}
				// An empty list is written too. After loading, the key then holds an empty list
				// and not the default from init_effects.
				saved_effects.set(key, std::move(list));
			} else if (engine::Variant saved = save_effect_value(value); !saved.is_nil()) {
				// A single value with no saved form leaves its key out, and loading then keeps the
				// default for that key.
				saved_effects.set(key, std::move(saved));
			}
		} else if (is_listed(stats_keys, key)) {
			if (value.is_list()) {
				saved_effects.set(key, value); // weapon stats records are plain maps already
			}
		} else if (!value.is_object()) {
			// An object under a key that is in neither list has no record form here, so it is left
			// out.
			saved_effects.set(key, value);
		}
	}

	engine::VariantMap sets;
	for (const auto& [set_id, count] : active_sets) {
		sets.set(set_id, count);
	}
	// Stored as pairs and not as a map, because one set id may come with several effects and their
	// order is kept.
	engine::VariantList set_effects;
	for (const auto& [set_id, effect] : active_set_effects) {
		if (effect) {
			set_effects.emplace_back(engine::VariantList{set_id, effect->serialize()});
		}
	}
	engine::VariantList saved_appearances;
	for (const auto& appearance : appearances) {
		if (appearance) {
			saved_appearances.emplace_back(appearance->serialize());
		}
	}

	return {
			{"current_character", current_character ? engine::Variant(current_character->my_id) : engine::Variant()},
			{"current_health", current_health},
			{"current_level", current_level},
			{"current_xp", current_xp},
			{"gold", gold},
			{"selected_weapon", selected_weapon ? engine::Variant(selected_weapon->my_id) : engine::Variant()},
			{"weapons", save_entries(weapons)},
			{"items", save_entries(items)},
			{"appearances", std::move(saved_appearances)},
			{"effects", std::move(saved_effects)},
			{"active_sets", std::move(sets)},
			{"active_set_effects", std::move(set_effects)},
			{"unique_effects", save_pairs(unique_effects)},
			{"additional_weapon_effects", save_pairs(additional_weapon_effects)},
			{"tier_iv_weapon_effects", save_pairs(tier_iv_weapon_effects)},
			{"tier_i_weapon_effects", save_pairs(tier_i_weapon_effects)},
			{"chal_recycling_current", chal_recycling_current},
			{"consumables_picked_up_this_run", consumables_picked_up_this_run},
	};
}

// The steps depend on each other: weapons, items and set effects are rebuilt first, then the
// effects dictionary is matched against their objects, and the ledger comes last because it reads
// all of these. Health, level, gold and xp keep their present value when the save lacks them,
// while the lists are emptied first. Entries whose id the catalogue does not know are dropped.
PlayerRunData& PlayerRunData::deserialize(const engine::VariantMap& data) {
	ItemService& catalogue = ItemService::get();
	const auto get = [&data](std::string_view key) { return data.get(key); };

	current_character = nullptr;
	if (const engine::Variant id = get("current_character"); id.is_string() && !id.as_string().empty()) {
		current_character = catalogue.find_character(id.as_string());
	}
	current_health = static_cast<int>(read_whole(data, "current_health", current_health));
	current_level = static_cast<int>(read_whole(data, "current_level", current_level));
	gold = static_cast<int>(read_whole(data, "gold", gold));
	if (const engine::Variant xp = get("current_xp"); xp.is_number()) {
		current_xp = xp.as_real();
	}

	selected_weapon = nullptr;
	if (const engine::Variant id = get("selected_weapon"); id.is_string()) {
		if (auto weapon = catalogue.find_weapon(id.as_string())) {
			// This is a fresh copy of the catalogue entry, separate from the copies in weapons,
			// and no saved stats are merged into it.
			selected_weapon = weapon->duplicate_entry();
		}
	}

	weapons.clear();
	if (const engine::Variant saved = get("weapons"); saved.is_list()) {
		for (const engine::Variant& record : saved.as_list()) {
			if (!record.is_map()) {
				continue; // an id left by an older form
			}
			if (auto weapon = catalogue.find_weapon(saved_id(record))) {
				// The merge writes into the entry, so it must work on a copy; otherwise one run's
				// values would end up in the shared catalogue.
				auto copy = weapon->duplicate_entry();
				copy->deserialize_and_merge(record.as_map(), &catalogue);
				weapons.push_back(std::move(copy));
			}
		}
	}

	items.clear();
	if (const engine::Variant saved = get("items"); saved.is_list()) {
		for (const engine::Variant& record : saved.as_list()) {
			if (!record.is_map()) {
				continue;
			}
			const std::string id = saved_id(record);
			std::shared_ptr<ItemParentData> found = catalogue.find_item(id);
			if (!found) {
				// The item list can also hold a character's entry, so an id that is no item is
				// looked up among the characters.
				found = catalogue.find_character(id);
			}
			if (found) {
				auto copy = found->duplicate_entry();
				copy->deserialize_and_merge(record.as_map(), &catalogue);
				items.push_back(std::move(copy));
			}
		}
	}

	appearances.clear();
	if (const engine::Variant saved = get("appearances"); saved.is_list()) {
		for (const engine::Variant& record : saved.as_list()) {
			if (record.is_map()) {
				auto appearance = std::make_shared<ItemAppearanceData>();
				appearance->deserialize_and_merge(record.as_map());
				appearances.push_back(std::move(appearance));
			}
		}
	}

	// Set bonuses before the dictionary: their objects are matched too.
	active_set_effects.clear();
	if (const engine::Variant saved = get("active_set_effects"); saved.is_list()) {
		for (const engine::Variant& pair : saved.as_list()) {
			if (!pair.is_list() || pair.as_list().size() < 2 || !pair.as_list()[0].is_string() ||
					!pair.as_list()[1].is_map()) {
				continue;
			}
			if (auto effect = effect_registry().instantiate(pair.as_list()[1].as_map())) {
				active_set_effects.emplace_back(pair.as_list()[0].as_string(), std::move(effect));
			}
		}
	}

	// Filled only now, when the holders are complete. The dictionary can then share the holder's
	// own effect object instead of getting an equal twin, which matters to code that compares or
	// changes the object. As the cache gives out the last one added, an effect that is equal on a
	// weapon and in a set bonus yields the set's object first.
	EffectCache cache;
	ProjectileEntries projectiles;
	for (const EntryList* holders : {&weapons, &items}) {
		for (const auto& holder : *holders) {
			for (const auto& effect : holder->effects) {
				cache.add(effect);
				projectiles.add(effect);
			}
		}
	}
	for (const auto& [set_id, effect] : active_set_effects) {
		cache.add(effect);
		projectiles.add(effect);
	}

	const auto& full_keys = RunData::effect_keys_full_serialization();
	const auto& stats_keys = RunData::effect_keys_with_weapon_stats();
	// Starts from the defaults, so a key the save does not have still exists with its initial
	// value.
	effects = init_effects();
	effect_ledger.clear();
	const engine::Variant saved_effects = get("effects");
	if (saved_effects.is_map()) {
		for (const auto& [key, value] : saved_effects.as_map()) {
			if (is_listed(full_keys, key)) {
				if (value.is_list()) {
					engine::VariantList list;
					for (const engine::Variant& element : value.as_list()) {
						if (!element.is_map()) {
							continue;
						}
						if (auto effect = cache.get_or_deserialize(element.as_map())) {
							list.emplace_back(std::move(effect));
						}
					}
					effects.set(key, std::move(list));
				} else if (value.is_map()) {
					// Under this key a map is a BurningData record and not an effect, so it must
					// be caught before the effect lookup.
					if (key == "burn_chance") {
						auto burn = std::make_shared<BurningData>();
						burn->deserialize_and_merge(value.as_map());
						effects.set(key, engine::Variant(std::move(burn)));
					} else if (auto effect = cache.get_or_deserialize(value.as_map())) {
						effects.set(key, engine::Variant(std::move(effect)));
					}
				}
			} else if (is_listed(stats_keys, key)) {
				if (!value.is_list()) {
					continue;
				}
				engine::VariantList list;
				for (const engine::Variant& element : value.as_list()) {
					// An entry equal to a holder's is taken from there, once per holder. Otherwise
					// it is rebuilt from the save: a list member by member, anything else as a
					// single member.
					if (auto entry = projectiles.take(key, element)) {
						list.emplace_back(std::move(*entry));
					} else if (element.is_list()) {
						engine::VariantList rebuilt;
						for (const engine::Variant& member : element.as_list()) {
							rebuilt.push_back(rebuild_stats_member(member));
						}
						list.emplace_back(std::move(rebuilt));
					} else {
						list.push_back(rebuild_stats_member(element));
					}
				}
				effects.set(key, std::move(list));
			} else {
				effects.set(key, whole_numbers(value));
			}
		}
	}

	active_sets.clear();
	if (const engine::Variant saved = get("active_sets"); saved.is_map()) {
		for (const auto& [set_id, count] : saved.as_map()) {
			active_sets[set_id] = static_cast<int>(read_whole(count));
		}
	}
	unique_effects = read_pairs(get("unique_effects"));
	additional_weapon_effects = read_pairs(get("additional_weapon_effects"));
	tier_iv_weapon_effects = read_pairs(get("tier_iv_weapon_effects"));
	tier_i_weapon_effects = read_pairs(get("tier_i_weapon_effects"));
	// These two counts fall back to 0, unlike health or gold above, which keep the present value.
	chal_recycling_current = static_cast<int>(read_whole(data, "chal_recycling_current", 0));
	consumables_picked_up_this_run = static_cast<int>(read_whole(data, "consumables_picked_up_this_run", 0));
	rebuild_effect_ledger();
	return *this;
}

// Works out from the holders which of them stand behind values in the effects dictionary. An
// APPEND_KEY effect is recorded only if its key is still in the list under custom_key, a REPLACE
// effect only if its key exists in the dictionary; other storage methods add nothing. The
// dictionary itself is only read.
void PlayerRunData::rebuild_effect_ledger() {
	effect_ledger.clear();
	const auto rebuild = [this](const Effect& effect) {
		if (effect.key.empty()) {
			return;
		}
		if (effect.storage_method == StorageMethod::APPEND_KEY) {
			const engine::Variant* list = effects.find(effect.custom_key);
			if (list && list->is_list() &&
					std::find(list->as_list().begin(), list->as_list().end(), engine::Variant(effect.key)) !=
							list->as_list().end()) {
				effect_ledger.add_restored_key_holder(effect.custom_key, effect.key);
			}
		} else if (effect.storage_method == StorageMethod::REPLACE && effects.has(effect.key)) {
			effect_ledger.push_replacement(effect.key, effect, effect.base_value);
		}
	};
	// Replacements are pushed in the order items, weapons, set effects, which fixes their order in
	// the ledger when several effects replace the same key.
	for (const EntryList* holders : {&items, &weapons}) {
		for (const auto& holder : *holders) {
			if (!holder) {
				continue;
			}
			for (const auto& effect : holder->effects) {
				if (effect) {
					rebuild(*effect);
				}
			}
		}
	}
	for (const auto& [set_id, effect] : active_set_effects) {
		if (effect) {
			rebuild(*effect);
		}
	}
}

// Each weapon is replaced by a copy of its own on top of what duplicate() does, so a later change
// to a live weapon does not reach the stored state.
PlayerRunData PlayerRunData::duplicate_for_state() const {
	PlayerRunData copy = duplicate();
	for (auto& weapon : copy.weapons) {
		if (weapon) {
			weapon = weapon->duplicate();
		}
	}
	return copy;
}

} // namespace game
