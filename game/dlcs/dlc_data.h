#pragma once

#include "game/singletons/text.h"

#include "engine/core/variant.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class ResourceLoader;
class Translation;
} // namespace engine

namespace game {

class BackgroundData;
class ChallengeData;
class CharacterData;
class ConsumableData;
class ContentErrors;
class ItemData;
class ItemParentData;
class SetData;
class StatData;
class WaveGroupData;
class WeaponData;
class ZoneData;
struct EffectBehaviorData;
struct EnemyData;
struct IconData;
struct TitleScreenBackgroundData;

// A content pack: lists of entries that join the game's catalogue while the
// pack is registered. A pack is data only: its entries, and the effect
// classes and behaviours they name by id, are classes compiled into the game;
// nothing is loaded from a pack but data files. A pack that changes offers
// (cursed copies) is a compiled subclass overriding the two hooks.
//
// `add_resources` registers everything once (a second call only warns);
// `remove_resources` takes out exactly what the last `add_resources` put in,
// by identity, and leaves the base game's entries and keys alone, even where
// the pack names the same key; on a pack never registered it does nothing.
class DLCData {
public:
	virtual ~DLCData();

	std::string my_id; // "tidewrack"
	std::vector<std::shared_ptr<WaveGroupData>> groups_in_all_zones; // read by the wave manager
	std::vector<std::shared_ptr<BackgroundData>> backgrounds;
	std::vector<std::shared_ptr<ZoneData>> zones;
	std::vector<std::shared_ptr<CharacterData>> characters;
	std::vector<std::shared_ptr<ItemData>> items;
	std::vector<std::shared_ptr<WeaponData>> weapons;
	std::vector<std::shared_ptr<ChallengeData>> challenges;
	std::vector<std::shared_ptr<EnemyData>> elites;
	std::vector<std::shared_ptr<EnemyData>> bosses;
	std::vector<std::shared_ptr<StatData>> stats;
	std::vector<std::shared_ptr<SetData>> sets;
	std::vector<std::shared_ptr<IconData>> icons;
	std::vector<std::shared_ptr<EffectBehaviorData>> scene_effect_behaviors;
	std::vector<std::shared_ptr<EffectBehaviorData>> enemy_effect_behaviors;
	std::vector<std::shared_ptr<EffectBehaviorData>> player_effect_behaviors;
	std::vector<std::string> music_tracks; // content paths; the music manager reads them
	std::vector<std::shared_ptr<TitleScreenBackgroundData>> title_screen_backgrounds;
	std::vector<std::shared_ptr<engine::Translation>> translations;
	Text::KeyTable translation_keys_needing_operator;
	Text::KeyTable translation_keys_needing_percent;
	engine::VariantMap tracked_items; // entry id -> initial tracked value

	bool is_registered() const { return _registered; }

	void add_resources();
	void remove_resources();

	// The consumable to drop instead of `base_consumable_data` (may be null).
	// Must return a catalogue entry or a copy, never change the catalogue's own.
	virtual std::shared_ptr<ConsumableData> update_consumable_to_get(
			std::shared_ptr<ConsumableData> base_consumable_data);
	// The entry to offer or give instead of `item` (for example a cursed copy).
	virtual std::shared_ptr<ItemParentData> update_item_effects(std::shared_ptr<ItemParentData> item, int player_index);

	// Reads a pack from a content folder: "<folder>/pack.json" (type
	// "DLCData": "my_id", the two key tables, "tracked_items", "music_tracks",
	// "groups_in_all_zones") and every entry file below the folder, linked
	// against the installed catalogue. Packs have no consumables, upgrades or
	// difficulties; such files are reported. Null when pack.json is unusable.
	static std::shared_ptr<DLCData> load_from_folder(
			engine::ResourceLoader& loader, const std::string& folder, ContentErrors& errors);

private:
	bool _registered = false;
	// What add_resources actually added, so that removal takes only that.
	std::vector<std::string> _added_operator_keys;
	std::vector<std::string> _added_percent_keys;
	std::vector<std::string> _added_tracked_keys;
	std::vector<std::pair<std::shared_ptr<CharacterData>, std::shared_ptr<WeaponData>>> _added_starting_weapons;
};

} // namespace game
