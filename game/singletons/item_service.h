#pragma once

#include "game/items/item_enums.h"
#include "game/singletons/run_catalogue.h"
#include "game/singletons/run_data.h"

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"
#include "engine/core/variant.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class StyleBoxFlat;
} // namespace engine

namespace game {

class BackgroundData;
class ChallengeData;
class CharacterData;
class ConsumableData;
class DLCData;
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

// An offer: a catalogue entry (or a copy a content pack made of one) and the
// wave whose prices apply to it. The shop's offers and the locked offers of
// the run state share this form.
using Offer = RunData::LockedOffer;

// Arguments of one draw of a shop item or weapon.
struct GetRandItemForWaveArgs {
	std::vector<Offer> excluded_items;                          // no entry with one of these ids comes out
	std::vector<std::shared_ptr<ItemData>> owned_and_shop_items; // counted against the items' `max_nb`
	int fixed_tier = -1;                                          // -1: the tier is rolled
	int increase_tier = 0;                                        // added to the rolled tier
};

// Arguments of one shop fill for one player.
class ItemServiceGetShopItemsArgs {
public:
	// For a shop with no offers yet.
	explicit ItemServiceGetShopItemsArgs(int player_index = 0);
	// `shop_items`: the shop's current offers, indexed by player. The owned
	// list becomes a copy of the player's items (the character among them)
	// followed by the items among that player's offers.
	ItemServiceGetShopItemsArgs(const std::vector<std::vector<Offer>>& shop_items, int player_index);

	int count;                       // offers to draw; NB_SHOP_ITEMS by default
	std::vector<Offer> prev_items;   // offers that must not come again
	std::vector<Offer> locked_items; // the player's locked offers, which stay
	int player_index = 0;
	int increase_tier = 0; // added to every tier roll of this fill

	const std::vector<std::shared_ptr<ItemData>>& owned_and_shop_items() const { return _owned_and_shop_items; }
	// Read-only: logs "owned_and_shop_items is readonly" and changes nothing.
	void set_owned_and_shop_items(const std::vector<std::shared_ptr<ItemData>>& items);

private:
	std::vector<std::shared_ptr<ItemData>> _owned_and_shop_items;
};

// What a drop reads of a killed unit.
struct ConsumableDropSource {
	double base_drop_chance = 0.0; // 0 to 1
	bool always_drop_consumables = false;
	int min_consumable_tier = 0;
	int max_consumable_tier = 0;
	bool is_boss = false;
};

// The item catalogue: every list of entries read from content/, one set of
// pools per shop tier holding what the profile has unlocked, and lookups by
// id. A global service: Services builds an empty one as the run state's
// catalogue and the catalogue loader fills it.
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

	// What the profile has unlocked, as the pools see it:
	// `unlock_defaults()` fills it from the entries' `unlocked_by_default`.
	struct Unlocked {
		std::set<std::string, std::less<>> items;       // item ids
		std::set<std::string, std::less<>> weapons;     // weapon_id families
		std::set<std::string, std::less<>> upgrades;    // upgrade_id
		std::set<std::string, std::less<>> consumables; // consumable ids
	};

	// The installed catalogue, or null when the services hold another kind.
	static ItemService* find();
	// The installed catalogue. Installs nothing: calling it while a test has
	// put a plain RunCatalogue in the services is a mistake (use `find`).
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
	// The challenge table, read by ChallengeService. The zones live in `ZoneService`.
	std::vector<std::shared_ptr<ChallengeData>> challenges;

	// The effect-class registry: saved effect records are rebuilt through it.
	EffectRegistry& effects() const;
	// Empties every list, the unlocked ids, the tracked values and the pools
	// (before the content is read again). Signal connections stay.
	void clear();

	engine::Signal<> backgrounds_updated;

	Unlocked unlocked;
	void unlock_defaults();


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
	std::shared_ptr<SetData> find_set(std::string_view set_id) const override; // null when unknown
	std::shared_ptr<StatData> get_stat(std::string_view stat_name) const;
	engine::TextureRef get_stat_icon(std::string_view stat_name) const;
	engine::TextureRef get_stat_small_icon_ref(std::string_view stat_name) const;
	// Logs "item_id not found in items" for an unknown id (a caller's mistake).
	std::shared_ptr<ItemData> get_item_from_id(std::string_view item_id) const;
	// The same lookup without the complaint, for ids that may be stale.
	std::shared_ptr<ItemData> find_item(std::string_view item_id) const override;
	std::shared_ptr<WeaponData> find_weapon(std::string_view weapon_my_id) const override;
	std::shared_ptr<ChallengeData> find_challenge(std::string_view challenge_id) const override;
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


	// Shop draws (item_service_draws.cpp). Selections of pool elements use
	// the seeded generator of Utils; the tier roll, the wish roll and every
	// chance roll use the engine's global generator, so seeding both
	// replays the same offers.
	static constexpr int NB_SHOP_ITEMS = 4;
	static constexpr double CHANCE_WEAPON = 0.35;
	static constexpr double CHANCE_SAME_WEAPON = 0.2;
	static constexpr double CHANCE_SAME_WEAPON_SET = 0.35;
	static constexpr int MAX_WAVE_TWO_WEAPONS_GUARANTEED = 2;
	static constexpr int MAX_WAVE_ONE_WEAPON_GUARANTEED = 5;
	static constexpr double BONUS_CHANCE_SAME_WEAPON_SET = 0.2;
	static constexpr double BONUS_CHANCE_SAME_WEAPON = 0.05;
	static constexpr double CHANCE_WANTED_ITEM_TAG = 0.05;

	// Entry id -> the entry counted for its limit and how many of it the list holds.
	using LimitedItems = std::map<std::string, std::pair<std::shared_ptr<ItemData>, int>, std::less<>>;

	// A tier from 0 to 3: the highest tier whose chance at this wave (raised
	// or lowered by the player's luck) reaches one uniform roll.
	int get_tier_from_wave(int wave, int player_index, int increase_tier = 0) const;
	// Up to `args.count` offers priced at `wave`, in slot order; a slot whose
	// pools are all empty is left out rather than offered empty.
	std::vector<Offer> get_player_shop_items(int wave, int player_index, const ItemServiceGetShopItemsArgs& args) const;
	// One draw from the ITEMS or WEAPONS pools; null only when the whole tier pool is empty.
	std::shared_ptr<ItemParentData> get_rand_item_from_wave(
			int wave, int type, const GetRandItemForWaveArgs& args, int player_index) const;
	// The item a crate gives: the top tier for a legendary crate, else rolled at `wave`.
	std::shared_ptr<ItemParentData> process_item_box(const ConsumableData& consumable_data, int wave, int player_index) const;
	std::shared_ptr<ItemParentData> get_rand_item_for_wave(int wave, int player_index) const;
	// Entries with a maximum number (`max_nb` not -1), counted; the entry kept
	// is the first counted one, or the catalogue's when that one is cursed.
	LimitedItems get_limited_items(const std::vector<std::shared_ptr<ItemData>>& from_items) const;
	// A copy of the list without the first element with the same `my_id`.
	template <class T, class Element>
	static std::vector<std::shared_ptr<T>> remove_element_by_id(
			const std::vector<std::shared_ptr<T>>& from, const Element& element) {
		std::vector<std::shared_ptr<T>> kept = from;
		auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& held) { return held && held->my_id == element.my_id; });
		if (it != kept.end()) {
			kept.erase(it);
		}
		return kept;
	}
	// The entry after each enabled content pack's `update_item_effects`, in turn.
	std::shared_ptr<ItemParentData> apply_item_effect_modifications(
			std::shared_ptr<ItemParentData> item, int player_index) const;

	// Level-ups and drops (item_service_draws.cpp).
	// `number` upgrades, none repeating one chosen before in this call or
	// one of `old_upgrades` while 50 redraws allow; only the weapon-slot
	// upgrade while the player is owed weapon slots. Fewer when a pool is empty.
	std::vector<std::shared_ptr<UpgradeData>> get_upgrades(int level, int number,
			const std::vector<std::shared_ptr<UpgradeData>>& old_upgrades, int player_index) const;
	// One upgrade for a level: the catalogue's, or a copy with changed values
	// under "level_upgrades_modifications". Null when the tier's pool is empty.
	std::shared_ptr<UpgradeData> get_upgrade_data(int level, int player_index) const;
	static bool is_upgrade_already_added(
			const std::vector<std::shared_ptr<UpgradeData>>& upgrades, const UpgradeData& upgrade);
	// What a killed unit drops, or null. `item_chance`: the crate chance of this kill.
	std::shared_ptr<ConsumableData> get_consumable_to_drop(const ConsumableDropSource& unit, double item_chance) const;
	// A fresh copy of a random unlocked consumable of the tier, after the
	// content packs' hooks, showing the current zone's sprite. Null for an empty pool.
	std::shared_ptr<ConsumableData> get_consumable_for_tier(int tier = Tier::COMMON) const;

	// The loaded pack object of a content-pack id, or null. The progress
	// store plugs its packs in here; unplugged, no pack hook runs.
	std::function<std::shared_ptr<DLCData>(std::string_view dlc_id)> dlc_data_source;
	// `max_curse_item_chance` of the first loaded pack that has one; 0 until
	// something plugs in a source.
	std::function<double()> max_curse_item_chance_source;

	// Prices (item_service_prices.cpp). Amounts are computed in reals and cut
	// to whole numbers after rounding to 1e-9.
	int get_value(int wave, int base_value, int player_index, bool affected_by_items_price_stat, bool is_weapon,
			std::string_view item_id = "") const;
	// {price, discount}: `reroll_count` counts the paid rerolls only.
	std::pair<int, int> get_reroll_price(int wave, int reroll_count, int player_index) const;
	int get_recycling_value(int wave, int from_value, int player_index, bool is_weapon = false,
			bool affected_by_items_price_stat = true) const;
	// The chance (0 to 0.95) of being caught stealing an offer priced `price`.
	double get_chance_getting_caught(const ItemParentData& item_data, int price, int wave, double base_chance = 0.0) const;
	// The face a shop offer shows for characters and items that care about
	// duplicates; an empty texture for none.
	engine::TextureRef get_icon_for_duplicate_shop_item(const CharacterData* character,
			const PlayerRunData::EntryList& player_items, const PlayerRunData::EntryList& player_weapons,
			const ItemParentData* shop_item, int player_index) const;

	// Tier presentation (item_service_tiers.cpp).
	static constexpr engine::Color TIER_UNCOMMON_COLOR = engine::Color::from_rgba8(90, 190, 255);
	static constexpr engine::Color TIER_UNCOMMON_COLOR_DARK = engine::Color::from_rgba8(15, 32, 40);
	static constexpr engine::Color TIER_RARE_COLOR = engine::Color::from_rgba8(173, 90, 255);
	static constexpr engine::Color TIER_RARE_COLOR_DARK = engine::Color::from_rgba8(16, 10, 27);
	static constexpr engine::Color TIER_LEGENDARY_COLOR = engine::Color::from_rgba8(255, 59, 59);
	static constexpr engine::Color TIER_LEGENDARY_COLOR_DARK = engine::Color::from_rgba8(36, 9, 9);
	static constexpr engine::Color TIER_DANGER_0_COLOR = engine::Color::from_rgba8(230, 230, 230);
	static constexpr engine::Color TIER_DANGER_0_COLOR_DARK = engine::Color::from_rgba8(0, 0, 0);
	static constexpr engine::Color TIER_DANGER_4_COLOR = engine::Color::from_rgba8(255, 119, 59);
	static constexpr engine::Color TIER_DANGER_4_COLOR_DARK = engine::Color::from_rgba8(36, 17, 8);
	static constexpr engine::Color TIER_DANGER_5_COLOR = engine::Color::from_rgba8(208, 193, 66);
	static constexpr engine::Color TIER_DANGER_5_COLOR_DARK = engine::Color::from_rgba8(26, 24, 8);

	// White for the common tier and any unlisted value.
	static engine::Color get_color_from_tier(int tier, bool dark_version = false);
	static std::string get_tier_text(int tier);   // "TIER_COMMON" ... "TIER_LEGENDARY" (any other value)
	static std::string get_tier_number(int tier); // "" for 0, "II", "III", "IV" for any other value
	static std::string get_category_text(Category category);
	// The translated set names joined by ", ".
	static std::string get_weapon_sets_text(const std::vector<std::shared_ptr<SetData>>& weapon_sets);
	// Border in the tier's colour (grey in a popup, black otherwise, for
	// white tiers); background in its dark colour (black for white) keeping
	// the style's background alpha.
	static void change_panel_stylebox_from_tier(engine::StyleBoxFlat& stylebox, int tier, bool is_popup = false);
	// Background in the tier's colour at `alpha`; black at 0.39 for white tiers.
	static void change_inventory_element_stylebox_from_tier(engine::StyleBoxFlat& stylebox, int tier, double alpha = 1.0);
	// The stats popup's explanation of a stat value ("INFO_POS_STAT_ARMOR"...).
	std::string get_stat_description_text(std::string_view stat_name, int value, int player_index) const;

private:
	std::vector<TierRow> _tiers_data;
	mutable std::unordered_map<std::string, std::shared_ptr<ItemData>> _items_by_id;

	// The packs of the run's `enabled_dlcs` that are loaded, in that order.
	std::vector<std::shared_ptr<DLCData>> _enabled_packs() const;
	std::shared_ptr<UpgradeData> _with_modified_values(const UpgradeData& upgrade, long long modification) const;
};

} // namespace game
