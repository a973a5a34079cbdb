#pragma once

#include "game/items/item_enums.h"
#include "game/singletons/run_catalogue.h"

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"
#include "engine/core/variant.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

class BackgroundData;
class ChallengeData;
class CharacterData;
class ConsumableData;
class DifficultyData;
class EffectRegistry;
class ItemData;
class ItemParentData;
class SetData;
class StatData;
class UpgradeData;
class WeaponData;
class ZoneData;
struct EnemyData;
struct IconData;
struct TitleScreenBackgroundData;

// The item catalogue: every list of entries read from content/, one set of
// pools per shop tier holding what the profile has unlocked, and lookups by
// id. A global service: it takes the place of the run state's catalogue in
// Services (`ItemService::get()` puts an empty one there on first use; the
// catalogue loader fills it).
//
// Catalogue entries are shared templates: nothing here hands out an entry
// for changing; per-run state lives on copies (`duplicate_entry`).
// Content packs append to the lists and take out exactly what they added.
class ItemService : public RunCatalogue {
public:
	// Columns of a tier row: five pools, then the four chance numbers.
	enum TierData : int {
		ALL_ITEMS = 0,
		ITEMS = 1,
		WEAPONS = 2,
		CONSUMABLES = 3,
		UPGRADES = 4,
		MIN_WAVE = 5,
		BASE_CHANCE = 6,
		WAVE_BONUS_CHANCE = 7,
		MAX_CHANCE = 8,
	};
	static constexpr int POOL_COUNT = 5;
	static constexpr int TIER_COUNT = 4;

	using EntryList = std::vector<std::shared_ptr<ItemParentData>>;
	struct TierRow {
		std::array<EntryList, POOL_COUNT> pools;
		double min_wave = 0.0;
		double base_chance = 0.0;
		double wave_bonus_chance = 0.0;
		double max_chance = 0.0;
	};

	// What the profile has unlocked. A stand-in for the progress store's
	// lists until it has them: `unlock_defaults()` fills it from the
	// entries' `unlocked_by_default`.
	struct Unlocked {
		std::set<std::string, std::less<>> items;       // item ids
		std::set<std::string, std::less<>> weapons;     // weapon_id families
		std::set<std::string, std::less<>> upgrades;    // upgrade_id
		std::set<std::string, std::less<>> consumables; // consumable ids
	};

	// The installed catalogue, or null when the services hold another kind.
	static ItemService* find();
	// The installed catalogue; installs an empty one when there is none.
	static ItemService& get();

	ItemService();
	ItemService(const ItemService&) = delete;
	ItemService& operator=(const ItemService&) = delete;
	~ItemService() override;

	// Catalogue lists, in catalogue order.
	std::vector<std::shared_ptr<EnemyData>> elites;
	std::vector<std::shared_ptr<EnemyData>> bosses;
	// These four hide the run state's plain lists of the same names, which
	// `sync_run_catalogue()` keeps in step.
	std::vector<std::shared_ptr<StatData>> stats;
	std::vector<std::shared_ptr<DifficultyData>> difficulties;
	std::vector<std::shared_ptr<BackgroundData>> backgrounds;
	std::vector<std::shared_ptr<CharacterData>> characters;
	std::vector<std::shared_ptr<ItemData>> items;
	std::vector<std::shared_ptr<WeaponData>> weapons;
	std::vector<std::shared_ptr<ConsumableData>> consumables;
	std::vector<std::shared_ptr<UpgradeData>> upgrades;
	std::vector<std::shared_ptr<SetData>> sets;
	std::vector<std::shared_ptr<IconData>> icons;
	std::vector<std::shared_ptr<TitleScreenBackgroundData>> title_screen_backgrounds;
	std::vector<engine::Color> background_colors;
	std::shared_ptr<UpgradeData> weapon_slot_upgrade_data;
	// Held here until the challenge service takes them. The zones live in `ZoneService`.
	std::vector<std::shared_ptr<ChallengeData>> challenges;
	// The content packs' initial tracked values, until the run state keeps
	// its own table of them (entry id -> number or list of numbers).
	engine::VariantMap init_tracked_items;

	// The effect-class registry: saved effect records are rebuilt through it.
	EffectRegistry& effects() const;
	// Empties every list, the unlocked ids, the tracked values and the pools
	// (before the content is read again). Signal connections stay.
	void clear();

	engine::Signal<> backgrounds_updated;

	Unlocked unlocked;
	void unlock_defaults();

	// The player's tracked value of an entry (a number or a list of
	// numbers), null when none. The run state plugs its tracked values in
	// here; until then entries show no tracking lines.
	std::function<const engine::Variant*(std::string_view entry_id, int player_index)> tracked_values;

	// Group name -> item ids; characters ban whole groups.
	static const std::map<std::string, std::vector<std::string>, std::less<>>& item_groups();

	// Pools.
	void init_unlocked_pool();
	// A copy of one pool; empty for a tier or pool out of range.
	EntryList get_pool(int item_tier, int type) const;
	const std::vector<TierRow>& tiers_data() const { return _tiers_data; }

	// Lists for add-on mods (the game itself never calls them); neither rebuilds the pools.
	void add_mod_item(const std::shared_ptr<ItemData>& item);
	void remove_mod_item(const ItemData& item);

	// The first element whose `my_id` is `id`, or, with `id` empty, whose `value` is `value`.
	template <class T>
	static std::shared_ptr<T> get_element(const std::vector<std::shared_ptr<T>>& from_array, std::string_view id = "",
			int value = -1) {
		for (const auto& element : from_array) {
			if (!id.empty() ? element->my_id == id : element->value == value) {
				return element;
			}
		}
		return nullptr;
	}

	// Never null: an empty set (id "", no bonuses) when the id is unknown.
	std::shared_ptr<SetData> get_set(std::string_view set_id) const;
	std::shared_ptr<SetData> find_set(std::string_view set_id) const; // null when unknown
	std::shared_ptr<StatData> get_stat(std::string_view stat_name) const;
	engine::TextureRef get_stat_icon(std::string_view stat_name) const;
	engine::TextureRef get_stat_small_icon_ref(std::string_view stat_name) const;
	// Logs "item_id not found in items" for an unknown id (a caller's mistake).
	std::shared_ptr<ItemData> get_item_from_id(std::string_view item_id) const;
	// The same lookup without the complaint, for ids that may be stale.
	std::shared_ptr<ItemData> find_item(std::string_view item_id) const;
	std::shared_ptr<WeaponData> find_weapon(std::string_view weapon_my_id) const;
	std::shared_ptr<CharacterData> find_character(std::string_view character_id) const;
	engine::TextureRef get_icon(std::string_view icon_id) const;
	std::vector<std::shared_ptr<EnemyData>> get_elites_from_zone(int zone_id) const;
	std::vector<std::shared_ptr<EnemyData>> get_bosses_from_zone(int zone_id) const;
	// Drawn with the seeded generator; "" for a zone without elites.
	std::string get_random_elite_id_from_zone(int zone_id) const;

	void add_backgrounds(const std::vector<std::shared_ptr<BackgroundData>>& list);
	void remove_backgrounds(const std::vector<std::shared_ptr<BackgroundData>>& list);
	// Drawn with the seeded generator; white when there are none.
	engine::Color get_background_gradient_color() const;

	// Melee first, then ranged, each in the given order.
	static std::vector<std::shared_ptr<WeaponData>> get_ordered_starting_weapons(
			const std::vector<std::shared_ptr<WeaponData>>& starting_weapons);
	static bool is_same_weapon(const WeaponData& a, const WeaponData& b);
	// Same saved record, key by key in order; numbers compare by value, so
	// whole 3 and real 3.0 (as the save file hands numbers back) match.
	static bool is_same_item(const ItemParentData& a, const ItemParentData& b);

	// The next guaranteed shop item of a player's "guaranteed_shop_items"
	// ids: takes ids from the front of `ids` until one names a catalogue
	// item and returns it. Ids the catalogue lacks are reported and dropped;
	// null when none is left.
	std::shared_ptr<ItemData> take_next_guaranteed_item(std::vector<std::string>& ids) const;

	// The run state's view. Zones come from `ZoneService`.
	std::vector<std::shared_ptr<RunEntry>> get_zone_default_backgrounds(int zone_id) const override;
	std::shared_ptr<RunEntry> find_difficulty(int value) const override;
	std::string get_stat_small_icon(std::string_view stat) const override;
	void rebuild_unlocked_pools() override;
	// Copies the stats, difficulties and backgrounds into the run state's plain lists.
	void sync_run_catalogue();

private:
	std::vector<TierRow> _tiers_data;
	mutable std::unordered_map<std::string, std::shared_ptr<ItemData>> _items_by_id;
};

} // namespace game
